#pragma once
// The list of the constant terms form as a plain value: the model terms
// followed by the constant items the buttons add ("1", the trend item,
// "Seasonal dummy 1", ...), the buttons' captions, and the rules by which the
// buttons add and remove items, keeping the seasonal dummies from forming a
// full set beside the intercept. The form copies the value into its list and
// buttons; tests use it without the form.
#include <string>
#include <vector>

#include "num/regression/model_spec.h"

namespace tav {

inline constexpr const char* kAddIntercept = "Intercept";
inline constexpr const char* kRemoveIntercept = "No intercept";
inline constexpr const char* kAddTrend = "Time trend";
inline constexpr const char* kRemoveTrend = "No time trend";
inline constexpr const char* kAddSeasonal = "Seasonal dummies";
inline constexpr const char* kRemoveSeasonal = "No seasonal dummies";

struct ConstantItems {
  std::vector<std::string> items;  // the whole list: variable terms, then constant items
  std::string trendItem;           // "t (1990.1 = 1)"
  int periodsPerYear = 1;
  std::string interceptCaption = kAddIntercept;
  std::string trendCaption = kAddTrend;
  std::string seasonalCaption = kAddSeasonal;
  bool seasonalEnabled = true;  // the Seasonal dummies button can be used

  int InterceptPosition() const;               // the last item "1"; -1 when none
  int TrendPosition() const;                   // the last item equal to the trend item; -1
  std::vector<int> SeasonalPositions() const;  // items that trimmed begin "Seasonal dummy" and say more
};

// The buttons. Each applies the first case that fits its caption: the add
// caption adds the items (or, when they are there already, only changes the
// caption), the remove caption removes them (or only changes the caption).
// Each returns whether seasonal dummies count as present for the caption of
// the list.
//
// The collinearity rule: beside the intercept the seasonal dummies number
// one fewer than the periods per year. Adding the intercept to a full set of
// more than one dummy removes the last dummy; removing it from a set one
// short adds the missing one back (only when more than one dummy is there
// and the Seasonal dummies button can be used).
bool ToggleIntercept(ConstantItems& list);
bool ToggleTimeTrend(ConstantItems& list);
bool ToggleSeasonalDummies(ConstantItems& list);

// The last variable terms (numbered from 1; 0 when none) that already stand
// for constant terms: a variable "1", one beginning "Time trend t (", one
// beginning "Seasonal dummy".
struct PreselectedConstants {
  int intercept = 0;
  int trend = 0;
  int seasonal = 0;
  bool any() const { return intercept > 0 || trend > 0 || seasonal > 0; }
};
PreselectedConstants FindPreselectedConstants(const std::vector<std::string>& variableTermNames);

// The caption above the list: "Independent (X) variables, including the
// constant 1 for the intercept:", or "Model variables..." in the maximum
// likelihood programs.
std::string ConstantsCaption(bool likelihoodModel, bool intercept, bool trend, bool seasonal);

// Why time polynomials cannot be chosen: "the constant 1 and the time trend "
// and the like, by what was preselected.
std::string PreselectedPhrase(const PreselectedConstants& p);

// What Continue takes from the list: the constant items after the first
// `variableTerms` entries (the variable terms are never taken for constant
// terms, whatever their names), and the trend item's position (-1 when none).
struct AcceptedConstants {
  ConstantChoice choice;
  int trendPosition = -1;
};
AcceptedConstants AcceptConstantItems(const ConstantItems& list, int variableTerms);

}  // namespace tav
