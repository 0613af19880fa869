/*
 * Writes and reads back the hand-over files of a VAR estimation, with a writer and a reader for
 * each layout. The writers gather the items as written lines and then replace the target file. The
 * readers load the lines and walk them with a VarLineCursor in the order the writer put them down,
 * so a change to one side needs the same change to the other. The functions at the end work in
 * memory only, on patterns and Wald inputs.
 */
#include "files/var_files.h"

#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

std::vector<std::string> VarEstimationFileNames() {
  return {kVarZeroFile,          kVarYFile,          kVarXFile,           "U.TMP",
          kWaldFileName,         kVarWaldFactorFile, kVarCoefficientFile, kVarFactorFile,
          kVarFactorPatternFile, kRouteFileName};
}

// The B goes before the whole string, so name must be a bare file name and not a path: U.TMP gives
// BU.TMP.
std::string VarBackupName(const std::string& name) { return "B" + name; }

namespace {

// Walks the lines of a read file; each take fails once the lines run out
// or an item is not what belongs there.
class VarLineCursor {
 public:
  explicit VarLineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
  // A line is used up even when it holds no integer, so it cannot be tried again as another kind
  // of item. v changes only on success.
  bool integer(int& v) {
    if (at_ >= lines_.size()) return false;
    const std::optional<int> i = IntegerOfLine(lines_[at_++]);
    if (!i) return false;
    v = *i;
    return true;
  }
  bool number(double& v) {
    if (at_ >= lines_.size()) return false;
    const std::optional<double> d = NumberOfLine(lines_[at_++]);
    if (!d) return false;
    v = *d;
    return true;
  }
  // Takes whatever stands on the line, so it fails only when the lines have run out.
  bool text(std::string& s) {
    if (at_ >= lines_.size()) return false;
    s = std::string(TrimBlanks(TextOfLine(lines_[at_++])));
    return true;
  }
  size_t left() const { return lines_.size() - at_; }
  // What is left is blank lines only.
  bool atEnd() const {
    for (size_t i = at_; i < lines_.size(); ++i)
      if (!TrimBlanks(lines_[i]).empty()) return false;
    return true;
  }

 private:
  // A reference: the lines must outlive the cursor.
  const std::vector<std::string>& lines_;
  size_t at_ = 0;
};

ReadFailure LayoutFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, "a line is not in the file's layout");
}
ReadFailure ShortFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, "the file is cut short");
}

}  // namespace

bool WriteVarSystemFiles(const std::filesystem::path& yPath, const std::filesystem::path& xPath,
                         const VarSystemFiles& files) {
  const VarSystem& s = files.system;
  const int m = s.equations();
  if (m < 1 || static_cast<int>(files.seriesNames.size()) != m || s.Y.cols() != m ||
      static_cast<int>(files.regressorNames.size()) != m)
    return false;
  // Each equation needs one name a column and as many rows as Y, since the row writers below index
  // every matrix with the same t.
  for (int i = 0; i < m; ++i)
    if (static_cast<Eigen::Index>(files.regressorNames[i].size()) != s.X[i].cols() || s.X[i].rows() != s.Y.rows())
      return false;
  const auto n = static_cast<size_t>(s.Y.rows());
  // The regressors are mostly the lags of the series.
  NumberTextMemo memo;
  WrittenLines yHead;
  yHead.integer(m);
  for (const std::string& name : files.seriesNames) yHead.text(name);
  const bool y = ReplaceWithRows(yPath, yHead, n, [&](WrittenLines& lines, size_t t) {
    for (int i = 0; i < m; ++i) lines.number(s.Y(static_cast<Eigen::Index>(t), i), memo);
  });
  WrittenLines xHead;
  for (int i = 0; i < m; ++i) xHead.integer(static_cast<int>(s.X[i].cols()));
  for (const auto& names : files.regressorNames)
    for (const std::string& name : names) xHead.text(name);
  return y && ReplaceWithRows(xPath, xHead, n, [&](WrittenLines& lines, size_t t) {
           for (int i = 0; i < m; ++i)
             for (Eigen::Index k = 0; k < s.X[i].cols(); ++k)
               lines.number(s.X[i](static_cast<Eigen::Index>(t), k), memo);
         });
}

