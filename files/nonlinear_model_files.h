#pragma once
// The nonlinear model programs' files beside the model program, named after
// the program (OPTLIK, CURVFIT, CURVMOM, ...), in the data folder:
//   <name>DIM.TMP: the number of the model's variables, then of its
//     parameters, one number a line; a program may have stored the bounds
//     after them, one "lower,upper" line a parameter;
//   <name>PARBOUND.TMP: one line "lower,upper" for each parameter, in the
//     order the bounds were entered (a line is added as each pair is taken);
//   MODELTXT.TMP (NLFUNCTIONS_MODELTXT.TMP for the model functions): the
//     review's lines as they stand, for the text editor.
// CURVFITDIM.TMP is kModelSizeFile (files/model_files.h).
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

std::string ModelSizeFileName(const std::string& programName);        // OPTLIKDIM.TMP
std::string ParameterBoundsFileName(const std::string& programName);  // OPTLIKPARBOUND.TMP
inline constexpr const char* kModelTextFile = "MODELTXT.TMP";
inline constexpr const char* kModelFunctionsTextFile = "NLFUNCTIONS_MODELTXT.TMP";

struct ParameterBound {
  double lower = 0;
  double upper = 0;
  friend bool operator==(const ParameterBound&, const ParameterBound&) = default;
};

struct ModelSize {
  double variables = 0;
  double parameters = 0;
  // The pairs after the counts, up to the first line that is none; the
  // model builder writes the counts alone.
  std::vector<ParameterBound> bounds;
};
bool WriteModelSizeFile(const std::filesystem::path& path, const ModelSize& size);
// A failure, with its cause, when the file is missing, cut short, or a count
// is no number.
ReadResult<ModelSize> ReadModelSizeFile(const std::filesystem::path& path);

// The line of a pair: "-1,.5".
std::string ParameterBoundLine(const ParameterBound& bound);
// Adds the pair's line after the lines the file holds (a missing file is
// begun); false, the file untouched, when it cannot be appended to
// (files/append_file.h).
bool AppendParameterBound(const std::filesystem::path& path, const ParameterBound& bound);
// A failure, with its cause, when the file is missing or cut short, or a
// line is not two numbers parted by a comma.
ReadResult<std::vector<ParameterBound>> ReadParameterBoundsFile(const std::filesystem::path& path);

// The lines as they stand, each ended by CR LF (no quotes): replaces the file.
bool WriteModelTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace tav
