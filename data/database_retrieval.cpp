#include "data/database_retrieval.h"

#include <charconv>

#include "text/core/numtext.h"
#include "text/core/observation_label.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

// Blanks and double quotes around a stored name are no part of it.
std::string StrippedName(const std::string& name) {
  const auto first = name.find_first_not_of(" \"");
  if (first == std::string::npos) return {};
  const auto last = name.find_last_not_of(" \"");
  return name.substr(first, last - first + 1);
}

bool ParseInt(std::string_view text, long& out) {
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

std::string LabelVariableName(int dataType) {
  switch (dataType) {
    case 0:
      return "Observation index";
    case 1:
      return "Year";
    case 2:
      return "Quarter";
    case 3:
      return "Month";
    default:
      return "Period";
  }
}

std::string NextObservationLabel(const std::string& label, int dataType, int periodsPerYear) {
  const std::string t = Trimmed(label);
  if (dataType <= 1) {
    long number = 0;
    if (!ParseInt(t, number)) return {};
    return std::to_string(number + 1);
  }
  const auto dot = t.find('.');
  long year = 0, period = 0;
  if (dot == std::string::npos || !ParseInt(std::string_view(t).substr(0, dot), year) ||
      !ParseInt(std::string_view(t).substr(dot + 1), period) || periodsPerYear < 1)
    return {};
  if (year < -32768 || year > 32767 || period < 1 || period > periodsPerYear) return {};
  return Observation(2, dataType, static_cast<int>(year), static_cast<int>(period), periodsPerYear).label;
}

RetrievedDataSet AlignVariables(const std::vector<StoredVariable>& vars) {
  RetrievedDataSet out;
  const std::size_t m = vars.size();
  if (m == 0) return out;

  std::string earliestFirst, latestLast;
  std::size_t g = 0;
  int smallestPpy = 0, largestPpy = 0;
  out.names.push_back(LabelVariableName(vars[0].record.dataType));
  for (std::size_t i = 0; i < m; ++i) {
    const auto& v = vars[i];
    const int ppy = v.record.periodsPerYear;
    if (i == 0 || ppy < smallestPpy) smallestPpy = ppy;
    if (i == 0 || ppy > largestPpy) largestPpy = ppy;
    out.names.push_back(StrippedName(v.record.name));
    if (v.observations.empty()) continue;
    const std::string first = Trimmed(v.observations.front().label);
    const std::string last = Trimmed(v.observations.back().label);
    if (earliestFirst.empty() || LabelNumber(first) < LabelNumber(earliestFirst)) {
      earliestFirst = first;
      g = i;
    }
    if (latestLast.empty() || LabelNumber(last) > LabelNumber(latestLast)) latestLast = last;
  }
  if (smallestPpy < largestPpy) {
    out.status = RetrievedDataSet::Status::DifferentFrequencies;
    return out;
  }
  const int dataType = vars[0].record.dataType;

  std::vector<std::size_t> next(m, 0);
  std::vector<double> rows;  // row-major: label number, then m values
  std::string w = earliestFirst;
  const double end = LabelNumber(latestLast);
  out.status = RetrievedDataSet::Status::Built;
  while (!w.empty() && LabelNumber(w) <= end) {
    if (out.rowLabels.size() == static_cast<std::size_t>(kMaxStoredObservations)) {
      out.status = RetrievedDataSet::Status::TooManyRows;
      break;
    }
    const double wNumber = LabelNumber(w);
    std::string candidate;
    for (std::size_t i = 0; i < m; ++i) {
      const auto& obs = vars[i].observations;
      if (next[i] + 1 < obs.size() && LabelNumber(obs[next[i]].label) == wNumber)
        candidate = Trimmed(obs[next[i] + 1].label);
    }
    out.rowLabels.push_back(w);
    rows.push_back(wNumber);
    for (std::size_t i = 0; i < m; ++i) {
      const auto& v = vars[i];
      if (next[i] < v.observations.size() && LabelNumber(v.observations[next[i]].label) <= wNumber) {
        const double value = v.observations[next[i]].value;
        const bool missing = v.record.missingCode != 0 && value == v.record.missingCode;
        rows.push_back(missing ? kRetrievedMissingCode : value);
        ++next[i];
      } else {
        rows.push_back(kRetrievedMissingCode);
      }
    }
    if (!(end > wNumber)) break;
    // No chosen variable holds both this label and the next when their
    // spans leave a gap or only touch: the dating gives the next label.
    if (candidate.empty() || !(LabelNumber(candidate) > wNumber))
      candidate = NextObservationLabel(w, dataType, largestPpy);
    if (candidate.empty() || !(LabelNumber(candidate) > wNumber)) break;
    w = candidate;
  }

  const auto n = static_cast<Eigen::Index>(out.rowLabels.size());
  const auto k = static_cast<Eigen::Index>(m + 1);
  out.values.resize(n, k);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index j = 0; j < k; ++j) out.values(t, j) = rows[static_cast<std::size_t>(t * k + j)];

  DataSetHeader& h = out.header;
  h.dataType = static_cast<int16_t>(dataType);
  h.firstYear = vars[g].record.firstYear;
  h.firstPeriod = vars[g].record.firstPeriod;
  h.periodsPerYear = static_cast<int16_t>(largestPpy);
  h.n = static_cast<int16_t>(n);
  h.k = static_cast<int16_t>(k);
  h.missingCode = kRetrievedMissingCode;
  return out;
}

}  // namespace tav
