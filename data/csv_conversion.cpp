#include "data/csv_conversion.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "common/dataset_commit.h"
#include "common/session.h"
#include "common/values_file_writer.h"
#include "data/import_state.h"
#include "data/stored_names.h"
#include "files/session_file_names.h"
#include "forms/observation_label.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

std::string Count(int64_t v) { return Whole(static_cast<double>(v)); }

// Fields that may group thousands with what was read as a decimal mark.
std::string AmbiguousMarksWarning(const CsvAmbiguousMarks& a, char mark, const char* markWords, const char* why) {
  std::string grouped = a.text;
  std::erase(grouped, mark);
  double thousands = 0;
  CsvFieldValue(grouped, thousands);
  std::string text = "Warning: record " + Count(a.record) + ", field " + Count(a.field) + " holds \"" + a.text +
                     "\", which has been read as " + Whole(a.value) + ", with the " + markWords + " as decimal mark" +
                     why + "; if the " + markWords + " separates thousands, it stands for " + Whole(thousands) + ". ";
  if (a.count > 1) text += Count(a.count) + " fields of the file are written like it. ";
  text +=
      "Check them before you install the data set: a file saved without thousands separators leaves no "
      "doubt.";
  return text;
}

// What the user should know before the data set is installed: readings
// that may not be what the file means, and what was changed to store it.
std::vector<std::string> Warnings(const CsvCheck& check, const CsvData& data, const StoredNames& names,
                                  const DataSetHeader& header) {
  std::vector<std::string> w;
  if (const CsvAmbiguousMarks& a = data.ambiguousCommas; a.count > 0)
    w.push_back(AmbiguousMarksWarning(a, ',', "comma", ""));
  if (const CsvAmbiguousMarks& a = data.ambiguousDots; a.count > 0)
    w.push_back(AmbiguousMarksWarning(a, '.', "dot",
                                      a.zeroDecimals ? " (its column holds such numbers only, some with three zeros "
                                                       "after the dot, as in \"12.000\", as numbers whose thousands "
                                                       "are separated by dots look)"
                                                     : " (the file's other numbers have a decimal comma)"));
  if (check.commaFromShape)
    w.push_back(
        "Note: the fields of the file are separated by commas (outside double quotes), not by semi-colons as this "
        "desktop's number setting has it: the file has been read with the comma as separator, and a number in "
        "double quotes may have a decimal comma.");
  if (check.rowNames) {
    std::string named;
    for (size_t j = 0; j < names.names.size() && j < 3; ++j) named += (j > 0 ? ", " : "") + names.names[j];
    if (names.names.size() > 3) named += ", ...";
    // Two shapes of one writing: the row names' column without a field in
    // the names record, or with an empty one.
    w.push_back(std::string(check.rowNamesUnnamed
                                ? "Note: the first record gives the first field no name: the first field of each "
                                  "record"
                                : "Note: the records of the file hold one field more than the first record names: "
                                  "the first field of each") +
                " is a row name (" +
                (!check.rowNamesNumbered   ? "\"" + check.firstRowName + "\", ..."
                 : check.rowNamesFrom == 0 ? std::string("0, 1, 2, ...")
                                           : std::string("1, 2, 3, ...")) +
                "), as files written with row names begin each record, and is left out. The variables " + named +
                " are read from the fields after it. If the first field is a variable of its own, give it a name "
                "in the first record and import the file again.");
    // Trailing separators would give the same count: the reading taken is said.
    if (check.rowNamesBesideEmptyEnd && !names.names.empty())
      w.push_back(
          "Note: the first observation's record ends with an empty field, which is read as a missing value "
          "of " +
          names.names.back() +
          " (with it the record holds one field more than the names, as files written with row names and "
          "empty missing values end their records). If the records only end with a separator too many, "
          "remove it from each (in a text editor) and import the file again.");
  }
  if (check.unnamedFirst && !names.names.empty())
    w.push_back(
        "Note: the first record gives the first variable no name, and its values are no row names (the "
        "records' numbers, or words): it is read as a variable and called " +
        names.names[0] +
        " in the data set. Give it a name in the first record and import the file again; if it holds row "
        "names, delete the column and import the file again.");
  if (check.commentedNames)
    w.push_back(
        "Note: the first record begins with \"# \", as files whose names stand in a comment line do: it is "
        "no part of the first variable name, " +
        (names.names.empty() ? std::string() : names.names[0]) + ".");
  if (check.hashName)
    w.push_back("Note: the first variable name, " + (names.names.empty() ? std::string() : names.names[0]) +
                ", begins with \"# \", which is kept as a part of it. If the first record is a comment line that "
                "holds the names, remove the \"# \" from it and import the file again.");
  if (check.backslashQuotes)
    w.push_back(
        "Note: the file writes a double quote inside quotes after a backslash (\\\"), which has been read as "
        "a double quote.");
  if (check.widerRecords > 0) {
    const int64_t unnamed = data.cols() - check.namedVariables;
    w.push_back("Warning: record " + Count(check.firstWider) + " holds " + Count(check.widerFields) + " fields (" +
                check.widerText + "), but the first record names " +
                (check.namedVariables == 1 ? std::string("one variable") : Count(check.namedVariables) + " variables") +
                (check.widerRecords > 1 ? "; " + Count(check.widerRecords) + " records hold more fields than names"
                                        : std::string()) +
                ". The data set gets " + (unnamed == 1 ? std::string("a variable") : Count(unnamed) + " variables") +
                " without a name (\"?\"), missing in the observations that have no such field. If the file's "
                "first record lacks names, or its records hold a separator too many, click Cancel, mend the file "
                "and import it again.");
  }
  if (header.missingCode == 0.0 && data.emptyCells > 0)
    w.push_back(
        "Warning: the missing value code is 0, so " +
        (data.emptyCells == 1 ? std::string("the empty cell") : "the " + Count(data.emptyCells) + " empty cells") +
        " of the file will read as 0, and the data set has no missing values. To keep them missing, click "
        "Cancel and import the file again with another code.");
  for (std::string& warning : StoredNameWarnings(names)) w.push_back(std::move(warning));
  // A quote written twice in the file may stand at a name's end, where the
  // suite's lists of variables and the CSV copy strip quotes off.
  const auto quoteAtAnEnd = [](const std::string& name) { return StripQuotesCopy(name, 0) != TrimBlanks(name); };
  if (const auto at = std::ranges::find_if(names.names, quoteAtAnEnd); at != names.names.end())
    w.push_back("Note: the variable name " + *at +
                " begins or ends with a double quote, which the lists of variables and the data set's CSV copy "
                "leave out: they show it as " +
                StripQuotesCopy(*at, 0) + ".");
  if (check.emptyAmong > 0) {
    std::string note =
        check.emptyAmong == 1
            ? "Note: record " + Count(check.firstEmptyLine) + " of the file is empty: it is read as observation " +
                  Count(check.firstEmpty) + ", with every value missing."
            : "Note: " + Count(check.emptyAmong) + " records among the data are empty, the first of them record " +
                  Count(check.firstEmptyLine) +
                  " of the file: each is read as an observation with every value "
                  "missing (the first as observation " +
                  Count(check.firstEmpty) + ").";
    if (header.dataType > 0) {
      const ObservationLabelResult label =
          Observation(check.firstEmpty, header.dataType, header.firstYear, header.firstPeriod, header.periodsPerYear);
      if (!label.brokenHeader)
        note += std::string(" In the time series ") + (check.emptyAmong == 1 ? "it is" : "each is") +
                " a period of its own (observation " + Count(check.firstEmpty) + " is " + label.label +
                "), and the periods after it are dated so; if the file has no period there, delete the empty " +
                (check.emptyAmong == 1 ? "record" : "records") + " and import it again.";
    }
    w.push_back(std::move(note));
  }
  if (check.trailingEmpty > 0)
    w.push_back(check.trailingEmpty == 1 ? std::string("Note: the empty record at the end of the file is not read as "
                                                       "an observation.")
                                         : "Note: the " + Count(check.trailingEmpty) +
                                               " empty records at the end of the file are not read as "
                                               "observations.");
  return w;
}

