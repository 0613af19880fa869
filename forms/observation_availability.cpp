/*
 * Finds which observations of the selected variables are complete and puts the result into lines
 * for a list box or a message. The search functions take a value reader, so the same loops serve
 * all selected variables and the dependent ones. The Describe functions collect the lines, append
 * them to the list and, when a time series has gaps inside its range, show the refusal and restart
 * the variable selection. Ranges and the missing-value code come from the shared session and
 * selection settings, which must be filled first.
 */
#include "forms/observation_availability.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_label.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The code is matched by exact equality, and with a count of 0 the observation passes as complete.
bool Complete(int t, int count, double (*value)(int, int)) {
  const double code = S().MissingValueCode;
  bool complete = true;
  for (int j = 1; j <= count; ++j)
    if (value(t, j) == code) complete = false;
  return complete;
}

// A missing-value code of 0 means that no code is in use, so the first observation qualifies
// without a search. The result 0 is free to mean "none" because observations count from 1.
int FirstComplete(int count, double (*value)(int, int)) {
  if (S().MissingValueCode == 0) return 1;
  for (int t = 1; t <= S().ObservationCount; ++t)
    if (Complete(t, count, value)) return t;
  return 0;
}

// Searches backward from the end. Without a missing-value code the last observation is simply the
// number of observations, which is 0 for an empty data set.
int LastComplete(int count, double (*value)(int, int)) {
  if (S().MissingValueCode == 0) return S().ObservationCount;
  for (int t = S().ObservationCount; t >= 1; --t)
    if (Complete(t, count, value)) return t;
  return 0;
}

std::string LabelPart(int t) {
  const std::string label = InformativeLabel(t);
  return label.empty() ? std::string() : "(=" + label + ")";
}

void AppendRangeLines(std::vector<std::string>& lines, const char* which, int first, int last) {
  lines.push_back(std::string("First ") + which + " observation: t =" + NumToText(first) + " " + LabelPart(first));
  lines.push_back(std::string("Last ") + which + " observation: t =" + NumToText(last) + " " + LabelPart(last));
}

// Appends the count line; true when the incomplete observations refuse the data.
bool CountLine(std::vector<std::string>& lines, int flag) {
  const int c = IncompleteObservationCount(flag);
  // The count is stored before the early return, so a 0 replaces the count of an earlier
  // selection.
  Sel().MissingInBetweenCount = c;
  if (c == 0) return false;
  lines.push_back("Number of missing variables in between: " + NumToText(c));
  // A positive DataType marks a time series, which may not have inner gaps; for other data the
  // count is reported but the data are accepted.
  return S().DataType > 0;
}

// The message names the selected variables and is therefore built before the selection starts
// again. The result is false so that callers can return it directly.
bool Refuse(int flag) {
  ShowMessage(InnerGapMessage(flag), 0, "Error in data file");
  RestartVariableSelection();
  return false;
}

void AppendTo(ui::Control& list, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) list.addItem(l);
}

}  // namespace

int FirstCommonObservation() { return FirstComplete(SelectedVariableCount(), SelectedDataValue); }
int LastCommonObservation() { return LastComplete(SelectedVariableCount(), SelectedDataValue); }
int FirstValidYObservation() { return FirstComplete(IndexCount(), YDataValue); }
int LastValidYObservation() { return LastComplete(IndexCount(), YDataValue); }

int IncompleteObservationCount(int flag) {
  if (S().MissingValueCode == 0) return 0;
  const int first = flag != 0 ? Sel().FirstChosenObs : FirstCommonObservation();
  const int last = flag != 0 ? Sel().LastChosenObs : LastCommonObservation();
  const int count = SelectedVariableCount();
  // With no complete observation the range is 0..0; raising the start to 1 makes it empty, and no
  // observation 0 is ever read.
  const int from = std::max(first, 1);
  int incomplete = 0;
  // The variables' columns side by side, where they hold the whole range;
  // else value by value (which reports the range the store lacks).
  std::vector<std::span<const double>> columns;
  if (from <= last)
    for (int j = 1; j <= count; ++j) columns.push_back(SelectedDataColumn(j));
  // One column shorter than the range is enough to send the whole count through the slower reader.
  // For an empty range there are no columns, the test passes and the count below stays 0.
  if (!std::all_of(columns.begin(), columns.end(),
                   [&](std::span<const double> c) { return last <= static_cast<int>(c.size()); })) {
    for (int t = from; t <= last; ++t)
      if (!Complete(t, count, SelectedDataValue)) ++incomplete;
    return incomplete;
  }
  const double code = S().MissingValueCode;
  // A range without a complete observation (0..0) holds nothing to count.
  for (int t = from; t <= last; ++t)
    if (std::any_of(columns.begin(), columns.end(),
                    [&](std::span<const double> c) { return c[static_cast<size_t>(t - 1)] == code; }))
      ++incomplete;
  return incomplete;
}

