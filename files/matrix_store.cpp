/*
 * Keeps matrices as numbered text files in one folder, whose file names are the only record of
 * their order. MatrixFileText and ParseMatrixFileText convert between a matrix and its text, and
 * the file functions add reading and replacing. RenumberMatrixFiles closes gaps by moving the
 * files through .NWT names in two passes, and can pick up a run that stopped halfway. Deleting a
 * matrix and reading the view list both resolve paths through StoreFileFor, which matches against
 * the folder's present listing.
 */
#include "files/matrix_store.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>

#include "files/file_replace.h"
#include "text/core/numtext.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

bool EndsWithUpper(const std::string& upperName, std::string_view ext) {
  return upperName.size() >= ext.size() && upperName.compare(upperName.size() - ext.size(), ext.size(), ext) == 0;
}

// The M*<ext> files of the folder, by upper-case name.
std::vector<fs::path> ListWithExtension(const fs::path& folder, std::string_view ext) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
  // with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string upper = UpperCase(it->path().filename().string());
    // The leading M keeps VIEW.TMP out; the rest of the name need not be digits.
    if (upper.size() > ext.size() && upper[0] == 'M' && EndsWithUpper(upper, ext))
      found.emplace_back(upper, it->path());
  }
  // Sorts by the upper-case name, the first of each pair. Zero-padded numbers of equal width then
  // sort by value: M0000009 comes before M0000010.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  paths.reserve(found.size());
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

// The number of a name M<digits>.<ext>; nullopt for other names.
std::optional<long> FileNumber(const fs::path& p) {
  const std::string stem = p.stem().string();
  if (stem.size() < 2) return std::nullopt;
  long v = 0;
  // Starts after the first letter and must use up the whole stem, so a name such as M12A has no
  // number.
  const auto [ptr, ec] = std::from_chars(stem.data() + 1, stem.data() + stem.size(), v);
  if (ec != std::errc{} || ptr != stem.data() + stem.size()) return std::nullopt;
  return v;
}

