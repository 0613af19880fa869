#pragma once
// Helpers the model forms share.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/session_header.h"
#include "forms/selection_form_support.h"
#include "platform/ui.h"

namespace tav::model_forms {

using selection_forms::Guarded;
using selection_forms::kRed;

// The hand-over file of that name could not be written: the user is told,
// the model's chain of forms goes on.
void ReportUnwritten(const std::string& fileName);
// The same for a file given by its path: a file of the data folder is named
// as above, any other by its whole path.
void ReportUnwrittenFile(const std::filesystem::path& file);
// "* " marks a chosen list entry.
bool IsMarked(const std::string& entry);

// A title too long for its bar (the longest titles of the programs with
// instruments) gets a smaller font, step by step, until it fits.
void FitTitle(ui::Control& title);

// A label in the suite's note style: red text on white, bordered, wrapped.
void StyleNote(ui::Control& label);

std::unique_ptr<ui::Form> MakeSelVarY1();
std::unique_ptr<ui::Form> MakeSelVarX();
std::unique_ptr<ui::Form> MakeSelectLags();
std::unique_ptr<ui::Form> MakeSelectConstants();
std::unique_ptr<ui::Form> MakeChebishevPol();
std::unique_ptr<ui::Form> MakeModelForY1();
std::unique_ptr<ui::Form> MakeSelModVar();

}  // namespace tav::model_forms
