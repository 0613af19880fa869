#pragma once
// The forms of REORDER: Reorder (the names and the choice between sorting
// and moving), Reorder1 (sorting by one variable) and Reorder2 (moving a
// block of observations to the end). The whole data set is read once by
// Reorder and handed on; the new order is made in memory and replaces the
// data set only on "Overwrite input file".
#include <memory>
#include <string>
#include <vector>

#include "common/dataset_rewrite.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeReorder();
void ShowReorderSort(std::shared_ptr<const DataSetContents> set);
void ShowReorderMove(std::shared_ptr<const DataSetContents> set);

// The message box title of the program.
std::string ReorderTitle();

// Puts the reordered data set in place of the current one and then, only
// once the programs read the new one, appends the note lines to the output
// text. False when the data set is as it was (the user has been told why).
bool OverwriteWithReordered(const DataSetContents& reordered, const std::vector<std::string>& note);

}  // namespace tav