ReadResult<VarSystemFiles> ReadVarSystemFiles(const std::filesystem::path& yPath, const std::filesystem::path& xPath) {
  const auto yLines = ReadLines(yPath);
  if (!yLines) return yLines.failure();
  const auto xLines = ReadLines(xPath);
  if (!xLines) return xLines.failure();
  VarSystemFiles f;
  VarLineCursor y(*yLines);
  int m = 0;
  if (!y.integer(m) || m < 1) return LayoutFailure(yPath);
  // Checked before the resize, so that a damaged count does not ask for memory; it also means that
  // the name reads below cannot fail.
  if (y.left() < static_cast<size_t>(m)) return ShortFailure(yPath);
  f.seriesNames.resize(m);
  for (std::string& name : f.seriesNames) (void)y.text(name);
  VarLineCursor x(*xLines);
  std::vector<int> counts(m);
  for (int& k : counts)
    if (!x.integer(k) || k < 0) return LayoutFailure(xPath);
  // Summed as size_t, so that large counts cannot overflow an int.
  size_t K = 0;
  for (const int k : counts) K += static_cast<size_t>(k);
  if (x.left() < K) return ShortFailure(xPath);
  f.regressorNames.resize(m);
  for (int i = 0; i < m; ++i) {
    f.regressorNames[i].resize(counts[i]);
    for (std::string& name : f.regressorNames[i]) (void)x.text(name);
  }
  // The observations: as many as YSURE.TMP holds whole, and XSURE.TMP must
  // hold the same number.
  size_t blanks = 0;
  while (blanks < y.left() && TrimBlanks((*yLines)[yLines->size() - 1 - blanks]).empty()) ++blanks;
  // Blank lines at the end are not values. With m = 2, seven lines left and the last one blank,
  // six values make n = 3.
  const size_t yRest = y.left() - blanks;
  if (yRest % static_cast<size_t>(m) != 0) return ShortFailure(yPath);
  const size_t n = yRest / static_cast<size_t>(m);
  if (K > 0 && x.left() < n * K) return ShortFailure(xPath);
  f.system.Y.resize(static_cast<Eigen::Index>(n), m);
  for (size_t t = 0; t < n; ++t)
    for (int i = 0; i < m; ++i)
      if (!y.number(f.system.Y(static_cast<Eigen::Index>(t), i))) return LayoutFailure(yPath);
  f.system.X.resize(m);
  for (int i = 0; i < m; ++i) f.system.X[i].resize(static_cast<Eigen::Index>(n), counts[i]);
  // The writer's nesting: observation, equation, regressor. Another order could put numbers in the
  // wrong cells without any failure.
  for (size_t t = 0; t < n; ++t)
    for (int i = 0; i < m; ++i)
      for (int k = 0; k < counts[i]; ++k)
        if (!x.number(f.system.X[i](static_cast<Eigen::Index>(t), k))) return LayoutFailure(xPath);
  if (!y.atEnd()) return LayoutFailure(yPath);
  // An X file with more observations than the Y file passes the length check above and fails here.
  if (!x.atEnd()) return LayoutFailure(xPath);
  return f;
}

bool WriteVarCoefficientFile(const std::filesystem::path& path, const Eigen::VectorXd& b) {
  WrittenLines lines;
  lines.integer(static_cast<int>(b.size()));
  for (const double v : b) lines.number(v);
  return ReplaceWithWrittenLines(path, lines);
}

ReadResult<Eigen::VectorXd> ReadVarCoefficientFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  VarLineCursor c(*lines);
  int K = 0;
  if (!c.integer(K) || K < 1) return LayoutFailure(path);
  if (c.left() < static_cast<size_t>(K)) return ShortFailure(path);
  Eigen::VectorXd b(K);
  for (int k = 0; k < K; ++k)
    if (!c.number(b(k))) return LayoutFailure(path);
  return b;
}

