#pragma once
// The forms of REORDER: Reorder (the names and the choice between sorting
// and moving), Reorder1 (sorting by one variable) and Reorder2 (moving a
// block of observations to the end). The whole data set is read once by
// Reorder and handed on; the new order is made in memory and replaces the
// data set only on "Overwrite input file".
#include <memory>
#include <string>

#include "common/dataset_rewrite.h"
#include "common/session.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeReorder();
void ShowReorderSort(const std::shared_ptr<const DataSetContents>& set);
void ShowReorderMove(const std::shared_ptr<const DataSetContents>& set);

// The caption of the button that replaces the data set.
inline constexpr const char* kOverwrite = "Overwrite input file";
// The message box title of the program.
inline std::string ReorderTitle() { return "Tavolin module " + ProgramName(); }

}  // namespace tav
