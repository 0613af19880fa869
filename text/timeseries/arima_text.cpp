#include "text/timeseries/arima_text.h"

#include <algorithm>
#include <cmath>

#include "num/regression/parameter_inference.h"
#include "num/timeseries/arima_inference.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

void AppendPolynomial(std::string& text, const std::vector<int>& lags, const char* name, int season) {
  if (lags.empty()) return;
  text += "[1";
  for (int j : lags) {
    const int power = season > 0 ? season * j : j;
    text += " - " + std::string(name) + Whole(j) + ")L";
    if (season > 0 || j >= 2) text += "^" + Whole(power);
  }
  text += "]";
}

}  // namespace

std::vector<std::string> ArimaParameterLabels(int kx, const ArmaLagLists& lags) {
  std::vector<std::string> labels;
  for (int i = 1; i <= kx; ++i) labels.push_back("b(" + Whole(i) + ")");
  for (int j : lags.ar) labels.push_back("a(1," + Whole(j) + ")");
  for (int j : lags.seasonalAr) labels.push_back("c(1," + Whole(j) + ")");
  for (int j : lags.ma) labels.push_back("a(2," + Whole(j) + ")");
  for (int j : lags.seasonalMa) labels.push_back("c(2," + Whole(j) + ")");
  return labels;
}

std::string ArmaModelText(const ArmaLagLists& lags, int season) {
  std::string text;
  AppendPolynomial(text, lags.ar, "a(1,", 0);
  AppendPolynomial(text, lags.seasonalAr, "c(1,", season);
  text += "u(t) = ";
  if (text.size() > 40) text += "\r\n";
  AppendPolynomial(text, lags.ma, "a(2,", 0);
  AppendPolynomial(text, lags.seasonalMa, "c(2,", season);
  text += "e(t), \r\nwith e(t) white noise and L the lag operator.";
  return text;
}

ArimaResultsTable ArimaValuesTable(const std::vector<std::string>& labels, const Eigen::VectorXd& theta) {
  ArimaResultsTable table;
  size_t w = std::string("Parameters").size();
  for (const std::string& l : labels) w = std::max(w, l.size());
  ++w;
  std::vector<std::string> values = {"Last values"};
  for (size_t i = 0; i < labels.size(); ++i)
    values.push_back(FormatNumFourSignificant(theta(static_cast<Eigen::Index>(i)), "###########0.000000"));
  size_t wv = 0;
  for (const std::string& v : values) wv = std::max(wv, v.size());
  for (size_t r = 0; r < values.size(); ++r)
    table.rows.push_back(PadRight(r == 0 ? "Parameters" : labels[r - 1], w) + " " + PadLeft(values[r], wv));
  return table;
}

ArimaResultsTable MakeArimaResultsTable(const std::vector<std::string>& labels, const Eigen::VectorXd& theta,
                                        const Eigen::MatrixXd& V, const Eigen::MatrixXd& W, double n) {
  ArimaResultsTable table;
  const size_t k = labels.size();
  size_t w = std::string("Parameters").size();
  for (const std::string& l : labels) w = std::max(w, l.size());
  ++w;
  std::vector<std::vector<std::string>> cells(k + 1, std::vector<std::string>(5));
  cells[0] = {"estimate", "t-value", "[p-value]", "HC t-value(*)", "[HC p-value]"};
  const ParameterInference plain{theta, V, n}, hc{theta, W, n};
  for (size_t i = 0; i < k; ++i) {
    const int p = static_cast<int>(i);
    const std::string padded = PadRight(labels[i], w);
    if (!plain.hasTValue(p) || !hc.hasTValue(p)) {
      table.failedParameter = p;
      table.failedOnHc = plain.hasTValue(p);
      if (!table.failedOnHc)
        table.failureLines = {"Error while calculating t-value:",
                              "Variance of sqr(n)" + padded + ":" + NumToText(V(p, p))};
      else
        table.failureLines = {"Error while calculating H.C. t-value",
                              "H.C. Variance of sqr(n)" + padded + ":" + NumToText(W(p, p))};
      table.rows.clear();
      for (size_t r = 0; r <= k; ++r) table.rows.push_back(PadRight(r == 0 ? "Parameters" : labels[r - 1], w));
      return table;
    }
    const double t = plain.tValue(p), th = hc.tValue(p);
    cells[i + 1] = {FormatNumFourSignificant(theta(p), "###########0.000000"), FormatNum(t, "#######0.000"),
                    "[" + FormatNum(plain.pValue(p), "0.00000") + "]", FormatNum(th, "#######0.000"),
                    "[" + FormatNum(hc.pValue(p), "0.00000") + "]"};
  }
  std::vector<size_t> widths(5, 0);
  for (const auto& row : cells)
    for (size_t c = 0; c < 5; ++c) widths[c] = std::max(widths[c], row[c].size());
  for (size_t r = 0; r <= k; ++r) {
    std::string row = PadRight(r == 0 ? "Parameters" : labels[r - 1], w);
    for (size_t c = 0; c < 5; ++c) row += " " + PadLeft(cells[r][c], widths[c]);
    table.rows.push_back(row);
  }
  return table;
}

