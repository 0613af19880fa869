#pragma once
// Dates as the suite writes them in English, whatever the system's language:
// the release date of the installation and the date of a session.
#include <string>

namespace tav {

// The release date from COMPDATE.TXT in the main folder (year, month and day,
// separated by commas or line ends): "June 6, 2012". Empty when the file is
// missing or does not hold a valid month and a day of at least 1.
std::string CompileDateText();
// The same date as the list of guided tours gives it: a day of 0 or less
// leaves the month and the year ("June 2013"), a month outside 1 to 12
// leaves out the month's name (" 5, 2013"). Empty when the file is missing
// or its three numbers cannot be read.
std::string ReleaseDateText();

// "Wednesday December 16, 2026". Out-of-range months and days roll over into
// the neighbouring months for the weekday, as a calendar would; a month
// outside 1 to 12 has no name, so (2026, 13, 6) gives "Wednesday 6, 2026".
std::string DateText(int year, int month, int day);

// DateText of today's local date.
std::string TodayText();

}  // namespace tav
