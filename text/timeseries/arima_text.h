#pragma once
// The session texts of the ARIMA estimation: the parameter labels, the text
// of the ARMA error model, the results table with plain and
// heteroskedasticity-consistent t-values, the closing block with the fit
// statistics and information criteria, and the explanation of the two
// variance matrices.
#include <Eigen/Core>
#include <optional>
#include <string>
#include <vector>

#include "num/timeseries/arma_filter.h"

namespace tav {

// b(1)..b(kx), then a(1,j), c(1,j), a(2,j), c(2,j) with j the chosen lag
// (the seasonal multiple for the seasonal groups).
std::vector<std::string> ArimaParameterLabels(int kx, const ArmaLagLists& lags);

// "[1 - a(1,1)L - a(1,2)L^2][1 - c(1,1)L^4]u(t) = " ... "e(t), " and the
// closing line, lines ended by CR LF; a line break follows "u(t) = " when
// the text before it is longer than 40 characters.
std::string ArmaModelText(const ArmaLagLists& lags, int season);

struct ArimaResultsTable {
  std::vector<std::string> rows;  // row 0 the header, then one per parameter
  // When a variance was not above 0 the table stops there: the parameter
  // (from 0), whether it was the heteroskedasticity-consistent one, and the
  // message lines for the form.
  int failedParameter = -1;
  bool failedOnHc = false;
  std::vector<std::string> failureLines;
  bool ok() const { return failedParameter < 0; }
};

// The values alone, under "Last values": a minimisation that did not
// converge has no variance to give them t-values.
ArimaResultsTable ArimaValuesTable(const std::vector<std::string>& labels, const Eigen::VectorXd& theta);
// V and W are the variance matrices of sqrt(n)(theta - theta0).
ArimaResultsTable MakeArimaResultsTable(const std::vector<std::string>& labels, const Eigen::VectorXd& theta,
                                        const Eigen::MatrixXd& V, const Eigen::MatrixXd& W, double n);

struct ArimaFitSummary {
  double rss = 0, tss = 0, n = 0;
  int k = 0;
  // How the minimisation ended, in words, when it did not converge; the
  // text then says the estimates are not optimal.
  std::optional<std::string> notConverged;
};

// The lines the estimation adds to the session text after the progress:
// the method and its source, the table, its notes, RSS, s.e., R-square, n,
// the information criteria (when RSS >= 1e-30), and, when asked for, the
// variance matrices with their explanation.
std::vector<std::string> ArimaResultsLines(const ArimaResultsTable& table, const ArimaFitSummary& fit,
                                           const Eigen::MatrixXd* V, const Eigen::MatrixXd* W);

}  // namespace tav

namespace tav {

// The table of one-step-ahead forecasts: title lines, the header, one row
// a forecast up to the first one whose realization is unknown (known: the
// number of leading forecasts with a realization), the mean-square error
// from two known ones on, and the mark "(*)" where |error| / s.e. > 2. A
// standard error that is 0 or undefined is noted rather than divided by.
// se empty: the level table, without s.e. column and marks.
std::vector<std::string> OneStepForecastTable(const std::string& title, const std::string& seriesName,
                                              const std::vector<std::string>& labels,
                                              const std::vector<double>& forecast,
                                              const std::vector<double>& realization, const std::vector<double>& se,
                                              int known);

// Appends "[1 - <name>j)L^p ...]" for the chosen lags j (p = season * j for a
// seasonal group, season > 0; no power for lag 1 of a plain group); nothing
// when no lag is chosen. name is the parameter's opening, e.g. "a(1,".
void AppendArmaLagPolynomial(std::string& text, const std::vector<int>& lags, const char* name, int season);

}  // namespace tav
