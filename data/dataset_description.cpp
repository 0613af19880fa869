#include "data/dataset_description.h"

#include <string>

#include "common/read_failure.h"
#include "data/dataset_merge.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/observation_label.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

std::string TrimmedView(std::string_view s) { return std::string(TrimBlanks(s)); }

// A header whose labels cannot be made is damaged: a time series without
// periods per year.
bool Labelled(const DataSetHeader& h) {
  if (h.n < 0 || h.k < 0) return false;
  return !(h.dataType >= 2 && h.dataType <= 4 && h.periodsPerYear <= 0);
}

// Only for a Labelled header, whose labels can be made.
std::string Label(const DataSetHeader& h, int t) {
  return Observation(t, h.dataType, h.firstYear, h.firstPeriod, h.periodsPerYear).label;
}

// "(=label)" when the label says more than the index does.
std::string LabelPart(const DataSetHeader& h, int t) {
  const std::string label = Label(h, t);
  return label == std::to_string(t) ? std::string() : "(=" + label + ")";
}

// The kind of data set as the refusals name it.
std::string KindText(const DataSetHeader& h, const char* tail) {
  switch (h.dataType <= 0 ? 0 : h.dataType) {
    case 0:
      return std::string("a cross-section") + tail;
    case 1:
      return std::string("an annual time series") + tail;
    case 2:
      return std::string("a quarterly time series") + tail;
    case 3:
      return std::string("a monthly time series") + tail;
    default:
      return "a time series with" + NumToText(h.periodsPerYear) + " observations per year" + tail;
  }
}

// The data-type line of the comparison's new column differs from the
// description's for two types (as the users know it).
std::string NewColumnTypeLine(const DataSetHeader& h) {
  if (h.dataType == 4) return "Data type:" + NumToText(h.periodsPerYear) + " observations per year";
  return DataTypeDescription(h);
}

DataSetColumn Column(const std::filesystem::path& values, const std::filesystem::path& names, bool newer,
                     DataSetHeader& header) {
  DataSetColumn c;
  const auto read = ReadDataSetHeader(values);
  header = read ? *read : DataSetHeader{};
  std::vector<std::string> varNames;
  if (header.k > 0)
    if (auto stored = ReadVariableNames(names, header.k)) varNames = std::move(*stored);
  c.caption = newer ? "Variables in new data file:" : "Variables in existing data file:";
  c.variables = "Number of variables =" + NumToText(header.k) + kCrLf;
  for (const auto& n : varNames) c.variables += TrimmedView(n) + kCrLf;
  c.countLine = "Number of observations:" + NumToText(header.n);
  if (header.dataType == 0) {
    c.typeLine = "Data type: Cross-Section";
    c.showRange = false;
  } else {
    c.typeLine = newer ? NewColumnTypeLine(header) : DataTypeDescription(header);
    // Both columns spell the month right; only the description keeps its old text.
    if (header.dataType == 3) c.typeLine = "Data type: Monthly time series";
    if (Labelled(header)) {
      c.firstLine = "First observation: " + Label(header, 1);
      c.lastLine = "Last Observation:  " + Label(header, header.n);
    }
  }
  c.codeCaption = "Missing value code:";
  c.codeText = TrimmedView(NumToText(header.missingCode));
  return c;
}

}  // namespace

std::string DataTypeDescription(const DataSetHeader& h, NumberWriter writeNumber) {
  switch (h.dataType) {
    case 0:
      return "Data type: Cross-Section";
    case 1:
      return "Data type: Annual time series";
    case 2:
      return "Data type: Quarterly time series";
    case 3:
      return "Data type: Montly time series";
    case 4:
      return "Data type: Time series with" + writeNumber(h.periodsPerYear) + " observations per year";
    default:
      return {};
  }
}

