#pragma once
// The names of the ARIMA programs' hand-over files in the data folder that
// have no reader and writer of their own in files/ yet; each file is written
// and read through the line routines of files/handover_lines.h.
//   ARIMAFCC.TMP: the coefficients of the forecast function, one a line;
//   FORCASTR.TMP: the recursive forecasts, a label line and a line
//     "forecast,realization" each;
//   FORCAST2.TMP: the level forecasts of a differenced series;
//   SIMPLPAR.TMP: the start values of the simplex, one a line;
//   INFCRIT.TMP: the information criteria of BOXPICK's sub-models.
namespace tav {

inline constexpr const char* kForecastCoefficientFile = "ARIMAFCC.TMP";
inline constexpr const char* kRecursiveForecastFile = "FORCASTR.TMP";
inline constexpr const char* kLevelForecastFile = "FORCAST2.TMP";
inline constexpr const char* kArimaParameterFile = "SIMPLPAR.TMP";
inline constexpr const char* kSubModelCriteriaFile = "INFCRIT.TMP";

}  // namespace tav
