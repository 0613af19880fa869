/*
 * Finds tours and their titles by scanning lines of text held in memory. ReadTourList and
 * TourFileTitle only fetch a file's bytes, up to a size limit, and pass them to ParseTourList and
 * TourTitle, which work without the disk.
 */
#include "files/tour_files.h"

#include "files/regular_file.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

std::string Unquoted(std::string_view line) { return StripQuotesCopy(line, 0); }

}  // namespace

TourList ParseTourList(std::string_view bytes) {
  TourList list;
  const auto lines = SplitResultLines(std::string(bytes));
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string file = UpperCase(Unquoted(lines[i]));
    if (file.empty()) continue;
    if (i + 1 >= lines.size()) {
      list.damaged = true;
      break;
    }
    // The title line is used up here whatever it holds, so an empty title does not shift the
    // pairs: A.HTM, an empty line, B.HTM, Two give two entries.
    list.entries.push_back({std::move(file), Unquoted(lines[++i])});
  }
  return list;
}

std::optional<TourList> ReadTourList(const std::string& path) {
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit) || bytes.empty()) return std::nullopt;
  return ParseTourList(bytes);
}

std::string TourTitle(std::string_view pageText) {
  std::string title;
  std::string closing;
  bool started = false, complete = false;
  for (const std::string& raw : SplitResultLines(std::string(pageText))) {
    const std::string line(TrimBlanks(raw));
    const std::string upper = UpperCase(line);
    if (!started) {
      // The levels are tried within one line, so a level 3 heading on an earlier line wins over a
      // level 1 heading further down.
      for (char level = '1'; level <= '4' && !started; ++level) {
        const size_t at = upper.find(std::string("<H") + level + ">");
        if (at == std::string::npos) continue;
        started = true;
        closing = std::string("</H") + level + ">";
        title = std::string(TrimBlanks(std::string_view(line).substr(at)));
      }
      if (!started) continue;
      const size_t end = UpperCase(title).find(closing);
      if (end != std::string::npos) {
        title.resize(end);
        complete = true;
      }
    } else {
      const size_t end = upper.find(closing);
      // A heading that runs over several lines is joined with one blank between them.
      title += " " + (end == std::string::npos ? line : line.substr(0, end));
      complete = end != std::string::npos;
    }
    if (complete) break;
  }
  if (!complete) return "?";
  // Tags inside the heading go, with what they hold between < and >.
  for (;;) {
    // The opening tag is still at the front and goes here too: "<H1>Guided <B>tour</B>" loses one
    // tag a pass and ends as "Guided tour".
    title = std::string(TrimBlanks(title));
    const size_t open = title.find('<');
    const size_t close = title.find('>');
    if (open == std::string::npos || close == std::string::npos || open > close) break;
    title.erase(open, close - open + 1);
  }
  // A closed heading without a capital A or G gives an empty title, not "?".
  const size_t first = title.find_first_of("AG");
  return first == std::string::npos ? std::string() : title.substr(first);
}

std::string TourFileTitle(const std::string& path) {
  // A tour page is read up to a limit, far beyond any page's heading.
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit)) return "?";
  return TourTitle(bytes);
}

}  // namespace tav