void Compose(CsvConversion& c) {
  c.text.clear();
  for (const std::string& p : c.message) c.text += p + kCrLf;
  if (!c.message.empty() && !c.listing.empty()) c.text += kCrLf;
  c.text += c.listing;
}

CsvConversion Refused(CsvConversion c, CsvConversion::Outcome outcome, std::vector<std::string> message) {
  c.outcome = outcome;
  c.message = std::move(message);
  Compose(c);
  return c;
}

// The new pair, written beside the staged one, and then put in its place.
struct NewPair {
  fs::path values, names;
  explicit NewPair(const std::string& workFolder)
      : values(ui::JoinPath(workFolder, std::string(kValuesFileName) + kBeingWrittenSuffix)),
        names(ui::JoinPath(workFolder, std::string(kNamesFileName) + kBeingWrittenSuffix)) {}
  NewPair(const NewPair&) = delete;
  NewPair& operator=(const NewPair&) = delete;
  // Gone afterwards whatever happened.
  ~NewPair() {
    std::error_code ec;
    fs::remove(values, ec);
    fs::remove(names, ec);
  }
  // The values went to the file as they were read: it is completed, then
  // the names are written.
  bool Write(ValuesFileWriter& writer, const DataSetHeader& header, const std::vector<std::string>& variableNames,
             const std::string& comment, const CsvConversionHooks& hooks, std::string& error) const {
    if (!writer.Finish(header, &error)) return false;
    if (hooks.writing) hooks.writing(100);
    if (hooks.cancelled && hooks.cancelled()) return false;
    return WriteVariableNames(names, variableNames, comment, &error, WriteMode::Scratch);
  }
  // Through the pair commit: both staged files replaced, or neither.
  ReplaceOutcome Stage(const std::string& workFolder, std::string& error) const {
    return ReplaceFilesTogether(
        workFolder, {{values, kValuesFileName, SourceUse::Move}, {names, kNamesFileName, SourceUse::Move}}, &error);
  }
};

}  // namespace

