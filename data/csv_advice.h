#pragma once
// What a user can do about a field of a CSV file that is no number, in the
// words of the import's error dialog.
#include <string>
#include <string_view>

namespace tav {

// A date or period label as spreadsheets and statistics programs write
// them: 1950Q1, 1950:1, 1950:Q1, 1949M01, 2020-03, 2020-03-15,
// 15/03/2020, Jan-1950, Q1 1950.
bool LooksLikeDate(std::string_view field);

// A mark that other programs put where a value is missing: NA, N/A, #N/A,
// NaN, NULL, ".", "-" and the like.
bool MarksMissingValue(std::string_view field);

// Whether the names record seems to use a separator other than the one in
// use, so that a field that is no number more likely comes from reading the
// file with the wrong one than from what the field holds.
bool OtherSeparatorLikely(std::string_view namesRecord, char separatorInUse);

// One or two sentences: what the field seems to be, and what to do so that
// the file can be read.
std::string TextFieldAdvice(std::string_view field);

}  // namespace tav
