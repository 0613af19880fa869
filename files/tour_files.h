#pragma once
// The guided tours' files: the list of known tours (TOURSLIST.TXT of the
// main folder, pairs of lines: a page's file name, then its title) and the
// title of a tour page, taken from its first heading.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr const char* kTourListFile = "TOURSLIST.TXT";

struct TourListEntry {
  std::string file;   // trimmed, unquoted, upper case
  std::string title;  // trimmed, unquoted
  bool operator==(const TourListEntry&) const = default;
};

struct TourList {
  std::vector<TourListEntry> entries;
  // A file name without its title line (the list's last line): the entries
  // before it are kept.
  bool damaged = false;
};

// The list from its bytes; empty file-name lines are passed over.
TourList ParseTourList(std::string_view bytes);
// The list of the file; nothing when it is missing, unreadable or empty (an
// empty list counts as none).
std::optional<TourList> ReadTourList(const std::string& path);

// The title of a tour page from its text: the first heading of level 1 to 4
// (the levels tried in that order), over as many lines as it takes, its
// mark-up removed and its text from the first capital A or G on; "?" when
// no heading is closed.
std::string TourTitle(std::string_view pageText);
// TourTitle of the file; "?" when it cannot be read.
std::string TourFileTitle(const std::string& path);

}  // namespace tav
