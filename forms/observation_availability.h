#pragma once
// Which observations of the current selection can be used: the first and
// last observation at which no selected (or no dependent) variable holds the
// missing-value code, the incomplete observations inside a range, and the
// lines with which the observation-range form tells the user about them.
// Time series must be complete between their first and last complete
// observation; cross-section data may have gaps.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

// 0 when no observation is complete.
int FirstCommonObservation();
int LastCommonObservation();
int FirstValidYObservation();
int LastValidYObservation();
// Incomplete observations of the common range (flag 0) or of the chosen
// subsample (any other flag).
int IncompleteObservationCount(int flag);

// The refusal of a time series with incomplete observations inside the
// common range (flag 0) or the chosen subsample (any other flag): that only
// values at the beginning and end may be missing, which variables miss a
// value at the first such observation, and at how many more.
std::string InnerGapMessage(int flag);

// The label of observation t when it says more than t itself (dated
// series); empty otherwise.
std::string InformativeLabel(int t);

// The lines that describe the selected variables and their available range
// (and, for the chosen form, the chosen range), appended to lines. They
// return false when the data set is refused: a time series with incomplete
// observations inside the range (the count line is appended first).
bool AvailableObservationLines(std::vector<std::string>& lines, int& count);
bool ChosenObservationLines(std::vector<std::string>& lines, int& count, int& first, int& last);

// The same, appended to a list box; on refusal the suite's message is shown
// and the variable selection starts again, and false comes back.
bool DescribeAvailableObservations(ui::Control& list, int& count);
bool DescribeChosenObservations(ui::Control& list, int& count, int& first, int& last);

}  // namespace tav
