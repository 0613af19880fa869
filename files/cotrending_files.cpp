/*
 * Writes and reads the hand-over files of the co-trending program as lists of text lines. Each
 * writer checks the shapes it is given, builds all lines in memory and replaces the file in one
 * call; the rank is the exception, appended later to an existing matrix file. The readers load the
 * lines and take them in order through a CotrendingLines cursor, so the order of takes must mirror
 * the order of writes. They tell a file with too few lines from one with a wrong line, and return
 * a failure rather than partly filled data.
 */
#include "files/cotrending_files.h"

#include <algorithm>

#include "files/append_file.h"
#include "files/handover_lines.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

// Walks the lines of a read file; a take fails once the lines run out or an
// item is not what belongs there.
class CotrendingLines {
 public:
  // Only a reference is kept, so the lines must outlive this object.
  explicit CotrendingLines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool number(double& v) {
    if (at_ >= lines_.size()) return false;
    // The position moves on even when the line holds no number; v then keeps its old value.
    const std::optional<double> d = NumberOfLine(lines_[at_++]);
    if (d) v = *d;
    return d.has_value();
  }
  bool integer(int& v) {
    if (at_ >= lines_.size()) return false;
    const std::optional<int> i = IntegerOfLine(lines_[at_++]);
    if (i) v = *i;
    return i.has_value();
  }
  bool text(std::string& s) {
    if (at_ >= lines_.size()) return false;
    s = std::string(TrimBlanks(TextOfLine(lines_[at_++])));
    return true;
  }
  // Takes one line as a list and demands exactly count items, so both a missing and an extra item
  // fail.
  bool items(std::vector<std::string>& out, size_t count) {
    if (at_ >= lines_.size()) return false;
    out = ListItemsOfLine(lines_[at_++]);
    return out.size() == count;
  }
  // Fills row by row, one number a line, the order AddMatrix writes. After a failure M is already
  // resized and partly filled, so the readers drop it.
  bool matrix(Eigen::MatrixXd& M, int rows, int cols) {
    M.resize(rows, cols);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j)
        if (!number(M(i, j))) return false;
    return true;
  }
  // Lets a reader test the length before taking numbers, and so report a short file apart from a
  // bad line.
  size_t left() const { return lines_.size() - at_; }

 private:
  const std::vector<std::string>& lines_;
  size_t at_ = 0;
};

ReadFailure CotrendingLayoutFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "a line is not in the file's layout");
}

std::optional<double> ItemNumber(const std::string& item) { return NumberOfLine(item); }

// An absent value fails, and so does a fraction: 3 and 3.0 pass for 1 to 5, 2.5 does not.
bool CountInRange(std::optional<double> v, int low, int high) {
  return v && *v == static_cast<int>(*v) && *v >= low && *v <= high;
}

void AddMatrix(std::vector<std::string>& lines, const Eigen::MatrixXd& M) {
  // The loops fix row order in the file whatever order Eigen stores the matrix in.
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    for (Eigen::Index j = 0; j < M.cols(); ++j) lines.push_back(WrittenNumber(M(i, j)));
}

}  // namespace

bool WriteCotrendingSeriesFile(const std::filesystem::path& path, const CotrendingSeriesFile& file) {
  const auto k = static_cast<int>(file.x.cols());
  // Refused before anything is written, so a mismatch of names and columns leaves an existing file
  // as it was.
  if (k < 1 || static_cast<int>(file.names.size()) != k) return false;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(file.x.size()) + static_cast<size_t>(k) + 1);
  // The length n comes from the rows of x: 100 rows of 2 series with m = 5, detrended, give the
  // items 2, 5, 100, 1.
  lines.push_back(WrittenInteger(k) + "," + WrittenInteger(file.m) + "," +
                  WrittenInteger(static_cast<int>(file.x.rows())) + "," + WrittenInteger(file.detrended ? 1 : 0));
  for (const std::string& name : file.names) lines.push_back(WrittenText(std::string(TrimBlanks(name))));
  AddMatrix(lines, file.x);
  return ReplaceWithLines(path, lines);
}

ReadResult<CotrendingSeriesFile> ReadCotrendingSeriesFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  CotrendingLines c(*lines);
  std::vector<std::string> head;
  if (!c.items(head, 4)) return CotrendingLayoutFailure(path);
  const auto k = ItemNumber(head[0]), m = ItemNumber(head[1]), n = ItemNumber(head[2]), flag = ItemNumber(head[3]);
  // The tests run from left to right: n is checked before m because it is the upper bound of m.
  if (!CountInRange(k, 1, 5) || !CountInRange(n, 1, 32767) || !CountInRange(m, 1, static_cast<int>(n ? *n : 1)) ||
      !flag)
    return CotrendingLayoutFailure(path);
  CotrendingSeriesFile file;
  file.m = static_cast<int>(*m);
  // A flag other than 1 reads as not detrended; only a flag that is no number fails.
  file.detrended = *flag == 1;
  file.names.resize(static_cast<size_t>(*k));
  for (std::string& name : file.names)
    if (!c.text(name)) return CutShortFailure(path);
  // With n = 100 and k = 2, 200 lines must be left. Once that holds, a failing matrix take means a
  // bad line, not a missing one.
  if (c.left() < static_cast<size_t>(*k * *n)) return CutShortFailure(path);
  if (!c.matrix(file.x, static_cast<int>(*n), static_cast<int>(*k))) return CotrendingLayoutFailure(path);
  return file;
}

