#pragma once
// Merging a new data set into the installed one: all variables of the new
// data set, then all of the old, on one common range of observations. Time
// series are aligned by date; cross-sections are put side by side.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"

namespace tav::ui {
class Form;
class Control;
}  // namespace tav::ui

namespace tav {

// The time position of observation t: its label read as a number. A header
// that cannot date its observations: the message, then the program ends.
double TimePosition(const DataSetHeader& h, int t);

struct MergePlan {
  enum class Verdict { Merge, DifferentType, NoOverlap, TooLarge } verdict = Verdict::Merge;
  int leadNew = 0;  // observations of the new data set before the old one begins
  int leadOld = 0;
  DataSetHeader header;  // the merged header
};

// Decides whether two headers can be merged and how they line up.
MergePlan PlanMerge(const DataSetHeader& newer, const DataSetHeader& older);

// The merged comment from the new and the old one.
std::string MergedComment(const std::string& newer, const std::string& older, int k1, int k2);

// The merged data set (plan.verdict must be Merge).
DataSetContents MergeContents(const MergePlan& plan, const DataSetContents& newer, const DataSetContents& older);

// The words of the merge's replacement of the data set (and of RECODE's
// append, which installs its enlarged data set as a merge does): "the
// merged data could not be written"; a CSV copy that cannot be made is
// said in the replacement's notice, with its cause.
ReplacementWording MergedDataWording();

// The folder of a data set's values file ("." for a bare name).
std::filesystem::path DataFolderOf(const std::filesystem::path& valuesFile);

// The user's messages ("" for Merge).
std::string MergeRefusalMessage(MergePlan::Verdict verdict);
inline constexpr const char* kMergeTitle = "Merging input files";
inline constexpr const char* kMergeReadError =
    "An error occured while reading the input files, and therefore these input files will not be merged!";

// Merges the new data set (newValues, newNames) into the old one (oldValues,
// oldNames) and replaces the old pair together. The merged files are first
// written as INPUT1.TMP and INPUT2.TMP in the work folder. A refusal or a
// failure shows its message and returns 0 with the old data set unchanged
// and the new one kept; 1 when the merged data set is installed (the new
// files and the TMP files are then removed, and a CSV copy that could not
// follow is said, with its cause). form is disabled meanwhile;
// progress shows the working time and gets its caption back.
int16_t MergeDataSets(ui::Form* form, ui::Control* progress, const std::filesystem::path& newValues,
                      const std::filesystem::path& newNames, const std::filesystem::path& oldValues,
                      const std::filesystem::path& oldNames);

}  // namespace tav
