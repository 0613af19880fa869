#include "common/variable_file.h"

#include "common/handover_lines.h"

namespace tav {

bool WriteVariableFile(const std::filesystem::path& path, const SeriesSet& series) {
  const Eigen::Index m = series.values.cols(), n = series.values.rows();
  if (static_cast<Eigen::Index>(series.names.size()) != m) return false;
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(1 + m + n * m));
  lines.push_back(WrittenInteger(static_cast<int>(m)));
  for (const std::string& name : series.names) lines.push_back(WrittenText(name));
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index k = 0; k < m; ++k) lines.push_back(WrittenNumber(series.values(t, k)));
  return ReplaceWithLines(path, lines);
}

std::optional<SeriesSet> ReadVariableFile(const std::filesystem::path& path, int observations) {
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  const std::optional<int> m = IntegerOfLine((*lines)[0]);
  if (!m || *m < 0 || static_cast<size_t>(*m) + 1 > lines->size()) return std::nullopt;
  const size_t valueCount = lines->size() - 1 - static_cast<size_t>(*m);
  if (*m == 0 ? valueCount != 0 : valueCount % static_cast<size_t>(*m) != 0) return std::nullopt;
  SeriesSet s;
  for (int k = 1; k <= *m; ++k) s.names.push_back(TextOfLine((*lines)[static_cast<size_t>(k)]));
  const Eigen::Index n = *m == 0 ? 0 : static_cast<Eigen::Index>(valueCount / static_cast<size_t>(*m));
  if (observations >= 0 && *m > 0 && n != observations) return std::nullopt;
  s.values.resize(n, *m);
  size_t at = 1 + static_cast<size_t>(*m);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index k = 0; k < *m; ++k) {
      const std::optional<double> v = NumberOfLine((*lines)[at++]);
      if (!v) return std::nullopt;
      s.values(t, k) = *v;
    }
  return s;
}

std::optional<SeriesSet> JoinSeries(const SeriesSet& first, const SeriesSet& second) {
  const Eigen::Index n = first.values.cols() > 0 ? first.values.rows() : second.values.rows();
  if ((first.values.cols() > 0 && first.values.rows() != n) || (second.values.cols() > 0 && second.values.rows() != n))
    return std::nullopt;
  SeriesSet s;
  s.names = first.names;
  s.names.insert(s.names.end(), second.names.begin(), second.names.end());
  s.values.resize(n, first.values.cols() + second.values.cols());
  if (first.values.cols() > 0) s.values.leftCols(first.values.cols()) = first.values;
  if (second.values.cols() > 0) s.values.rightCols(second.values.cols()) = second.values;
  return s;
}

}  // namespace tav