bool WriteCotrendingMatrixFile(const std::filesystem::path& path, const CotrendingMatrixFile& file) {
  const auto k = static_cast<int>(file.M1.rows());
  // M1, M2 and V must be k x k: the reader takes k * k numbers for each, while only their rows are
  // compared here.
  if (k < 1 || static_cast<int>(file.names.size()) != k || file.M2.rows() != k || file.V.rows() != k) return false;
  std::vector<std::string> lines;
  lines.push_back(WrittenInteger(k) + "," + WrittenInteger(file.n) + "," + WrittenNumber(file.alpha) + "," +
                  WrittenInteger(file.detrended ? 1 : 0));
  for (const std::string& name : file.names) lines.push_back(WrittenText(name));
  // The three matrices have no marks between them; the reader tells them apart by this order
  // alone.
  AddMatrix(lines, file.M1);
  AddMatrix(lines, file.M2);
  AddMatrix(lines, file.V);
  return ReplaceWithLines(path, lines);
}

bool AppendCotrendingRank(const std::filesystem::path& path, int r) {
  // The rank belongs after the matrices, so the file must exist already; appending never starts a
  // new one.
  if (!std::filesystem::is_regular_file(path)) return false;
  return AppendToRegularFile(path, WrittenInteger(r) + "\r\n");
}

ReadResult<CotrendingMatrixFile> ReadCotrendingMatrixFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  CotrendingLines c(*lines);
  std::vector<std::string> head;
  if (!c.items(head, 4)) return CotrendingLayoutFailure(path);
  const auto k = ItemNumber(head[0]), n = ItemNumber(head[1]), alpha = ItemNumber(head[2]), flag = ItemNumber(head[3]);
  if (!CountInRange(k, 1, 5) || !CountInRange(n, 1, 32767) || !alpha || !flag) return CotrendingLayoutFailure(path);
  CotrendingMatrixFile file;
  const int kk = static_cast<int>(*k);
  file.n = static_cast<int>(*n);
  file.alpha = *alpha;
  file.detrended = *flag == 1;
  file.names.resize(static_cast<size_t>(kk));
  for (std::string& name : file.names)
    if (!c.text(name)) return CutShortFailure(path);
  // Three matrices of k * k numbers: k = 3 needs 27 more lines.
  if (c.left() < 3 * static_cast<size_t>(kk) * static_cast<size_t>(kk)) return CutShortFailure(path);
  if (!c.matrix(file.M1, kk, kk) || !c.matrix(file.M2, kk, kk) || !c.matrix(file.V, kk, kk))
    return CotrendingLayoutFailure(path);
  int r = 0;
  // No further line means that r has not been chosen, and rank stays empty. That differs from a
  // line with 0, which is a valid rank.
  if (c.left() > 0) {
    if (!c.integer(r) || r < 0 || r > kk) return CotrendingLayoutFailure(path);
    file.rank = r;
  }
  return file;
}

bool WriteCotrendingEigenvectors(const std::filesystem::path& path, const Eigen::MatrixXd& V) {
  if (V.rows() < 1 || V.rows() != V.cols()) return false;
  std::vector<std::string> lines;
  AddMatrix(lines, V);
  return ReplaceWithLines(path, lines);
}

ReadResult<Eigen::MatrixXd> ReadCotrendingEigenvectors(const std::filesystem::path& path, int k) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  // The file has no head line, so k comes from the caller; it is checked before the casts to an
  // unsigned type below.
  if (k < 1 || k > 5) return CotrendingLayoutFailure(path);
  CotrendingLines c(*lines);
  if (c.left() < static_cast<size_t>(k) * static_cast<size_t>(k)) return CutShortFailure(path);
  Eigen::MatrixXd V;
  if (!c.matrix(V, k, k)) return CotrendingLayoutFailure(path);
  return V;
}

bool WriteCotrendingRelationFile(const std::filesystem::path& path, const CotrendingRelationFile& file) {
  const auto r = static_cast<int>(file.C.rows()), s = static_cast<int>(file.C.cols());
  // The order must name all r + s series, the expressed ones and the basis together.
  if (r < 1 || s < 1 || static_cast<int>(file.order.size()) != r + s) return false;
  std::vector<std::string> lines;
  lines.push_back(WrittenInteger(r) + "," + WrittenInteger(s));
  // Indices count from 0 in memory and from 1 in the file: 2, 0, 1 is written as 3, 1, 2.
  for (const int o : file.order) lines.push_back(WrittenInteger(o + 1));
  AddMatrix(lines, file.C);
  return ReplaceWithLines(path, lines);
}

ReadResult<CotrendingRelationFile> ReadCotrendingRelationFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  CotrendingLines c(*lines);
  std::vector<std::string> head;
  if (!c.items(head, 2)) return CotrendingLayoutFailure(path);
  const auto r = ItemNumber(head[0]), s = ItemNumber(head[1]);
  // Together r and s make at most 5 series: r = 2 allows s from 1 to 3, r = 4 only s = 1.
  if (!CountInRange(r, 1, 4) || !CountInRange(s, 1, 5 - static_cast<int>(*r))) return CotrendingLayoutFailure(path);
  const int rr = static_cast<int>(*r), ss = static_cast<int>(*s), k = rr + ss;
  CotrendingRelationFile file;
  file.order.resize(static_cast<size_t>(k));
  for (int& o : file.order) {
    if (!c.integer(o) || o < 1 || o > k) return CotrendingLayoutFailure(path);
    --o;
  }
  // A copy is sorted, because file.order must keep the order of the file. As k values within 1 to
  // k, none may repeat if each series is to occur once; 1, 1, 3 is refused.
  std::vector<int> sorted = file.order;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return CotrendingLayoutFailure(path);
  if (c.left() < static_cast<size_t>(rr) * static_cast<size_t>(ss)) return CutShortFailure(path);
  if (!c.matrix(file.C, rr, ss)) return CotrendingLayoutFailure(path);
  return file;
}

}  // namespace tav
