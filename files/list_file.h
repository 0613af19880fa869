#pragma once
// The suite's small settings files in the list-output form: a text between
// double quotes or a bare number, one value a line (several values on a line
// are separated by commas), lines ending in CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The readers take a regular file only (a FIFO or a device of the name counts
// as unreadable, and is not waited on) and read at most kSessionFileLimit
// bytes of it (files/regular_file.h).

// The items of a list-output file in order, quotes removed; an empty list
// when the file cannot be read. Blank lines hold no item.
std::vector<std::string> ReadListItems(const std::string& path);
// The same in one read, telling also whether there was a file to read:
// false when it is missing, unreadable or empty (a file of blank lines is
// read, and holds no item). A presence check before the read would be a
// second look at the file, each a round trip on a network mount.
bool ReadListItems(const std::string& path, std::vector<std::string>& items);
// The items of one line: separated by commas (two commas in a row enclose an
// empty item), a quoted item may hold commas; unquoted items are trimmed.
std::vector<std::string> ListItemsOfLine(std::string_view line);
// The first line of a file, CR and LF removed; false when the file is
// missing, unreadable or empty.
bool ReadFirstLine(const std::string& path, std::string& line);
// The first line of a file's bytes, as ReadFirstLine gives it.
std::string FirstLineOf(std::string_view bytes);
// Writes the lines, each followed by CR LF, replacing the file: written
// beside it and renamed into place, so the old file stays whole on a
// failure. False on failure.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);
// An item read as a whole number (blanks around it and one "+" or "-"
// allowed); nullopt for anything else, a number too large included.
std::optional<int> WholeNumberItem(std::string_view item);
// A text in the list-output form: between double quotes.
std::string Quoted(const std::string& text);

}  // namespace tav
