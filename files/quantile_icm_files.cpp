/*
 * Writes and reads the five work files of a test. Each writer flattens its values into lines and
 * replaces the file in one call. Four of the readers walk the lines with a WorkFileLines, whose
 * position only moves forward, so their calls must follow the order in which the writer put the
 * lines. The bounds reader takes the lines directly, since each of them holds two numbers.
 */
#include "files/quantile_icm_files.h"

#include <optional>

#include "files/handover_lines.h"

namespace tav {
namespace {

// Walks the lines of one work file, with the failure of the first line that
// is not what the layout expects.
class WorkFileLines {
 public:
  WorkFileLines(std::filesystem::path path, std::vector<std::string> lines)
      : path_(std::move(path)), lines_(std::move(lines)) {}
  bool AtEnd() const { return at_ >= lines_.size(); }
  size_t Left() const { return lines_.size() - at_; }
  // Fails only at the end of the file; what the line holds is not judged.
  std::optional<std::string> Text() {
    if (AtEnd()) return Fail("the file ends early"), std::nullopt;
    return TextOfLine(lines_[at_++]);
  }
  std::optional<double> Number() {
    if (AtEnd()) return Fail("the file ends early"), std::nullopt;
    std::string why;
    const std::optional<double> v = FiniteNumberOfLine(lines_[at_], why);
    ++at_;
    if (!v) Fail("line " + std::to_string(at_) + " " + why);
    return v;
  }
  // The readers pass 1 for the dimensions K and J, which also serve as sizes and divisors, and 0
  // for the estimations and the weight index, where 0 is a proper value.
  std::optional<int> Count(int least) {
    if (AtEnd()) return Fail("the file ends early"), std::nullopt;
    const std::optional<int> v = IntegerOfLine(lines_[at_++]);
    if (!v || *v < least)
      return Fail("line " + std::to_string(at_) + " is no count of " + std::to_string(least) + " or more"),
             std::nullopt;
    return v;
  }
  void Fail(const std::string& why) {
    // The first failure stays, so a later one cannot hide the cause.
    if (!failure_) failure_ = ReadFailure::OfFile(path_, why);
  }
  // To be called only after a Fail, as the optional is dereferenced unchecked. Text, Number, Count
  // and WorkFileBlocks each record a failure before they return nothing, which is when the readers
  // call this.
  const ReadFailure& failure() const { return *failure_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
  size_t at_ = 0;
  std::optional<ReadFailure> failure_;
};

// The observation blocks of `width` numbers that fill the rest of the file.
std::optional<Eigen::MatrixXd> WorkFileBlocks(WorkFileLines& in, int width) {
  // Checked before the division below, which would drop an incomplete last observation unseen.
  // With width 3, 7 lines left fail and 6 give 2 rows; none left gives 0 rows and no failure.
  if (in.Left() % static_cast<size_t>(width) != 0) {
    in.Fail("the values do not fill whole observations");
    return std::nullopt;
  }
  Eigen::MatrixXd values(static_cast<Eigen::Index>(in.Left()) / width, width);
  for (Eigen::Index t = 0; t < values.rows(); ++t)
    for (int i = 0; i < width; ++i) {
      const std::optional<double> v = in.Number();
      if (!v) return std::nullopt;
      values(t, i) = *v;
    }
  return values;
}

// Refuses an empty file, so a reader starts with at least one line.
ReadResult<WorkFileLines> OpenWorkFile(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  return WorkFileLines(path, std::move(*lines));
}

}  // namespace

bool WriteQuantileIcmData(const std::filesystem::path& path, const QuantileIcmData& data) {
  // K is taken from xNames, but the blocks below get their width from X, so the two must agree for
  // the reader to split the values rightly.
  std::vector<std::string> lines{WrittenInteger(static_cast<int>(data.xNames.size())), WrittenText(data.yName)};
  for (const std::string& name : data.xNames) lines.push_back(WrittenText(name));
  for (Eigen::Index t = 0; t < data.y.size(); ++t) {
    lines.push_back(WrittenNumber(data.y(t)));
    for (Eigen::Index i = 0; i < data.X.cols(); ++i) lines.push_back(WrittenNumber(data.X(t, i)));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<QuantileIcmData> ReadQuantileIcmData(const std::filesystem::path& path) {
  auto opened = OpenWorkFile(path);
  if (!opened) return opened.failure();
  WorkFileLines& in = *opened;
  QuantileIcmData data;
  const std::optional<int> K = in.Count(1);
  if (!K) return in.failure();
  for (int i = 0; i <= *K; ++i) {
    const std::optional<std::string> name = in.Text();
    if (!name) return in.failure();
    if (i == 0)
      data.yName = *name;
    else
      data.xNames.push_back(*name);
  }
  const std::optional<Eigen::MatrixXd> blocks = WorkFileBlocks(in, *K + 1);
  if (!blocks) return in.failure();
  data.y = blocks->col(0);
  data.X = blocks->rightCols(*K);
  return data;
}

bool WriteQuantileIcmInstruments(const std::filesystem::path& path, const QuantileIcmInstruments& z) {
  std::vector<std::string> lines{WrittenInteger(static_cast<int>(z.labels.size()))};
  for (const std::string& label : z.labels) lines.push_back(WrittenText(label));
  // Row by row, the order in which WorkFileBlocks fills its matrix; exchanging the loops would mix
  // up the values with no failure on reading.
  for (Eigen::Index t = 0; t < z.v.rows(); ++t)
    for (Eigen::Index i = 0; i < z.v.cols(); ++i) lines.push_back(WrittenNumber(z.v(t, i)));
  return ReplaceWithLines(path, lines);
}

ReadResult<QuantileIcmInstruments> ReadQuantileIcmInstruments(const std::filesystem::path& path) {
  auto opened = OpenWorkFile(path);
  if (!opened) return opened.failure();
  WorkFileLines& in = *opened;
  QuantileIcmInstruments z;
  const std::optional<int> J = in.Count(1);
  if (!J) return in.failure();
  for (int i = 0; i < *J; ++i) {
    const std::optional<std::string> label = in.Text();
    if (!label) return in.failure();
    z.labels.push_back(*label);
  }
  // No y stands in these blocks, so the width is J and not J + 1.
  const std::optional<Eigen::MatrixXd> blocks = WorkFileBlocks(in, *J);
  if (!blocks) return in.failure();
  z.v = *blocks;
  return z;
}

bool WriteQuantileIcmParameters(const std::filesystem::path& path, const Eigen::VectorXd& b) {
  std::vector<std::string> lines{WrittenInteger(static_cast<int>(b.size()))};
  for (double v : b) lines.push_back(WrittenNumber(v));
  return ReplaceWithLines(path, lines);
}

ReadResult<Eigen::VectorXd> ReadQuantileIcmParameters(const std::filesystem::path& path) {
  auto opened = OpenWorkFile(path);
  if (!opened) return opened.failure();
  WorkFileLines& in = *opened;
  const std::optional<int> K = in.Count(1);
  if (!K) return in.failure();
  Eigen::VectorXd b(*K);
  for (int i = 0; i < *K; ++i) {
    const std::optional<double> v = in.Number();
    if (!v) return in.failure();
    b(i) = *v;
  }
  // The failure is made here because the walk has recorded none that in.failure() could return.
  if (!in.AtEnd()) return ReadFailure::OfFile(path, "lines are left over after the parameters");
  return b;
}

bool WriteQuantileIcmOptions(const std::filesystem::path& path, const QuantileIcmOptions& o) {
  return ReplaceWithLines(path, {WrittenInteger(o.estimations), WrittenNumber(o.seed), WrittenNumber(o.c),
                                 WrittenNumber(o.p), WrittenNumber(o.m), WrittenInteger(o.weight)});
}

ReadResult<QuantileIcmOptions> ReadQuantileIcmOptions(const std::filesystem::path& path) {
  auto opened = OpenWorkFile(path);
  if (!opened) return opened.failure();
  WorkFileLines& in = *opened;
  QuantileIcmOptions o;
  const std::optional<int> count = in.Count(0);
  if (!count) return in.failure();
  o.estimations = *count;
  // The pointers follow the order in which WriteQuantileIcmOptions writes the lines; exchanging
  // two would load one option into another unnoticed.
  for (double* v : {&o.seed, &o.c, &o.p, &o.m}) {
    const std::optional<double> x = in.Number();
    if (!x) return in.failure();
    *v = *x;
  }
  const std::optional<int> weight = in.Count(0);
  if (!weight || *weight > 1) return ReadFailure::OfFile(path, "line 6 is no weight index 0 or 1");
  o.weight = *weight;
  return o;
}

bool WriteQuantileIcmBounds(const std::filesystem::path& path, const QuantileIcmBounds& bounds) {
  std::vector<std::string> lines;
  for (Eigen::Index i = 0; i < bounds.lower.size(); ++i)
    lines.push_back(WrittenNumber(bounds.lower(i)) + "," + WrittenNumber(bounds.upper(i)));
  return ReplaceWithLines(path, lines);
}

ReadResult<QuantileIcmBounds> ReadQuantileIcmBounds(const std::filesystem::path& path) {
  auto opened = OpenWorkFile(path);
  if (!opened) return opened.failure();
  const std::vector<std::string>& lines = opened->lines();
  QuantileIcmBounds bounds;
  // The file holds no count: each line is one parameter's pair, so a blank line is a failure as
  // well.
  bounds.lower.resize(static_cast<Eigen::Index>(lines.size()));
  bounds.upper.resize(bounds.lower.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t comma = lines[i].find(',');
    // The pair is read into plain numbers: an optional made on either side
    // of a choice looks possibly unset to the optimiser at -Os.
    double lower = 0, upper = 0;
    bool pair = false;
    if (comma != std::string::npos) {
      const std::string_view line(lines[i]);
      if (const auto l = NumberOfLine(line.substr(0, comma)))
        if (const auto u = NumberOfLine(line.substr(comma + 1))) {
          lower = *l;
          upper = *u;
          pair = true;
        }
    }
    // Equal bounds pass: "2,2" is taken, while "3,2" fails.
    if (!pair || lower > upper)
      return ReadFailure::OfFile(path, "line " + std::to_string(i + 1) + " is no pair of bounds lower,upper");
    bounds.lower(static_cast<Eigen::Index>(i)) = lower;
    bounds.upper(static_cast<Eigen::Index>(i)) = upper;
  }
  return bounds;
}

}  // namespace tav