// The items of the counts and values: separated by commas or line breaks.
class Items {
 public:
  explicit Items(std::string_view text) : text_(text) {}
  // Leading line breaks are skipped, so blank lines and the second half of CR LF give no item.
  // Commas are not skipped: "1,,2" gives an empty item in the middle, which the parser then
  // refuses.
  std::optional<std::string_view> Next() {
    while (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t end = text_.find_first_of(",\r\n", pos_);
    std::string_view item = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return TrimBlanks(item);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string MatrixFileText(const StoredMatrix& m) {
  std::string out = "\"" + m.name + "\"\r\n";
  out += std::to_string(m.values.rows()) + "," + std::to_string(m.values.cols()) + "\r\n";
  // Eigen stores this matrix column by column, so the row order of the file has to come from these
  // loops; the parser fills its matrix in the same order.
  for (Eigen::Index i = 0; i < m.values.rows(); ++i)
    for (Eigen::Index j = 0; j < m.values.cols(); ++j) {
      AppendNumToFileText(out, m.values(i, j));
      out += "\r\n";
    }
  return out;
}

ReadResult<StoredMatrix> ParseMatrixFileText(std::string_view text, const fs::path& path) {
  const size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd == std::string_view::npos) return ReadFailure::OfFile(path, "the file ends after the name");
  StoredMatrix m;
  m.name = StripQuotesCopy(text.substr(0, lineEnd), 0);
  // Items begin only at the break after the name line, so commas within a name do no harm.
  Items items(text.substr(lineEnd));
  auto count = [&]() -> std::optional<int> {
    const auto item = items.Next();
    if (!item || IsIntegerText(*item) == 0) return std::nullopt;
    const NumberReading r = ReadNumber(*item);
    // The range is checked before the cast to int. It also keeps rows times columns at
    // 1,073,676,289 or less, so the product in the size check below cannot overflow.
    if (!r.valid || r.value < 1 || r.value > kMaxMatrixFileDimension) return std::nullopt;
    return static_cast<int>(r.value);
  };
  const auto rows = count();
  // Columns are read only after valid rows, since both come from the same advancing item sequence.
  const auto cols = rows ? count() : std::nullopt;
  if (!rows || !cols) return ReadFailure::OfFile(path, "the numbers of rows and columns are not readable");
  // Every value takes a character and a separator: a size the text cannot
  // hold is refused before anything is allocated for it.
  if (static_cast<size_t>(*rows) * static_cast<size_t>(*cols) > text.size())
    return ReadFailure::OfFile(path, "the file holds fewer values than its size says");
  // The resized matrix holds no defined values until the loops have filled it; a failure on the
  // way returns without it.
  m.values.resize(*rows, *cols);
  for (int i = 0; i < *rows; ++i)
    for (int j = 0; j < *cols; ++j) {
      const auto item = items.Next();
      if (!item) return ReadFailure::OfFile(path, "the file holds fewer values than its size says");
      const NumberReading r = ReadNumber(*item);
      if (!r.valid || item->empty()) return ReadFailure::OfFile(path, "a value is not a number");
      m.values(i, j) = r.value;
    }
  return m;
}

ReadResult<StoredMatrix> ReadMatrixFile(const fs::path& path) {
  std::string bytes, cause;
  if (!ReadFileContents(path, bytes, &cause)) return ReadFailure::OfFile(path, cause);
  return ParseMatrixFileText(bytes, path);
}

bool WriteMatrixFile(const fs::path& path, const StoredMatrix& m, std::string* cause) {
  return ReplaceFileContents(path, MatrixFileText(m), {}, cause);
}

bool IsValidMatrixName(std::string_view name) {
  // A line break in the name would push its remainder into the place where the parser expects the
  // counts.
  return name.find_first_of("\r\n") == std::string_view::npos && !TrimBlanks(name).empty();
}

fs::path MatrixFolder(const fs::path& workFolder) { return workFolder / "MATRICES"; }

std::string MatrixFileName(int number, std::string_view extension) {
  // Takes the last seven characters of the padded text: 12 becomes 00000000012 and then 0000012.
  // The number must lie within 0 to 9999999.
  std::string digits = "000000000" + std::to_string(number);
  return "M" + digits.substr(digits.size() - 7) + std::string(extension);
}

std::vector<fs::path> ListMatrixFiles(const fs::path& folder) { return ListWithExtension(folder, ".TMP"); }

bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A plain rename may replace an existing target, hence the check first. When the check itself
  // fails, the rename is refused as well.
  if (fs::exists(to, ec) || ec) return false;
  fs::rename(from, to, ec);
  return !ec;
}

MatrixStoreRenumbering RenumberMatrixFiles(const fs::path& folder, const MatrixFileRename& rename) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::vector<fs::path> tmp = ListMatrixFiles(folder);
  const std::vector<fs::path> nwt = ListWithExtension(folder, ".NWT");
  // A renumbering moves the files to M0.NWT, M1.NWT, ... in order, then each
  // back to its .TMP name. Cut short in the first pass, the .NWT files are
  // the first matrices and begin at number 0; in the second, the .TMP files
  // are the first and the .NWT files go on from there.
  std::vector<fs::path> order;
  // Take three matrices. Stopped after one move of the first pass, the folder holds M0000000.NWT
  // and two .TMP files, so .NWT goes first. Stopped after one move of the second, it holds
  // M0000000.TMP, M0000001.NWT and M0000002.NWT; the lowest .NWT is not 0, so .TMP goes first.
  const bool firstPassCut = !nwt.empty() && UpperCase(nwt.front().filename().string()) == MatrixFileName(0, ".NWT");
  if (firstPassCut) {
    order = nwt;
    order.insert(order.end(), tmp.begin(), tmp.end());
  } else {
    order = tmp;
    order.insert(order.end(), nwt.begin(), nwt.end());
  }

