#pragma once
// The dated file lists of the updaters and the guard for the names they
// carry. The suite's list (TLXCURRENT.TXT) holds records of five items,
// year, month, day, a number that is not used and the file's name, in the
// comma-separated convention where a line end also separates items; the
// tours' list (TLX_ALL_TOURS.TXT) holds for each tour a line of year, month,
// day and the number n of its further files, a line with its page's name
// and n lines naming those files. The lists come from the web: every name
// passes the name guard before the reader takes it, and a list with a name
// that does not is refused whole.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/update_dates.h"

namespace tav {

inline constexpr const char* kSuiteUpdateList = "TLXCURRENT.TXT";
inline constexpr const char* kToursUpdateList = "TLX_ALL_TOURS.TXT";

// The name guard: a plain name of one folder entry, with no separator, no
// drive, no control character, not "." or ".." and at most 255 bytes.
bool IsPlainName(std::string_view name);
// A relative name from a list: plain names joined by "\" (a tour's picture
// in its subfolder), at most one subfolder deep. The parts, or nullopt when
// any part fails the guard.
std::optional<std::vector<std::string>> GuardedRelativeName(std::string_view name);

struct ListedFile {
  CalendarDay date;
  int32_t extra = 0;
  std::string name;
  friend bool operator==(const ListedFile&, const ListedFile&) = default;
};

// The records of the suite's list, or nullopt when the list is corrupt: no
// record, an item that is no number where one belongs, the end inside a
// record, a name that fails the guard. With skipBadLines a record that cannot
// be read is passed over up to its line end instead (the installation check,
// which only wants the names it can read).
std::optional<std::vector<ListedFile>> ReadSuiteUpdateList(std::string_view text, bool skipBadLines = false);
std::string SuiteUpdateListText(const std::vector<ListedFile>& files);

struct TourRecord {
  CalendarDay date;
  std::string page;                // TOUR1.HTM
  std::vector<std::string> files;  // relative names, as in the list
  friend bool operator==(const TourRecord&, const TourRecord&) = default;
};
// The tours' list, or nullopt when corrupt (as above; a page name must end
// in ".HTM", case aside, and n lie in 0 to 32767).
std::optional<std::vector<TourRecord>> ReadTourUpdateList(std::string_view text);
std::string TourUpdateListText(const std::vector<TourRecord>& tours);
// The folder of a tour's pictures: the page's name without ".HTM" and
// "_Tourfiles".
std::string TourFilesFolder(const std::string& page);

// A file in the main folder and its last-write time.
struct FolderFile {
  std::string name;
  std::time_t written = 0;
};

// A listed file the main folder lacks or holds with another date.
struct UpdateCandidate {
  std::string name;
  CalendarDay listed;
  // The day of the file in the main folder; none when it is missing (the
  // table then says New).
  std::optional<CalendarDay> present;
  // A file dated after the listed day (a database the user changed, a file
  // of a later release): replaced only when the user says so, so that an
  // older file never goes in unasked.
  bool changedByUser = false;
};

// The entries of the suite's list whose file is missing from folder or has a
// last-write day other than the listed one (names compared case-blind), in
// list order; a listed name given again (case aside) is taken the first time
// only.
std::vector<UpdateCandidate> CompareSuiteList(const std::vector<ListedFile>& list,
                                              const std::vector<FolderFile>& folder);
// The tours whose page (name compared exactly) is missing, whose picture
// folder is missing (folder names compared case-blind), or whose page is
// dated more than two days from the listed day. A page present with the
// listed day but without its folder shows as New. A page listed again is
// taken the first time only.
std::vector<UpdateCandidate> CompareTourList(const std::vector<TourRecord>& list, const std::vector<FolderFile>& pages,
                                             const std::vector<std::string>& folders);

// A downloaded text as the suite keeps it: trailing blanks and line ends
// gone, every LF not after a CR given one, so that the text has CR LF line
// ends and ends in neither a line end nor a blank.
std::string NormalizedLineEnds(std::string_view text);

// The table shown for the candidates, one line each: the name padded to the
// longest, then " [New: June 04, 2014]" or " [Old: May 01, 2013. New: June
// 04, 2014]".
std::vector<std::string> UpdateTableLines(const std::vector<UpdateCandidate>& candidates);

}  // namespace tav
