#pragma once
// The curve data file that the curve viewer plots: a caption line, then the
// points of y = f(x) as pairs x, y read as list items (separated by commas,
// blanks or line breaks; "." as decimal mark). Writers put one point a line,
// x first, x increasing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct CurveData {
  std::string caption;  // quotes and blanks around it removed
  std::vector<double> x, y;
};

inline constexpr std::size_t kMaxCurvePoints = 32767;

// nullopt when the text has no caption line, an item is not a number, the
// last x has no y, there is no point, or there are more than 32767 points.
std::optional<CurveData> ParseCurveData(const std::string& text);
std::optional<CurveData> ReadCurveDataFile(const std::filesystem::path& path);
// The caption line alone (the first line), nullopt when unreadable.
std::optional<std::string> ReadCurveCaption(const std::filesystem::path& path);

bool WriteCurveDataFile(const std::filesystem::path& path, const CurveData& curve);

}  // namespace tav
