#include "forms/constant_items.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsSeasonalItem(const std::string& item) {
  const std::string_view t = TrimBlanks(item);
  return t.size() > 14 && StartsWith(t, "Seasonal dummy");
}

void RemoveLastSeasonal(ConstantItems& list) {
  const std::vector<int> s = list.SeasonalPositions();
  if (!s.empty()) list.items.erase(list.items.begin() + s.back());
}

}  // namespace

int ConstantItems::InterceptPosition() const {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
    if (items[static_cast<size_t>(i)] == "1") return i;
  return -1;
}

int ConstantItems::TrendPosition() const {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
    if (items[static_cast<size_t>(i)] == trendItem) return i;
  return -1;
}

std::vector<int> ConstantItems::SeasonalPositions() const {
  std::vector<int> positions;
  for (size_t i = 0; i < items.size(); ++i)
    if (IsSeasonalItem(items[i])) positions.push_back(static_cast<int>(i));
  return positions;
}

bool ToggleIntercept(ConstantItems& list) {
  const int at = list.InterceptPosition();
  const int seasonal = static_cast<int>(list.SeasonalPositions().size());
  const bool rule = list.seasonalEnabled && seasonal > 1;
  if (list.interceptCaption == kAddIntercept) {
    if (at < 0) {
      list.items.push_back("1");
      if (rule && seasonal == list.periodsPerYear) RemoveLastSeasonal(list);
    }
    list.interceptCaption = kRemoveIntercept;
  } else if (list.interceptCaption == kRemoveIntercept) {
    if (at >= 0) {
      list.items.erase(list.items.begin() + at);
      if (rule && seasonal == list.periodsPerYear - 1) list.items.push_back(SeasonalDummyName(list.periodsPerYear));
    }
    list.interceptCaption = kAddIntercept;
  }
  return seasonal > 1;
}

bool ToggleTimeTrend(ConstantItems& list) {
  const int at = list.TrendPosition();
  if (list.trendCaption == kAddTrend) {
    if (at < 0) list.items.push_back(list.trendItem);
    list.trendCaption = kRemoveTrend;
  } else if (list.trendCaption == kRemoveTrend) {
    if (at >= 0) list.items.erase(list.items.begin() + at);
    list.trendCaption = kAddTrend;
  }
  return list.seasonalEnabled && list.seasonalCaption != kAddSeasonal;
}

bool ToggleSeasonalDummies(ConstantItems& list) {
  const std::vector<int> seasonal = list.SeasonalPositions();
  const bool intercept = list.InterceptPosition() >= 0;
  if (list.seasonalCaption == kAddSeasonal) {
    if (seasonal.empty()) {
      const int count = list.periodsPerYear - (intercept ? 1 : 0);
      for (int k = 1; k <= count; ++k) list.items.push_back(SeasonalDummyName(k));
    } else if (intercept && static_cast<int>(seasonal.size()) == list.periodsPerYear) {
      RemoveLastSeasonal(list);
    }
    list.seasonalCaption = kRemoveSeasonal;
    return true;
  }
  if (list.seasonalCaption == kRemoveSeasonal) {
    for (auto it = seasonal.rbegin(); it != seasonal.rend(); ++it) list.items.erase(list.items.begin() + *it);
    list.seasonalCaption = kAddSeasonal;
    return false;
  }
  return !seasonal.empty();
}

PreselectedConstants FindPreselectedConstants(const std::vector<std::string>& variableTermNames) {
  PreselectedConstants p;
  for (size_t i = 0; i < variableTermNames.size(); ++i) {
    const std::string_view name = TrimBlanks(variableTermNames[i]);
    const int number = static_cast<int>(i + 1);
    if (name == "1") p.intercept = number;
    if (StartsWith(name, "Time trend t (")) p.trend = number;
    if (StartsWith(name, "Seasonal dummy")) p.seasonal = number;
  }
  return p;
}

std::string ConstantsCaption(bool likelihoodModel, bool intercept, bool trend, bool seasonal) {
  std::string caption = likelihoodModel ? "Model variables" : "Independent (X) variables";
  if (seasonal || intercept || trend) caption += ", including ";
  if (intercept && !trend) caption += "the constant 1 for the intercept";
  if (trend && !intercept) caption += "the time trend t";
  if (intercept && trend)
    caption += seasonal ? "the constant 1 for the intercept, the time trend t"
                        : "the constant 1 for the intercept and the time trend t";
  if (seasonal) caption += intercept || trend ? ", and seasonal dummy variables" : "seasonal dummy variables";
  return caption + ":";
}

std::string PreselectedPhrase(const PreselectedConstants& p) {
  const bool i = p.intercept > 0, t = p.trend > 0, s = p.seasonal > 0;
  if (i && t && s) return "the constant 1, the time trend, and seasonal dummies ";
  if (i && t) return "the constant 1 and the time trend ";
  if (i && s) return "the constant 1 and seasonal dummies ";
  if (i) return "the constant 1 ";
  if (t && s) return "the time trend and seasonal dummies ";
  if (t) return " the time trend ";
  if (s) return " seasonal dummies ";
  return {};
}

AcceptedConstants AcceptConstantItems(const ConstantItems& list, int variableTerms) {
  AcceptedConstants a;
  for (size_t i = static_cast<size_t>(std::max(0, variableTerms)); i < list.items.size(); ++i) {
    const std::string& item = list.items[i];
    if (item == "1") a.choice.intercept = true;
    if (item == list.trendItem || StartsWith(item, "Time trend t")) {
      a.choice.trend = true;
      a.trendPosition = static_cast<int>(i);
    }
    if (TrimBlanks(item).find("Seasonal dummy") != std::string_view::npos) ++a.choice.seasonalDummies;
  }
  return a;
}

}  // namespace tav
