#pragma once
// The choice of the moment conditions of a nonlinear GMM model and of their
// instruments (the form CURVMOM1), as plain rules: the variables of the
// model file as the form lists them, the "* " marks of chosen lines, the
// "Model" record of one restriction and the summary lines it adds. The model
// file holds the builder's transformation steps followed by one "Model"
// record per conditional moment restriction E[X(j)|b,Z] = 0: its arguments
// are j and the numbers of the initial variables that serve as instruments.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/model_files.h"

namespace tav {

// The variables of a model file: "X(i)=name" for the initial variables, then
// one display line per created variable, in the order of their numbers, and
// the number of parameters of the steps. "Model" records are passed over; a
// file that cannot be read lists the initial variables alone.
struct ModelFileVariables {
  std::vector<std::string> lines;
  int parameters = 0;
};
ModelFileVariables ListModelFileVariables(const std::filesystem::path& modelFile,
                                          const std::vector<std::string>& initialNames);

// A chosen line carries "* " in front.
bool IsMarked(std::string_view line);
// Marks an unmarked line (trimmed) or takes the mark off a marked one.
std::string ToggleMark(std::string_view line);
// The positions (from 1) of the marked lines, in list order.
std::vector<int> MarkedPositions(const std::vector<std::string>& lines);
// The lines with the marks taken off (those lines trimmed), the others unchanged.
std::vector<std::string> WithoutMarks(const std::vector<std::string>& lines);

// What a double click on line `index` (from 0) of the variable list does:
// the initial variables (the first k lines) cannot be moment functions, so
// a click on one of them selects the first created variable instead and
// marks nothing; any other line has its mark toggled.
struct MomentClick {
  bool toggled = false;
  int selectIndex = -1;  // the line to select when nothing was toggled
};
MomentClick ClickOnMomentCandidate(int index, int initialVariables);

// The record of the restriction E[X(j)|b,Z] = 0 with the instruments
// X(z_1), ..., X(z_c) (initial-variable numbers, in list order).
ModelStep MomentRecord(int j, const std::vector<int>& instruments);

// The lines a confirmed restriction adds to the summary of the form: its
// number r, the restriction's text and one line per instrument, "  Z(v)="
// followed by the variable list's line of that initial variable.
std::vector<std::string> RestrictionSummaryLines(int r, std::string_view restriction,
                                                 const std::vector<int>& instruments,
                                                 const std::vector<std::string>& variableLines);

// Takes every "Model" record out of the model file, so that a choice of the
// moment conditions that starts again does not add its restrictions to those
// of an earlier, abandoned choice. The transformation steps stay as they are.
// True when the file is missing or holds no record (then it is not
// rewritten) or was rewritten; false when it could not be read or written.
bool DropMomentRecords(const std::filesystem::path& modelFile);

}  // namespace tav
