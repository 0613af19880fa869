/*
 * Converts between the shapes a date takes here: a CalendarDay, an English or numeric date text
 * and a time_t moment. DaysInMonth is the common ground: IsRealDay rests on it, and through
 * IsRealDay the text reader and LocalMidnight turn down a day that does not exist. DayNumber gives
 * a day its running number, so that DaysBetween is a plain subtraction.
 */
#include "files/update_dates.h"

#include <cstdio>

#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr const char* kListedMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1 January 1970 of a Gregorian date (month 1 to 12).
long long DayNumber(const CalendarDay& d) {
  // Years are counted from March, so that January and February belong to the year before and a
  // leap day comes last. June 4, 2014 gives era 5, yoe 14, mp 3, doy 95 and doe 5208, hence 5 *
  // 146097 + 5208 - 719468 = 16225.
  const long long y = d.year - (d.month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long mp = (d.month + 9) % 12;
  const long long doy = (153 * mp + 2) / 5 + d.day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::string EnglishMonthName(int month) { return month >= 1 && month <= 12 ? kListedMonthNames[month - 1] : ""; }

std::string ListedDateText(int year, int month, int day) {
  char dd[16];
  std::snprintf(dd, sizeof dd, "%02d", day);
  return EnglishMonthName(month) + " " + dd + ", " + std::to_string(year);
}

std::optional<CalendarDay> ReadListedDateText(std::string_view text) {
  text = TrimBlanks(text);
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  CalendarDay d;
  for (int m = 1; m <= 12; ++m) {
    if (UpperCase(text.substr(0, blank)) == UpperCase(kListedMonthNames[m - 1])) d.month = m;
  }
  const auto comma = text.find(',', blank);
  // The month is still 0 when no name matched.
  if (d.month == 0 || comma == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s, int& out) {
    s = TrimBlanks(s);
    // At most six digits, so that the sum below cannot overflow an int.
    if (s.empty() || s.size() > 6) return false;
    out = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  if (!number(text.substr(blank + 1, comma - blank - 1), d.day) || !number(text.substr(comma + 1), d.year)) {
    return std::nullopt;
  }
  if (!IsRealDay(d)) return std::nullopt;
  return d;
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool IsRealDay(const CalendarDay& d) { return d.day >= 1 && d.day <= DaysInMonth(d.month, d.year); }

CalendarDay NextDay(const CalendarDay& d) {
  // December 31 must be caught first, since the next line would make month 13 of it.
  if (d.month == 12 && d.day == 31) return {d.year + 1, 1, 1};
  if (d.day >= DaysInMonth(d.month, d.year)) return {d.year, d.month + 1, 1};
  return {d.year, d.month, d.day + 1};
}

long long DaysBetween(const CalendarDay& a, const CalendarDay& b) { return DayNumber(b) - DayNumber(a); }

std::string ComparisonForm(const CalendarDay& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.month, d.day, d.year);
  return text;
}

CalendarDay LocalDayOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::optional<std::time_t> LocalMidnight(const CalendarDay& d) {
  // mktime would carry February 30 over into March instead of failing.
  if (!IsRealDay(d)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  // A negative value leaves it to mktime to find out whether daylight saving time holds at that
  // midnight.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

}  // namespace tav
