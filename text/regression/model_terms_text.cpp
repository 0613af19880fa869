#include "text/regression/model_terms_text.h"

#include <string>

#include "num/regression/model_terms.h"
#include "text/core/numtext.h"

namespace tav {

namespace {
// A whole number as NumToText writes it, without the blank for the sign: the
// lag lists name thousands of lags, so it is made directly.
std::string Decimal(int v) { return std::to_string(v); }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

std::string LagTermName(std::string_view name, int lag) {
  if (lag <= 0) return std::string(name);
  const std::string_view trimmed = TrimBlanks(name);
  const std::string digits = Decimal(lag);
  std::string term;
  term.reserve(trimmed.size() + digits.size() + 5);
  term.append("LAG").append(digits).append("[").append(trimmed).append("]");
  return term;
}

std::vector<std::string> VariableTermNames(const ModelSpec& model) {
  std::vector<std::string> names;
  for (const VariableTerm& term : VariableTerms(model)) {
    const ModelVariable& v = (term.dependent ? model.y : model.x)[static_cast<size_t>(term.variable)];
    names.push_back(model.timeSeries() ? LagTermName(v.name, term.lag) : v.name);
  }
  return names;
}

std::vector<std::string> RegressorNames(const ModelSpec& model) {
  std::vector<std::string> names = VariableTermNames(model);
  for (const ConstantTerm& c : model.constants) names.push_back(c.name);
  return names;
}

std::string RegressorName(const ModelSpec& model, int i) {
  const std::vector<std::string> names = RegressorNames(model);
  if (i < 1 || i > static_cast<int>(names.size())) return {};
  return names[static_cast<size_t>(i - 1)];
}

ObservationDating DatingOf(const ModelSpec& model) {
  return {model.dataType, model.firstYear, model.firstPeriod, model.periodsPerYear};
}

std::string SeasonalDummyName(int season) { return "Seasonal dummy" + NumToText(season); }

std::string TimePolynomialName(int order, bool detrended) {
  return std::string(detrended ? "Detr.Cheb.Pol(" : "Cheb.Pol(") + Decimal(order) + ")";
}

std::string TrendItemText(const ObservationDating& dating) {
  const ObservationLabelResult first =
      Observation(1, dating.dataType, dating.firstYear, dating.firstPeriod, dating.periodsPerYear);
  return "t (" + first.label + " = 1)";
}

std::string PolynomialBuildTrendName(const std::string& firstLabel) {
  const NumberReading r = ReadNumber(firstLabel);
  if (r.valid && r.value == 1) return "t";
  return "t (" + firstLabel + "=1)";
}

void NameConstantTerms(std::vector<ConstantTerm>& terms, const std::string& trendName, bool detrendedNames) {
  for (ConstantTerm& term : terms) {
    switch (term.kind) {
      case ConstantKind::Intercept:
        term.name = "1";
        break;
      case ConstantKind::Trend:
        term.name = trendName;
        break;
      case ConstantKind::SeasonalDummy:
        term.name = SeasonalDummyName(term.number);
        break;
      case ConstantKind::TimePolynomial:
        term.name = TimePolynomialName(term.number, detrendedNames);
        break;
    }
  }
}

bool NamesConstantTerm(std::string_view name) {
  const std::string_view trimmed = TrimBlanks(name);
  return trimmed == "1" || StartsWith(trimmed, "Time trend t (") || StartsWith(trimmed, "Seasonal dummy") ||
         trimmed.find("Cheb.Pol(") != std::string_view::npos;
}

}  // namespace tav