std::string DataSetCommentFromText(std::string_view text) {
  constexpr size_t kMaxCharacters = 500;
  const std::string_view t = TrimBlanks(text);
  size_t characters = 0, end = 0;
  for (; end < t.size(); ++end) {
    // A byte 10xxxxxx continues the character before it.
    if ((static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxCharacters) break;
  }
  return std::string(t.substr(0, end));
}

void AppendMissingCodeLine(std::string& comment, double missingCode) {
  const std::string line = "The missing value code =" + NumToText(missingCode);
  comment = comment.empty() ? line : comment + kCrLf + line;
}

std::string CsvListing(const std::vector<std::string>& names, const Eigen::Ref<const Eigen::MatrixXd>& values,
                       const DataSetHeader& header) {
  return CsvListing(names, values.topRows(std::min<Eigen::Index>(values.rows(), 10)), values.rows(), header);
}

std::string CsvListing(const std::vector<std::string>& names, const Eigen::Ref<const Eigen::MatrixXd>& head,
                       Eigen::Index n, const DataSetHeader& header) {
  const auto k = head.cols();
  std::string text = "Number of variables = " + NumToText(static_cast<double>(k)) + kCrLf +
                     "Number of observations = " + NumToText(static_cast<double>(n)) + kCrLf + "Variable names:";
  for (const std::string& name : names) text += kCrLf + name;
  const auto m = n < 10 ? n : 10;
  text += std::string(kCrLf) + kCrLf + "First" + NumToText(static_cast<double>(m)) + " observations:";
  const bool labelled = header.dataType > 1 || (header.dataType == 1 && header.firstYear != 1);
  for (Eigen::Index t = 0; t < m; ++t) {
    text += kCrLf + std::string("Observation") + NumToText(static_cast<double>(t + 1));
    if (labelled) {
      const ObservationLabelResult label = Observation(static_cast<int>(t + 1), header.dataType, header.firstYear,
                                                       header.firstPeriod, header.periodsPerYear);
      if (label.brokenHeader) {
        ShowBrokenHeaderMessage();
        EndModule();
      }
      text += " = " + label.label;
    }
    text += kCrLf;
    for (Eigen::Index j = 0; j < k; ++j) text += WholeExact(head(t, j)) + " ";
  }
  return text;
}

CsvConversion ConvertCsvFile(const CsvImport& import, const std::string& workFolder, const CsvConversionHooks& hooks) {
  using Outcome = CsvConversion::Outcome;
  CsvConversion result;
  Eigen::Index rows = 0, cols = 0;
  try {
    // The values go to the new values file while the file is read.
    const NewPair pair(workFolder);
    std::optional<ValuesFileWriter> writer;
    CsvRowBlocks blocks;
    blocks.begin = [&](Eigen::Index maxRows) { writer.emplace(pair.values, maxRows); };
    blocks.rows = [&](Eigen::Index first, const Eigen::Ref<const Eigen::MatrixXd>& block) {
      writer->Rows(first, block);
    };
    CsvData data;
    const CsvProgress progress = [&hooks](int32_t record) {
      if (hooks.reading && record > 0) hooks.reading(record);
      return !(hooks.cancelled && hooks.cancelled());
    };
    result.check = ReadCsvFileInBlocks(import.csvPath, import.separator, import.missingCode, data, blocks, progress);
    const CsvCheck& check = result.check;
    switch (check.fault) {
      case CsvFault::None:
        break;
      case CsvFault::TooMany:
        return Refused(std::move(result), Outcome::TooMany,
                       {check.error, "However, you can take a subsample from this file. "});
      case CsvFault::NoMemory:
        return Refused(std::move(result), Outcome::NoMemory, {check.error + " Nothing has been converted."});
      case CsvFault::Cancelled:
        return Refused(std::move(result), Outcome::Cancelled,
                       {"The conversion has been cancelled: nothing has been converted."});
      default:
        result.offerSeparator = check.separatorSuspect;
        return Refused(std::move(result), Outcome::FileFault, {check.error});
    }
    rows = data.rows();
    cols = data.cols();
    result.header = import.header;
    result.header.n = static_cast<int16_t>(check.n);
    result.header.k = check.k;
    result.header.missingCode = import.missingCode;
    if (const std::string beyond = DatingBeyondLabels(result.header); !beyond.empty())
      return Refused(std::move(result), Outcome::FileFault, {beyond});

    const StoredNames names = MakeStoredNames(data.names);
    result.message = Warnings(check, data, names, result.header);
    if (hooks.step) hooks.step(" Writing results ......");
    result.listing = CsvListing(names.names, data.head(), data.rows(), result.header);
    if (hooks.step) hooks.step(" Writing to file .....");

    std::string error;
    const bool written = writer && pair.Write(*writer, result.header, names.names, import.comment, hooks, error);
    if (written && hooks.written) hooks.written(pair.values, pair.names);
    const bool cancelled = hooks.cancelled && hooks.cancelled();
    if (cancelled)
      return Refused(std::move(result), Outcome::Cancelled,
                     {"The conversion has been cancelled: nothing has been converted."});
    const ReplaceOutcome staged = written ? pair.Stage(workFolder, error) : ReplaceOutcome::Unchanged;
    if (staged != ReplaceOutcome::Replaced) {
      result.message.insert(
          result.message.begin(),
          staged == ReplaceOutcome::Pending
              ? PendingCommitMessage(workFolder, error, "converted data set")
              : "The new data set could not be written to the files INPUT1.RAN and INPUT2.RAN in folder " + workFolder +
                    (error.empty() ? "" : " (" + error + ")") +
                    ". Nothing has been converted: the files staged there before are as they were.");
      result.outcome = Outcome::WriteFailed;
      Compose(result);
      return result;
    }
  } catch (const std::bad_alloc&) {
    result.listing.clear();
    return Refused(std::move(result), Outcome::NoMemory,
                   {"There is not enough memory for " + Count(rows) + " x " + Count(cols) +
                    " values: nothing has been converted."});
  }
  result.outcome = Outcome::Written;
  result.listing += std::string(kCrLf) + kCrLf +
                    "The input file has been copied to the random access files INPUT1.RAN" + kCrLf +
                    "and INPUT2.RAN, and to a CSV file, INPUT.CSV, " + kCrLf + "in folder " + workFolder + "." + kCrLf;
  Compose(result);
  return result;
}

}  // namespace tav