  MatrixStoreRenumbering r;
  const int n = static_cast<int>(order.size());
  // Lists the folder afresh, because earlier renames have made the first listing out of date. The
  // free number starts at the file count and rises above each number found under either extension:
  // with three files, one of them M0000007.TMP, it is 8.
  auto fail = [&](const fs::path& file) {
    r.failure = file.string();
    long past = n;
    for (const auto& p : ListMatrixFiles(folder))
      if (auto k = FileNumber(p)) past = std::max(past, *k + 1);
    for (const auto& p : ListWithExtension(folder, ".NWT"))
      if (auto k = FileNumber(p)) past = std::max(past, *k + 1);
    r.files = ListMatrixFiles(folder);
    r.nextFree = folder / MatrixFileName(static_cast<int>(past));
    return r;
  };
  std::vector<fs::path> moved(order.size());
  // First pass: empties the listed .TMP names, so that the second pass finds its targets free.
  // Both passes must go upwards from 0, as the recovery above tells from the lowest .NWT number
  // which pass was cut.
  for (int i = 0; i < n; ++i) {
    moved[i] = folder / MatrixFileName(i, ".NWT");
    // After a cut run some files already bear their .NWT name; renaming one to itself would be
    // refused as an existing target and would fail the whole renumbering.
    if (order[i].filename() == moved[i].filename()) continue;
    if (!rename(order[i], moved[i])) return fail(order[i]);
  }
  for (int i = 0; i < n; ++i) {
    const fs::path target = folder / MatrixFileName(i);
    if (!rename(moved[i], target)) return fail(moved[i]);
    r.files.push_back(target);
  }
  r.complete = true;
  r.nextFree = folder / MatrixFileName(n);
  return r;
}

fs::path MatrixViewListPath(const fs::path& folder) { return folder / "VIEW.TMP"; }

bool WriteMatrixViewList(const fs::path& folder, const std::vector<fs::path>& paths) {
  std::string out;
  for (const auto& p : paths) out += "\"" + p.string() + "\"\r\n";
  return ReplaceFileContents(MatrixViewListPath(folder), out);
}

std::vector<fs::path> ReadMatrixViewList(const fs::path& folder) {
  std::string bytes;
  std::vector<fs::path> paths;
  if (!ReadFileContents(MatrixViewListPath(folder), bytes)) return paths;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    // The empty stretch between CR and LF comes through here as an empty line and is passed over
    // below.
    const std::string line = StripQuotesCopy(std::string_view(bytes).substr(pos, end - pos), 0);
    if (!line.empty()) {
      // The listed path may differ in case from the file on disk, so the name found in the folder
      // is preferred where there is one.
      const fs::path own = StoreFileFor(folder, line);
      paths.push_back(own.empty() ? fs::path(line) : own);
    }
    pos = end + 1;
  }
  return paths;
}

fs::path StoreFileFor(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  const fs::path parent = path.parent_path();
  // Both folders are made canonical first, so a path through a link or ".." still counts as
  // inside. A bare file name has no parent and never matches, and an error while comparing counts
  // as no match.
  if (parent.empty() || !fs::equivalent(fs::weakly_canonical(parent, ec), fs::weakly_canonical(folder, ec), ec) || ec)
    return {};
  const std::string upper = UpperCase(path.filename().string());
  for (const auto& p : ListMatrixFiles(folder))
    if (UpperCase(p.filename().string()) == upper) return p;
  return {};
}

bool DeleteStoredMatrix(const fs::path& folder, const fs::path& path) {
  // What gets removed is the path found by the listing, not the one passed in, so a path elsewhere
  // cannot be deleted through this call.
  const fs::path own = StoreFileFor(folder, path);
  if (own.empty()) return false;
  std::error_code ec;
  return fs::remove(own, ec) && !ec;
}

std::vector<fs::path> StoreFilesToDelete(const fs::path& folder) {
  std::vector<fs::path> files = ListMatrixFiles(folder);
  for (auto& p : ListWithExtension(folder, ".NWT")) files.push_back(std::move(p));
  std::error_code ec;
  if (fs::is_regular_file(MatrixViewListPath(folder), ec)) files.push_back(MatrixViewListPath(folder));
  return files;
}

std::vector<fs::path> DeleteAllStoredMatrices(const fs::path& folder) {
  std::vector<fs::path> kept;
  // The list is complete before the first removal, so deleting does not disturb a running folder
  // iteration. A failure does not stop the loop; the remaining files are still tried.
  for (const auto& p : StoreFilesToDelete(folder)) {
    std::error_code ec;
    if (!fs::remove(p, ec) || ec) kept.push_back(p);
  }
  return kept;
}

fs::path GaussJordanTextPath(const fs::path& workFolder) { return workFolder / "GAUSSJORDAN.TMP"; }

bool WriteGaussJordanText(const fs::path& workFolder, const std::string& text) {
  // The closing line end is added here, so text is passed without one.
  return ReplaceFileContents(GaussJordanTextPath(workFolder), text + "\r\n");
}

}  // namespace tav
