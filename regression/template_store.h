#pragma once
// The model templates a user keeps across sessions in the data folder,
// TEMPLATE_<mode>.nnn beside the model file: how they are found, numbered
// and stored.
#include <filesystem>
#include <string>
#include <vector>

#include "regression/nonlinear_mode.h"

namespace tav {

// The templates of the mode in the folder (an extension of one to three
// characters, any case), sorted by name.
std::vector<std::string> TemplateNames(const std::filesystem::path& folder, const NonlinearMode& mode);

// The number a new template takes: the smallest positive one that none of
// the listed names ends in (its last three characters read as a number).
int NextTemplateNumber(const std::vector<std::string>& names);

// Keeps the model file as a template. The first template of a mode is the
// file's exact copy; a later one opens with the header that records the
// number of initial variables, so that a selection it does not fit can be
// refused when it is loaded (a header the model file itself carries, from a
// template reloaded for review, is replaced). false when the model file
// cannot be read or the template not written.
bool StoreTemplate(const std::filesystem::path& modelFile, const std::filesystem::path& templateFile,
                   bool firstTemplate, int initialVariables);

}  // namespace tav
