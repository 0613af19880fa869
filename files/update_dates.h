#pragma once
// The dates of the updaters: the listed release date of a file, its text
// ("June 04, 2014") and the calendar arithmetic the comparisons and the
// stamping of downloaded files need. Pure: no file is touched here.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

struct CalendarDay {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// "January" to "December"; empty for a number outside 1 to 12.
std::string EnglishMonthName(int month);
// The month name, a blank, the day with two digits, ", " and the year:
// "June 04, 2014". A month outside 1 to 12 leaves the name empty, so the
// text then begins with the blank.
std::string ListedDateText(int year, int month, int day);
inline std::string ListedDateText(const CalendarDay& d) { return ListedDateText(d.year, d.month, d.day); }
// A date text read back: nullopt unless it names a real day.
std::optional<CalendarDay> ReadListedDateText(std::string_view text);

// 28 to 31 by the Gregorian calendar; 31 for December. 0 for a month outside
// 1 to 12.
int DaysInMonth(int month, int year);
bool IsRealDay(const CalendarDay& d);
// The day after: the last day of a month gives the first of the next,
// December 31 January 1 of the next year.
CalendarDay NextDay(const CalendarDay& d);
// Days from a to b (negative when b lies before a): the number of midnights
// between the two days.
long long DaysBetween(const CalendarDay& a, const CalendarDay& b);
// "mm/dd/yyyy", the form in which two moments are compared by their day.
std::string ComparisonForm(const CalendarDay& d);

// The calendar day of a moment in local time, and local midnight of a day.
CalendarDay LocalDayOf(std::time_t t);
std::optional<std::time_t> LocalMidnight(const CalendarDay& d);

}  // namespace tav