bool WriteVarFactorFile(const std::filesystem::path& path, const Eigen::MatrixXd& L) {
  if (L.rows() != L.cols() || L.rows() < 1) return false;
  WrittenLines lines;
  lines.integer(static_cast<int>(L.rows()));
  for (Eigen::Index i = 0; i < L.rows(); ++i)
    for (Eigen::Index j = 0; j < L.cols(); ++j) lines.number(L(i, j));
  return ReplaceWithWrittenLines(path, lines);
}

ReadResult<Eigen::MatrixXd> ReadVarFactorFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  VarLineCursor c(*lines);
  int m = 0;
  if (!c.integer(m) || m < 1) return LayoutFailure(path);
  // Multiplied as size_t: an m of 70000 gives 4900000000, more than a 32-bit int holds.
  if (c.left() < static_cast<size_t>(m) * static_cast<size_t>(m)) return ShortFailure(path);
  Eigen::MatrixXd L(m, m);
  // Row by row as written, although Eigen stores this matrix column by column: a plain copy into
  // its storage would transpose L.
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      if (!c.number(L(i, j))) return LayoutFailure(path);
  return L;
}

bool WriteVarPatternFile(const std::filesystem::path& path, const Eigen::MatrixXi& pattern) {
  if (pattern.rows() != pattern.cols() || pattern.rows() < 1) return false;
  WrittenLines lines;
  for (Eigen::Index i = 0; i < pattern.rows(); ++i)
    for (Eigen::Index j = 0; j < pattern.cols(); ++j) {
      // Nothing has been written yet, so a refused element leaves the existing file as it was.
      if (pattern(i, j) != 0 && pattern(i, j) != 1) return false;
      lines.integer(pattern(i, j));
    }
  return ReplaceWithWrittenLines(path, lines);
}

// m must be the size the pattern was written with: the file carries no count to compare it with,
// and lines after the first m * m are not looked at.
ReadResult<Eigen::MatrixXi> ReadVarPatternFile(const std::filesystem::path& path, int m) {
  if (m < 1) return ReadFailure::OfFile(path, "no pattern of that size");
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  VarLineCursor c(*lines);
  if (c.left() < static_cast<size_t>(m) * static_cast<size_t>(m)) return ShortFailure(path);
  Eigen::MatrixXi z(m, m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      if (!c.integer(z(i, j)) || (z(i, j) != 0 && z(i, j) != 1)) return LayoutFailure(path);
  return z;
}

Eigen::MatrixXi LowerTrianglePattern(int m) {
  Eigen::MatrixXi z = Eigen::MatrixXi::Zero(m, m);
  // Row i gets i + 1 ones, so m = 3 gives 1 + 2 + 3 = 6 free elements.
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) z(i, j) = 1;
  return z;
}

// elementLabels must follow the order of theta, and W must be P x P. With K = 4 and P = 3 the
// variance is 7 x 7, and the covariances between coefficients and elements stay zero.
WaldInputs WithFactorElements(const WaldInputs& coefficients, const std::vector<std::string>& elementLabels,
                              const Eigen::VectorXd& theta, const Eigen::MatrixXd& W) {
  const Eigen::Index K = coefficients.k();
  const Eigen::Index P = theta.size();
  WaldInputs w;
  w.n = coefficients.n;
  w.labels = coefficients.labels;
  w.labels.insert(w.labels.end(), elementLabels.begin(), elementLabels.end());
  w.estimates.resize(K + P);
  w.estimates << coefficients.estimates, theta;
  w.V = Eigen::MatrixXd::Zero(K + P, K + P);
  w.V.topLeftCorner(K, K) = coefficients.V;
  w.V.bottomRightCorner(P, P) = W;
  return w;
}

int FactorElementCount(const WaldInputs& wald) {
  int count = 0;
  // rfind with position 0 looks only at the beginning of the label, so an "L(" further on does not
  // count.
  for (const std::string& label : wald.labels)
    if (label.rfind("L(", 0) == 0) ++count;
  return count;
}

}  // namespace tav
