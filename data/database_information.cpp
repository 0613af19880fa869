#include "data/database_information.h"

#include "text/core/numtext.h"
#include "text/core/observation_label.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

std::string TypeLine(const DataSetHeader& h) {
  switch (h.dataType) {
    case 0:
      return "Cross-section data ";
    case 1:
      return "Data type: Annual time series. ";
    case 2:
      return "Data type: Quarterly time series. ";
    case 3:
      return "Data type: Monthly time series. ";
    default:
      return "Data type:" + NumToText(h.periodsPerYear) + "-annual time series. ";
  }
}

std::string CountLine(const DataSetHeader& h) {
  // The time series' line keeps a blank before the number's own.
  return (h.dataType == 0 ? "Number of observations:" : "Number of observations: ") + NumToText(h.n);
}

}  // namespace

AvailableRange FindAvailableRange(const std::vector<double>& values, double missingCode) {
  AvailableRange r;
  int missing = 0;
  const int n = static_cast<int>(values.size());
  for (int t = 1; t <= n; ++t) {
    if (values[static_cast<std::size_t>(t - 1)] != missingCode) {
      if (r.first == 0) r.first = t;
      r.last = t;
    } else {
      ++missing;
    }
  }
  r.gaps = r.first == 0 ? 0 : missing - (r.first - 1) - (n - r.last);
  return r;
}

std::string DataSetHeaderText(const DataSetHeader& h) {
  std::string s = TypeLine(h) + kCrLf + CountLine(h);
  if (h.dataType >= 1) s += std::string(kCrLf) + "First year:" + NumToText(h.firstYear);
  const char* periodWord = h.dataType == 2 ? "First quarter:" : h.dataType == 3 ? "First month:" : "First period:";
  if (h.dataType >= 2) s += std::string(kCrLf) + periodWord + NumToText(h.firstPeriod);
  s += kCrLf;
  s += h.missingCode != 0 ? "Missing value code:" + NumToText(h.missingCode) : std::string("Missing values: none");
  return s;
}

std::vector<std::string> StoredObservationLabels(const DataSetHeader& h) {
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(std::max<int>(h.n, 0)));
  for (int t = 1; t <= h.n; ++t)
    labels.push_back(Observation(t, h.dataType, h.firstYear, h.firstPeriod, h.periodsPerYear).label);
  return labels;
}

std::string VariableInformation(const DataSetHeader& h, const std::vector<double>& values,
                                const std::vector<std::string>& labels) {
  auto label = [&labels](int t) { return t >= 1 && t <= static_cast<int>(labels.size()) ? labels[t - 1] : ""; };
  std::string s = TypeLine(h) + kCrLf + CountLine(h) + kCrLf;
  if (h.dataType != 0) {
    const std::string word = h.missingCode != 0 ? "entry" : "observation";
    s += "First " + word + ":" + label(1) + kCrLf;
    s += "Last " + word + ": " + label(h.n) + kCrLf;
  }
  if (h.missingCode == 0) return s + "Missing values: none";
  s += "Missing value code:" + NumToText(h.missingCode) + kCrLf;
  const AvailableRange r = FindAvailableRange(values, h.missingCode);
  if (r.first == 0) return s + "No observation is available" + kCrLf;
  s += "First available observation: " + label(r.first) + kCrLf;
  s += "Last available observation: " + label(r.last) + kCrLf;
  if (r.gaps > 0) s += "minus" + NumToText(r.gaps) + " missing observations in between" + kCrLf;
  return s;
}

std::string StoredInformation(const std::string& information, const std::string& comment) {
  std::string s;
  std::string_view rest(information);
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    s += std::string(TrimBlanks(rest.substr(0, end))) + kCrLf;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return s + std::string(TrimBlanks(comment));
}

StoredVariable MakeStoredVariable(const DataSetHeader& h, const std::string& name, const std::string& information,
                                  const std::vector<double>& values) {
  StoredVariable v;
  v.record.dataType = h.dataType;
  v.record.name = std::string(TrimBlanks(name));
  v.record.information = information;
  v.record.firstYear = h.firstYear;
  v.record.firstPeriod = h.firstPeriod;
  v.record.periodsPerYear = h.periodsPerYear;
  v.record.missingCode = h.missingCode;
  const auto labels = StoredObservationLabels(h);
  for (std::size_t t = 0; t < values.size(); ++t)
    v.observations.push_back({t < labels.size() ? labels[t] : std::string(), values[t]});
  return v;
}

}  // namespace tav
