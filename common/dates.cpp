#include "common/dates.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "common/folders.h"
#include "common/session.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string MonthName(int month) { return (month >= 1 && month <= 12) ? kMonths[month - 1] : ""; }

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 January 1970 of a proleptic Gregorian date, month 1 to 12.
long long DaysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = FloorDiv(y, 400);
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The COMPDATE.TXT fields: integers separated by commas, blanks or line ends.
std::optional<std::vector<int>> ReadIntegers(const std::filesystem::path& path, size_t count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int> values;
  size_t i = 0;
  while (values.size() < count) {
    i = content.find_first_not_of(" \t\r\n", i);
    if (i == std::string::npos) return std::nullopt;
    const size_t end = std::min(content.find_first_of(",\r\n", i), content.size());
    std::string_view field = TrimBlanks(std::string_view(content).substr(i, end - i));
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int v = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || r.ec != std::errc() || r.ptr != field.data() + field.size() || v < -32768 || v > 32767)
      return std::nullopt;
    values.push_back(v);
    i = end + 1;
  }
  return values;
}

}  // namespace

std::string CompileDateText() {
  const auto date = ReadIntegers(InFolder(S().MainFolder, "COMPDATE.TXT"), 3);
  if (!date) return {};
  const int year = (*date)[0], month = (*date)[1], day = (*date)[2];
  if (day < 1 || month < 1 || month > 12) return {};
  return MonthName(month) + NumToText(day) + "," + NumToText(year);
}

std::string ReleaseDateText() {
  const auto date = ReadIntegers(InFolder(S().MainFolder, "COMPDATE.TXT"), 3);
  if (!date) return {};
  const int year = (*date)[0], month = (*date)[1], day = (*date)[2];
  return MonthName(month) + (day > 0 ? NumToText(day) + "," : std::string()) + NumToText(year);
}

std::string DateText(int year, int month, int day) {
  const long long y = year + FloorDiv(month - 1, 12);
  const long long m = month - 1 - 12 * FloorDiv(month - 1, 12) + 1;
  const long long days = DaysFromCivil(y, m, 1) + (day - 1);
  const long long weekday = ((days + 4) % 7 + 7) % 7;  // 1 January 1970 was a Thursday
  const std::string rest = MonthName(month) + " " + std::string(TrimBlanks(NumToText(day))) + ", " +
                           std::string(TrimBlanks(NumToText(year)));
  return std::string(kWeekdays[weekday]) + " " + std::string(TrimBlanks(rest));
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace tav