std::vector<std::string> ArimaResultsLines(const ArimaResultsTable& table, const ArimaFitSummary& fit,
                                           const Eigen::MatrixXd* V, const Eigen::MatrixXd* W) {
  std::vector<std::string> lines = {"", "", "The objective function (RSS) has been minimized using the ",
                                    "simplex method of Nelder and Mead."};
  if (fit.notConverged) {
    lines.push_back("");
    lines.push_back("WARNING: " + *fit.notConverged);
    lines.push_back("The estimates below are not optimal.");
  }
  lines.push_back("");
  lines.push_back("Estimation results:");
  lines.insert(lines.end(), table.rows.begin(), table.rows.end());
  lines.push_back("");
  if (fit.notConverged) {
    lines.push_back("[No t-values or p-values: they hold at the minimum only, which was not reached]");
  } else {
    lines.push_back("(*) Based on White's heteroskedasticity consistent variance matrix.");
    lines.push_back("[The two-sided p-values are based on the normal approximation]");
  }
  lines.push_back("");
  const double s2 = fit.n - fit.k > 0 ? fit.rss / (fit.n - fit.k) : 0.0;
  lines.push_back("RSS = " + FormatNum(fit.rss, "00.000000000E+00"));
  lines.push_back("s.e. = " + FormatNum(std::sqrt(s2), "00.000000000E+00"));
  lines.push_back("R-square = " + FormatNum(1 - fit.rss / fit.tss, "0.0000"));
  lines.push_back("n = " + FormatNum(fit.n, "################0"));
  lines.push_back("");
  if (fit.rss >= 1e-30) {
    lines.push_back("Information criteria:");
    std::vector<std::string> names, values;
    for (int i = 1; i <= 3; ++i) {
      const InformationCriterionValue c = ArimaInformationCriterion(i, fit.n, fit.k, fit.rss);
      names.push_back(c.name + ":");
      values.push_back(std::string(TrimBlanks(FormatNum(c.value, "0.0000000000E+00"))));
    }
    size_t wn = 0, wv = 0;
    for (size_t i = 0; i < 3; ++i) {
      wn = std::max(wn, names[i].size());
      wv = std::max(wv, values[i].size());
    }
    for (size_t i = 0; i < 3; ++i) lines.push_back(PadRight(names[i], wn + 1) + PadLeft(values[i], wv));
    lines.push_back("");
  }
  if (V != nullptr && W != nullptr && !fit.notConverged) {
    std::string text =
        "If the model is correctly specified, in the sense that the conditional expectation of the error e(t) "
        "relative to all past errors e(t) equals zero, then the parameter estimators minus their true values, "
        "times the square root of the sample size n, are (asymptotically) jointly normally distributed with zero "
        "mean vector and variance matrix:";
    WrapText(text, 72);
    const int k = static_cast<int>(V->rows());
    text += ScientificMatrixText(*V, k, k, "");
    text +=
        "\r\nprovided that the conditional variances of the  errors e(t) \r\nis constant (e(t) is "
        "homoskedastic), or\r\n\r\n";
    text += ScientificMatrixText(*W, k, k, "");
    text += "\r\nif the conditional variances of the  errors e(t) are not \r\nconstant (e(t) is heteroskedastic).";
    size_t at = 0;
    while (at <= text.size()) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        if (at < text.size()) lines.push_back(text.substr(at));
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
  }
  return lines;
}

}  // namespace tav

namespace tav {

std::vector<std::string> OneStepForecastTable(const std::string& title, const std::string& seriesName,
                                              const std::vector<std::string>& labels,
                                              const std::vector<double>& forecast,
                                              const std::vector<double>& realization, const std::vector<double>& se,
                                              int known) {
  std::vector<std::string> lines = {title, "y = " + seriesName};
  const size_t K = forecast.size();
  if (K == 0) return lines;
  const size_t w = std::max<size_t>(4, labels[0].size());
  const bool withSe = !se.empty();
  const auto num = [](double v) { return PadLeft(FormatNum(v, "0.000000E+00"), 15); };
  std::string header = PadLeft("date", w + 1) + PadLeft("forecast", 15);
  if (known > 0) {
    header += PadLeft("y", 15) + PadLeft("error", 15);
    if (withSe) header += PadLeft("s.e.", 15);
  }
  lines.push_back(header);
  int marked = 0, undefined = 0;
  double sumSquares = 0;
  const size_t rows = std::min(K, static_cast<size_t>(known) + 1);
  for (size_t i = 0; i < rows; ++i) {
    std::string row = PadLeft(labels[i], w + 1) + num(forecast[i]);
    if (static_cast<int>(i) < known) {
      const double e = realization[i] - forecast[i];
      sumSquares += e * e;
      row += num(realization[i]) + num(e);
      if (withSe) {
        row += num(se[i]);
        if (!(se[i] > 0)) {
          row += " (?)";
          ++undefined;
        } else if (std::fabs(e / se[i]) > 2) {
          row += " (*)";
          ++marked;
        }
      }
    }
    lines.push_back(row);
  }
  if (known >= 2) lines.push_back(PadRight("Mean-square standard error:", w + 31) + num(std::sqrt(sumSquares / known)));
  if (marked > 0) lines.push_back("(*) |forecast error|/forecast s.e. > 2");
  if (undefined > 0)
    lines.push_back("(?) The forecast s.e. is 0 or undefined: no ratio |forecast error|/forecast s.e.");
  return lines;
}

void AppendArmaLagPolynomial(std::string& text, const std::vector<int>& lags, const char* name, int season) {
  AppendPolynomial(text, lags, name, season);
}

}  // namespace tav