DataSetDescription DescribeDataSetText(const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath,
                                       NumberWriter writeNumber) {
  DataSetDescription d;
  std::string& text = d.text;
  // Which file failed and why, when its reader said.
  auto failed = [&](const std::filesystem::path& file, const std::string& why) -> DataSetDescription {
    d.failure = ReadFailure::OfFile(file, why);
    d.text += "Files TAVOLIN.DAT/INPUT1.RAN and/or TAVOLIN.DAT/INPUT2.RAN are missing or corrupt";
    d.text += why.empty() ? ". " : " (" + DescriptionFailureText(*d.failure) + "). ";
    d.text += kCrLf;
    d.text += "Quit TAVOLIN, remove all files in folder TAVOLIN.DAT, ";
    d.text += kCrLf;
    d.text += "and start TAVOLIN again.";
    d.text += kCrLf;
    return d;
  };

  DataSetHeader& h = d.header;
  const auto header = ReadDataSetHeader(valuesPath);
  if (!header) return failed(valuesPath, header.failure().cause);
  h = *header;
  text += DataTypeDescription(h, writeNumber) + " {usable observations} ";
  if (h.missingCode != 0) text += kCrLf + std::string("Missing value code:") + writeNumber(h.missingCode);
  text += kCrLf;
  if (!Labelled(h)) return failed(valuesPath, "the header's counts or periods per year are damaged");

  const auto read = ReadVariableNames(namesPath, h.k);
  if (!read) return failed(namesPath, read.failure().cause);
  const std::vector<std::string>& names = *read;
  const VariableRanges ranges = ScanVariableRanges(valuesPath, h.k, h.n, h.missingCode);
  if (ranges.failure) return failed(valuesPath, ranges.failure->cause);

  bool gaps = false;
  for (int j = 0; j < h.k; ++j) {
    const int first = ranges.firstValid[j], last = ranges.lastValid[j];
    // A variable without a single value has no range and so nothing in
    // between; the plain formula would count one missing value there.
    const int inBetween = first == 0 ? 0 : ranges.missingCount[j] - (h.n - last) - (first - 1);
    text += TrimmedView(names[j]) + "  " + "  {t =" + writeNumber(first);
    if (first > 0) text += LabelPart(h, first);
    text += " ->" + writeNumber(last);
    if (last > 0) text += LabelPart(h, last);
    if (inBetween >= 1) {
      text += " minus" + writeNumber(inBetween) + " missing values in between";
      gaps = true;
    }
    text += "}";
    text += kCrLf;
  }
  if (h.dataType > 0 && gaps) {
    text += kCrLf;
    text += "WARNING: For time series data missing values are only allowed at the begin and end of the data file. ";
  }
  text += kCrLf;
  text += kCrLf;
  text += "Comments on the input file: ";
  text += kCrLf;
  text += kCrLf;
  if (const auto comment = ReadCommentRecords(namesPath))
    text += *comment;
  else
    d.commentFailure = comment.failure();
  return d;
}

std::string DescriptionFailureText(const ReadFailure& failure) {
  return failure.cause.empty() ? std::string() : failure.path.filename().string() + ": " + failure.cause;
}

ReadResult<DataSetHeader> DescribeDataSet(const std::filesystem::path& valuesPath,
                                          const std::filesystem::path& namesPath, ui::Form& form) {
  ui::Control* box = form.find("Text1");
  if (box) box->setText("");
  form.setMousePointer(11);
  const DataSetDescription d = DescribeDataSetText(valuesPath, namesPath);
  form.setMousePointer(0);
  if (box) box->setText(d.text);
  if (d.failure) return *d.failure;
  if (d.commentFailure) return *d.commentFailure;
  return d.header;
}

DataSetComparison CompareDataSets(const std::filesystem::path& newValues, const std::filesystem::path& newNames,
                                  const std::filesystem::path& oldValues, const std::filesystem::path& oldNames) {
  DataSetComparison c;
  DataSetHeader hn, ho;
  c.newer = Column(newValues, newNames, true, hn);
  c.older = Column(oldValues, oldNames, false, ho);
  c.title = "Merging data files";
  const int typeNew = hn.dataType <= 0 ? 0 : hn.dataType, typeOld = ho.dataType <= 0 ? 0 : ho.dataType;
  const std::string d = "(new data file is " + KindText(hn, ", ") + "the old data file is " + KindText(ho, "), ");
  if (typeNew != typeOld) {
    c.mergeAllowed = false;
    c.message = "Since the data files are of different types" + d + " you cannot merge these files!";
  } else if (typeNew == 0 && hn.n == ho.n) {
    c.mergeAllowed = false;
    c.ask = true;
    c.message =
        "Merging cross-section data usually makes no sense! Do you nevertheless want the option of "
        "merging these files?";
  } else if (typeNew == 0) {
    c.mergeAllowed = false;
    c.message = "Both files contain cross-section data, but the new data file has" + NumToText(hn.n) +
                " observations, whereas the old data file has" + NumToText(ho.n) + " observations. " +
                "Therefore, you cannot merge these files!";
  } else if (hn.periodsPerYear != ho.periodsPerYear) {
    c.mergeAllowed = false;
    c.message = "Since the data files are of different frequencies" + d + " you cannot merge these files!";
  } else if (Labelled(hn) && Labelled(ho) && hn.n > 0 && ho.n > 0) {
    // The merge would refuse ranges that do not overlap; say so before the
    // user asks for it.
    const double newFirst = TimePosition(hn, 1), newLast = TimePosition(hn, hn.n);
    const double oldFirst = TimePosition(ho, 1), oldLast = TimePosition(ho, ho.n);
    std::string why;
    if (newFirst > oldLast)
      why = "(First observation of the new file has index " + Label(hn, 1) +
            ", the last observation of the old file has index " + Label(ho, ho.n) + "), ";
    else if (newLast < oldFirst)
      why = "(Last observation of the new file has index " + Label(hn, hn.n) +
            ", the first observation of the old file has index " + Label(ho, 1) + "), ";
    if (!why.empty()) {
      c.mergeAllowed = false;
      c.message = "Since the data files are non-overlapping " + why + " you cannot merge these files!";
    }
  }
  return c;
}

}  // namespace tav
