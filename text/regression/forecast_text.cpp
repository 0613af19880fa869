#include "text/regression/forecast_text.h"

#include <algorithm>
#include <cmath>

#include "num/regression/forecast_errors.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

std::string LabelCell(const std::string& label) {
  std::string l(TrimBlanks(label));
  if (l.size() < 4) l.resize(4, ' ');
  return l;
}

std::string ForecastNumber(double v) { return RightAligned(FormatNum(v, "0.000000E+00"), 15); }

}  // namespace

bool IsGarchRoute(const std::string& route) {
  std::string r = route;
  if (r.size() < 6) r = std::string(6 - r.size(), ' ') + r;
  return r.substr(r.size() - 6) == "-GARCH";
}

std::vector<std::string> ForecastTableLines(const std::string& route, const std::string& yName,
                                            const std::vector<ForecastRecord>& records) {
  const bool withSe = !IsGarchRoute(route);
  std::vector<std::string> lines;
  lines.push_back("Out of sample " + route + " forecasts:");
  lines.push_back("y = " + yName);
  const size_t L = records.empty() ? 4 : LabelCell(records.front().label).size();
  std::string header = RightAligned("Obs.", L + 1) + RightAligned("y", 15) + RightAligned("forecast", 15) +
                       RightAligned("forecast error", 15);
  if (withSe) header += RightAligned("forecast s.e.", 15);
  lines.push_back(header);

  std::vector<double> y, f;
  int marked = 0;
  for (const ForecastRecord& r : records) {
    std::string line = LabelCell(r.label) + " ";
    if (r.observed == 1) {
      const double e = r.realization - r.forecast;
      line += ForecastNumber(r.realization) + ForecastNumber(r.forecast) + ForecastNumber(e);
      if (withSe) {
        line += ForecastNumber(r.standardError);
        if (!(r.standardError > 0.0) || std::fabs(e) / r.standardError > 2.0) {
          line += " (*)";
          ++marked;
        }
      }
      y.push_back(r.realization);
      f.push_back(r.forecast);
    } else {
      line += RightAligned("Not observed", 15) + ForecastNumber(r.forecast) + RightAligned("Not observed", 15);
      if (withSe) line += ForecastNumber(r.standardError);
    }
    lines.push_back(line);
  }
  const OutOfSampleFit fit = OutOfSampleRSquare(y, f);
  if (fit.status == NumericStatus::Success) {
    const size_t L2 = LabelCell(records.back().label).size();
    std::string label = "Out of sample R-square:";
    label.resize(std::max(label.size(), L2 + 31), ' ');
    lines.push_back(label + RightAligned(FormatNum(fit.rSquare, "0.0000"), 15));
    if (marked > 0) lines.push_back("(*) |forecast error|/forecast s.e. > 2");
  }
  return lines;
}

}  // namespace tav
