#pragma once
// The nonlinear model file (<PROGRAM>MOD.TMP in the data folder) and its
// templates (TEMPLATE_<PROGRAM>.nnn), as the model run-time reads them: an
// optional header line "Begin = k" (in double quotes) with the number of
// initial variables the model was built on, then the steps, each a line with
// its number c of variables, c lines with their numbers and the step text in
// double quotes; one value a line, CR LF line ends (LF accepted).
//
// A template stored beside another one always carries the header, so that
// it is refused under a selection with another number of initial variables.
#include <filesystem>

#include "common/read_failure.h"
#include "text/nonlinear/model_listing.h"

namespace tav {

// The model program of the file; a failure with its cause when the file is
// missing or empty, has no step, does not end with a "Model" step, or is not
// in the layout (a count or number that is no whole number, a count below 1,
// a step cut short, a header without a whole number).
ReadResult<ModelFileContent> ReadModelProgramFile(const std::filesystem::path& path);

// Replaces the file; the header is written when initialVariables > 0.
bool WriteModelProgramFile(const std::filesystem::path& path, const ModelFileContent& content);

}  // namespace tav
