#pragma once
// The model templates a user keeps across sessions in the data folder,
// TEMPLATE_<mode>.nnn beside the model file: how they are found, numbered
// and stored.
#include <filesystem>
#include <string>
#include <vector>

#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {

// The templates of the mode in the folder (an extension of one to three
// characters, any case), sorted by name.
std::vector<std::string> TemplateNames(const std::filesystem::path& folder, const NonlinearMode& mode);

// The number a new template takes: the smallest positive one that none of
// the listed names ends in (its last three characters read as a number).
int NextTemplateNumber(const std::vector<std::string>& names);

// Keeps the model file as a template that opens with the header recording
// the number of initial variables, the first template of a mode as well:
// without it a template would be loaded under any selection of variables.
// A header the model file itself carries (a template reloaded for review)
// is replaced. false when the model file cannot be read or the template not
// written.
bool StoreTemplate(const std::filesystem::path& modelFile, const std::filesystem::path& templateFile,
                   int initialVariables);

}  // namespace tav
