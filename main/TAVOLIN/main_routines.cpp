#include "main/TAVOLIN/main_routines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/dataset_commit.h"
#include "common/folders.h"
#include "common/session_header.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "files/update_lists.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

int CountMatches(const std::string& folder, const std::string& name) {
  return static_cast<int>(ui::MatchFiles(folder, name).size());
}

}  // namespace

int16_t NonEmptyFileExists(const std::string& path, bool removeEmpty) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (in && in.peek() != std::ifstream::traits_type::eof()) return 1;
  if (removeEmpty && in && fs::file_size(path, ec) == 0 && !ec) fs::remove(path, ec);
  return 0;
}

std::string StripOuterQuotes(const std::string& text, int flag) {
  std::string s(TrimBlanks(text));
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  return flag == 1 ? "\"" + s + "\"" : s;
}

std::string ReleaseDateText(int month, int day, int year) {
  static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
  std::string text = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
  if (day > 0) text += " " + std::to_string(day) + ",";
  return text + " " + std::to_string(year);
}

ReleaseDate ReadCompileDate(const std::string& mainFolder) {
  ReleaseDate d;
  const std::string path = InFolder(mainFolder, "COMPDATE.TXT");
  if (NonEmptyFileExists(path) != 1) return d;
  d.found = true;
  const auto items = ReadListItems(path);
  int* fields[] = {&d.year, &d.month, &d.day};
  for (size_t i = 0; i < 3 && i < items.size(); ++i) {
    const std::string t(TrimBlanks(items[i]));
    if (IsIntegerText(t) != 1 || t.size() > 6) break;
    *fields[i] = std::stoi(t);
  }
  return d;
}

InstallationCheck CheckInstallationFiles(const std::string& mainFolder) {
  InstallationCheck c;
  std::string names;
  const std::string list = InFolder(mainFolder, "TLXCURRENT.TXT");
  if (NonEmptyFileExists(list) == 1) {
    c.listPresent = true;
    std::string text;
    ReadRegularFile(list, text, kSessionFileLimit);
    // The check wants only the names it can read: a record that cannot be
    // read is passed over.
    const auto files = ReadSuiteUpdateList(text, true);
    int listed = 0, found = 0;
    for (const ListedFile& f : files.value_or(std::vector<ListedFile>{})) {
      ++listed;
      if (CountMatches(mainFolder, f.name) == 1) {
        ++found;
      } else {
        c.missing.push_back(f.name);
      }
    }
    c.complete = found == listed;
  } else {
    c.missing.push_back("TLXCURRENT.TXT");
    c.updaterPresent = CountMatches(mainFolder, "SUITEPATCH") == 1;
    if (!c.updaterPresent) c.missing.push_back("SUITEPATCH");
  }
  if (c.complete) return c;
  for (size_t i = 0; i < c.missing.size(); ++i) names += (i ? ", " : "") + c.missing[i];
  c.report = "The following Tavolin files are missing or corrupt: \r\n" + names + "\r\n";
  return c;
}

bool WriteTest(const std::string& path) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "Test\r\n";
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  return fs::remove(path, ec);
}

DataFolderState ScanDataFolder(const std::string& startFolder) {
  DataFolderState s;
  s.dataFolderPath = InFolder(startFolder, kDataFolder);
  std::error_code ec;
  if (!fs::is_directory(s.dataFolderPath, ec)) return s;
  s.folderExists = true;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(s.dataFolderPath, ec)) {
    const std::string name = UpperCase(e.path().filename().string());
    if (e.is_regular_file(ec)) {
      names.push_back(name);
    } else if ((name == "INPUT1.RAN" || name == "INPUT2.RAN") && s.unusable.empty()) {
      s.unusable = name + (e.is_directory(ec) ? " is a folder, not a file" : " is not a regular file");
    }
  }
  // A data folder holding fewer than two files counts as absent.
  if (names.size() < 2) return s;
  bool values = false, labels = false;
  for (const auto& n : names) {
    values = values || n == "INPUT1.RAN";
    labels = labels || n == "INPUT2.RAN";
    s.outputPresent = s.outputPresent || n == kOutputTextFile;
    s.picturePresent = s.picturePresent || n.find(".BMP") != std::string::npos;
  }
  s.dataSetPresent = values && labels;
  s.folderFound = s.dataSetPresent;
  return s;
}

