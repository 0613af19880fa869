#pragma once
// The last step of an editing program that changes the current data set in
// memory: the edited data set replaces the current one through the pair
// commit, and what the program notes about the change goes to the output
// text only once the programs read the new data set.
#include <string>
#include <vector>

#include "common/dataset_rewrite.h"

namespace tav {

// Puts edited in place of the current data set (TAVOLIN.DAT of the current
// folder, staged in the work folder) and tells the user what the replacement
// left to say. Once the programs read the new data set (replaced, or pending
// with its journal) the note lines, when there are any, are appended to the
// output text (text that cannot be appended is kept beside it and said), and
// the result is true; false when the data set is as it was and nothing was
// noted.
bool ReplaceCurrentDataSet(const DataSetContents& edited, const std::vector<std::string>& note = {});

}  // namespace tav
