/*
 * Carries two integer structures through text files: instrument positions per equation and 0/1
 * matrices. The readers flatten a file into items and draw them one at a time in the order the
 * writers emit them, so a leading count decides how many items belong to what follows. The
 * parameter map needs sizes from outside: m and k come from the instrument selection, which
 * therefore has to be read first.
 */
#include "files/linear_gmm_files.h"

#include <optional>
#include <string>

#include "files/handover_lines.h"

namespace tav {
namespace {

// The items of the file: its lines split at commas.
std::optional<std::vector<std::string>> GmmItems(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return std::nullopt;
  std::vector<std::string> items;
  for (const std::string& line : *lines) {
    size_t start = 0;
    // Runs once more than the line has commas: "2,3" gives "2" and "3", and an empty line gives
    // one empty item.
    for (;;) {
      const size_t comma = line.find(',', start);
      items.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return items;
}

ReadFailure Failed(const std::filesystem::path& path, const std::string& cause) {
  return ReadFailure::OfFile(path, cause);
}

// Reads whole numbers from the items one by one.
class ItemReader {
 public:
  // Keeps a reference, not a copy, so the item vector must outlive the reader; each reading
  // function holds it in a local.
  explicit ItemReader(const std::vector<std::string>& items) : items_(items) {}
  // The end of the items and an item that is no integer both give nullopt, which is why the
  // callers share one message for the two.
  std::optional<int> Next() {
    if (next_ >= items_.size()) return std::nullopt;
    return IntegerOfLine(items_[next_++]);
  }

 private:
  const std::vector<std::string>& items_;
  size_t next_ = 0;
};

const char* const kBadItem = "an item is missing or is not a whole number";

}  // namespace

bool WriteInstrumentSelection(const std::filesystem::path& path, const InstrumentSelection& s) {
  // Checks run while the lines are gathered in memory, and the file is replaced only after the
  // last one passes, so a refused selection leaves the old file as it was.
  if (s.m < 1 || s.k < 1 || static_cast<int>(s.instruments.size()) != s.m) return false;
  std::vector<std::string> lines{WrittenInteger(s.m) + "," + WrittenInteger(s.k)};
  for (const std::vector<int>& z : s.instruments) {
    if (z.empty()) return false;
    lines.push_back(WrittenInteger(static_cast<int>(z.size())));
    for (int j : z) {
      if (j < 1 || j > s.k) return false;
      lines.push_back(WrittenInteger(j));
    }
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<InstrumentSelection> ReadInstrumentSelection(const std::filesystem::path& path) {
  const auto items = GmmItems(path);
  if (!items) return Failed(path, "the file is missing or cut short");
  ItemReader in(*items);
  InstrumentSelection s;
  // Declarators in one declaration are initialised from left to right, so m takes the first item
  // and k the second.
  const auto m = in.Next(), k = in.Next();
  if (!m || !k) return Failed(path, kBadItem);
  if (*m < 1 || *k < 1) return Failed(path, "the number of equations or of regressors is below 1");
  s.m = *m;
  s.k = *k;
  for (int i = 0; i < s.m; ++i) {
    const auto q = in.Next();
    if (!q) return Failed(path, kBadItem);
    // Tested before the loop, so that an impossible count is reported as such and does not draw in
    // the items of the next equation.
    if (*q < 1 || *q > s.k) return Failed(path, "an instrument count lies outside 1 to the number of regressors");
    std::vector<int> z;
    for (int j = 0; j < *q; ++j) {
      const auto position = in.Next();
      if (!position) return Failed(path, kBadItem);
      if (*position < 1 || *position > s.k) return Failed(path, "an instrument position lies outside the regressors");
      z.push_back(*position);
    }
    s.instruments.push_back(std::move(z));
  }
  return s;
}

bool WriteParameterMap(const std::filesystem::path& path, const std::vector<Eigen::MatrixXi>& map) {
  if (map.empty() || map.front().cols() < 1 || map.front().rows() < 1) return false;
  // The first matrix sets the size that the others must match. The file records p only once and k
  // not at all, so a matrix of another size could not be told apart on reading.
  const Eigen::Index k = map.front().rows(), p = map.front().cols();
  std::vector<std::string> lines{WrittenInteger(static_cast<int>(p))};
  for (const Eigen::MatrixXi& a : map) {
    if (a.rows() != k || a.cols() != p) return false;
    for (Eigen::Index j = 0; j < k; ++j)
      for (Eigen::Index l = 0; l < p; ++l) {
        if (a(j, l) != 0 && a(j, l) != 1) return false;
        lines.push_back(WrittenInteger(a(j, l)));
      }
  }
  return ReplaceWithLines(path, lines);
}

// Stops after the leading item, so p can be had without knowing m and k.
ReadResult<int> ReadParameterCount(const std::filesystem::path& path) {
  const auto items = GmmItems(path);
  if (!items) return Failed(path, "the file is missing or cut short");
  ItemReader in(*items);
  const auto p = in.Next();
  if (!p) return Failed(path, kBadItem);
  if (*p < 1) return Failed(path, "the number of parameters is below 1");
  return *p;
}

ReadResult<std::vector<Eigen::MatrixXi>> ReadParameterMap(const std::filesystem::path& path, int m, int k) {
  const auto items = GmmItems(path);
  if (!items) return Failed(path, "the file is missing or cut short");
  ItemReader in(*items);
  const auto p = in.Next();
  if (!p) return Failed(path, kBadItem);
  if (*p < 1) return Failed(path, "the number of parameters is below 1");
  if (m < 1 || k < 1) return Failed(path, "the number of equations or of regressors is below 1");
  std::vector<Eigen::MatrixXi> map;
  for (int i = 0; i < m; ++i) {
    // Eigen leaves the new matrix uninitialised; the loops either fill every entry or return a
    // failure.
    Eigen::MatrixXi a(k, *p);
    for (int j = 0; j < k; ++j)
      for (int l = 0; l < *p; ++l) {
        // Counting items from 0, entry (j, l) of equation i is item 1 + i*k*p + j*p + l. With k =
        // 2 and p = 3, entry (1, 0) of the second equation is item 1 + 6 + 3 = 10.
        const auto v = in.Next();
        if (!v) return Failed(path, kBadItem);
        if (*v != 0 && *v != 1) return Failed(path, "a map entry is neither 0 nor 1");
        a(j, l) = *v;
      }
    map.push_back(std::move(a));
  }
  return map;
}

}  // namespace tav