std::vector<std::string> RestoreDatabaseFiles(const std::string& mainFolder) {
  if (CountMatches(mainFolder, "TAVOLIN.DB1") + CountMatches(mainFolder, "TAVOLIN.DB2") == 2) return {};
  // Both files come back from the back-up, together, even when one of the
  // two was there: a restored file beside one that is not its partner would
  // be a database of mixed records.
  const std::string backup1 = InFolder(mainFolder, "TLDBBAK.DB1");
  const std::string backup2 = InFolder(mainFolder, "TLDBBAK.DB2");
  std::error_code ec;
  if (!fs::is_regular_file(backup1, ec) || !fs::is_regular_file(backup2, ec))
    return {};  // no whole back-up either: the start-up goes on without it
  if (ReplaceFilesTogether(mainFolder, {{backup1, "TAVOLIN.DB1"}, {backup2, "TAVOLIN.DB2"}}) !=
      ReplaceOutcome::Replaced)
    return {};
  return {"TAVOLIN.DB1", "TAVOLIN.DB2"};
}

void CleanWorkFolder(const std::string& workFolder) {
  // The wildcard passes over hidden files: the new files of a write that a
  // program did not live to finish are taken away at every program's start
  // (RemoveLeftoverWrites). The start-up folder's copy is spared: the start
  // enters that folder next and makes the copy again from STARTDIR, leaving
  // one that holds STARTDIR's bytes as it is (on a slow mount its removal
  // and copy are some dozen round trips).
  for (const std::string& name : ui::MatchFiles(workFolder, kHandOverFilePattern))
    if (UpperFileName(name) != kStartDirCopyFile) ui::RemovePath(ui::JoinPath(workFolder, name));
}

void RemoveSessionFiles(const std::string& mainFolder, const std::string& workFolder, const std::string& dataFolderPath,
                        bool keepLevels) {
  std::error_code ec;
  // The text of a session that could not be appended goes to the output
  // text now if it can; otherwise it stays kept (it is no session file).
  if (!dataFolderPath.empty()) {
    const fs::path outputText = InFolder(dataFolderPath, kOutputTextFile);
    if (HasKeptOutput(outputText)) (void)AppendToOutputFile(outputText, {});
  }
  if (KeepTempMarkerExists(mainFolder) != 1) {
    if (!dataFolderPath.empty() && fs::is_directory(dataFolderPath, ec))
      ui::DeleteMatching(dataFolderPath, kHandOverFilePattern);
    ui::DeleteMatching(workFolder, kHandOverFilePattern);
    if (!keepLevels) fs::remove(InFolder(workFolder, kGlobalVarFile), ec);
  }
  fs::remove(InFolder(workFolder, kReloadMarkerFile), ec);
  fs::remove(InFolder(workFolder, kActiveModuleFile), ec);
}

std::string StartFolderForDisplay(const std::string& startFolder) {
  std::string s = startFolder;
  if (s.size() > 1 && s.back() == '/' && std::count(s.begin(), s.end(), '/') >= 2) s.pop_back();
  return s;
}

std::string NumberSettingText(bool comma) {
  const std::string crlf = "\r\n";
  const std::string first = comma ? "Your system's number format uses a comma (,) as decimal delimiter. "
                                  : "Your system's number format uses a dot (.) as decimal delimiter. ";
  const std::string sep = comma ? ";" : ",";
  const std::string sepName = comma ? "semi-colon" : "comma";
  const std::string mark = comma ? "," : ".";
  const std::string markName = comma ? "comma" : "dot";
  const std::string q = "\"";
  return first + crlf + crlf +
         "Consequently, if you import a CSV file in Tavolin, it should have the following format: " + crlf + crlf + q +
         "Variable name 1" + q + sep + q + "Variable name 2" + q + sep + q + "......." + q + sep + q +
         "Variable name k" + q + crlf + "x(1,1)" + sep + "x(1,2),...." + sep + "x(1,k)" + crlf +
         "........................." + crlf + "x(n,1)" + sep + "x(n,2),...." + sep + "x(n,k)" + crlf + crlf +
         "where multiple entries in each record MUST be separated by a " + sepName + " (" + sep +
         "). Moreover, non-integer data entries x(i,j) MUST have a " + markName + " (" + mark +
         ") as decimal delimiter. For example, if a data entry is equal to 1/4 then it should be written as " + mark +
         "25 or 0" + mark + "25. ";
}

}  // namespace tav
