#pragma once
// The curve data file that the curve viewer plots: a caption line, then the
// points of y = f(x) as pairs x, y read as list items (separated by commas,
// blanks or line breaks; "." as decimal mark). Writers put one point a line,
// x first, x increasing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

struct CurveData {
  std::string caption;  // quotes and blanks around it removed
  std::vector<double> x, y;
};

inline constexpr std::size_t kMaxCurvePoints = 32767;

// The curves the semi-nonparametric duration programs leave for the
// post-estimation menu, in the data folder (the hazard curves are named in
// files/survival_files.h).
inline constexpr const char* kSnpDensityFile = "SNPDENSITY.TMP";
inline constexpr const char* kSnpDistributionFile = "SNPCDF.TMP";

// A failure, with its cause (the line where it is found), when the file
// cannot be read, is beyond the hand-over limits or cut short (its last
// line has no end), has no caption line, holds an item that is no finite
// number, has a last x without its y, holds no point or more than 32767.
ReadResult<CurveData> ReadCurveDataFile(const std::filesystem::path& path);
// The caption line alone (the first line); a failure when the file cannot be
// read as above or is empty.
ReadResult<std::string> ReadCurveCaption(const std::filesystem::path& path);
// The caption as a menu item shows it: the first list item of the first
// line (a quoted text whole, else up to a comma), quotes and blanks around
// it removed; a failure when the file has no ended first line or the item
// is empty.
ReadResult<std::string> ReadCurveMenuCaption(const std::filesystem::path& path);

bool WriteCurveDataFile(const std::filesystem::path& path, const CurveData& curve);

}  // namespace tav