// Describes the first incomplete observation in detail and leaves the loop there; if the range has
// none, the general sentence alone comes back.
std::string InnerGapMessage(int flag) {
  std::string message =
      "Missing values are only allowed at the beginning and/or end of the data file for time series data!";
  const int first = std::max(flag != 0 ? Sel().FirstChosenObs : FirstCommonObservation(), 1);
  const int last = flag != 0 ? Sel().LastChosenObs : LastCommonObservation();
  const double code = S().MissingValueCode;
  const int count = SelectedVariableCount();
  for (int t = first; t <= last; ++t) {
    std::vector<std::string> missing;
    for (int j = 1; j <= count; ++j)
      if (SelectedDataValue(t, j) == code) missing.push_back(SelectedVariableName(j));
    if (missing.empty()) continue;
    message += " The value" + std::string(missing.size() > 1 ? "s" : "") + " of " + ListedInASentence(missing) +
               (missing.size() > 1 ? " are" : " is") + " missing at t =" + NumToText(t);
    const std::string label = LabelPart(t);
    if (!label.empty()) message += " " + label;
    // The count includes the observation just described, hence the minus 1: with 3 incomplete
    // observations the text speaks of 2 more, and with 1 the addition is left out.
    const int more = IncompleteObservationCount(flag) - 1;
    if (more > 0)
      message +=
          ", and values are missing at" + NumToText(more) + " more observation" + (more > 1 ? "s" : "") + " in between";
    return message + ".";
  }
  return message;
}

std::string InformativeLabel(int t) {
  const ObservationLabelResult r = InformativeLabelOf(t, SessionDating());
  // The message has to come before EndModule, which ends the program.
  if (r.brokenHeader) {
    ShowBrokenHeaderMessage();
    EndModule();
  }
  return r.label;
}

// The range lines go in before the count line, and the result is the reverse of CountLine's, which
// is true for a refusal.
bool AvailableObservationLines(std::vector<std::string>& lines, int& count) {
  count = SelectedVariableCount();
  lines.push_back(std::string("Selected variable") + (count > 1 ? "s" : "") + ":");
  lines.emplace_back();
  for (int j = 1; j <= count; ++j) lines.push_back(SelectedVariableName(j));
  lines.emplace_back();
  AppendRangeLines(lines, "available", FirstCommonObservation(), LastCommonObservation());
  return !CountLine(lines, 0);
}

bool ChosenObservationLines(std::vector<std::string>& lines, int& count, int& first, int& last) {
  const SelectionSettings& sel = Sel();
  count = SelectedVariableCount();
  first = sel.FirstChosenObs;
  last = sel.LastChosenObs;
  // A chosen range equal to the available one gets a single line and is not counted again, so
  // MissingInBetweenCount keeps its earlier value. The three output values are already set by
  // then.
  if (sel.FirstChosenObs == sel.FirstAvailableObs && sel.LastChosenObs == sel.LastAvailableObs) {
    lines.push_back("= chosen");
    return true;
  }
  AppendRangeLines(lines, "chosen", first, last);
  return !CountLine(lines, 1);
}

bool DescribeAvailableObservations(ui::Control& list, int& count) {
  std::vector<std::string> lines;
  const bool accepted = AvailableObservationLines(lines, count);
  // The lines reach the list before any refusal, so the user can see the count the message is
  // about.
  AppendTo(list, lines);
  return accepted ? true : Refuse(0);
}

bool DescribeChosenObservations(ui::Control& list, int& count, int& first, int& last) {
  std::vector<std::string> lines;
  const bool accepted = ChosenObservationLines(lines, count, first, last);
  AppendTo(list, lines);
  return accepted ? true : Refuse(1);
}

}  // namespace tav
