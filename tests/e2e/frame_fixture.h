#pragma once
// A suite laid out in a temporary folder for one test: a main folder with a
// copy of a program, its TAVOLIN.SYS and a stand-in TAVOLIN, a work folder
// and a start-up folder with its data folder. The program is driven by a
// script and its program starts are logged.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "tests/support/rename_faults.h"
#include "tests/support/run_program.h"

namespace tav::test {

// The files of a folder by name, whole.
using FolderFiles = std::map<std::string, std::string>;

// x as the data set of folder (INPUT1.RAN, missing values -99999.99; dataType
// 0 cross-section, 1 annual, 2 quarterly, ...), its observations from
// firstYear.1 with periodsPerYear periods a year, with its variable names and
// comment (INPUT2.RAN).
::testing::AssertionResult WriteSeriesDataSet(const std::string& folder, const Eigen::MatrixXd& x, int dataType,
                                              int firstYear, int periodsPerYear, const std::vector<std::string>& names,
                                              const std::string& comment);

class SuiteFolders : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a built program into the main folder.
  void InstallProgram(const std::string& builtPath, const std::string& name);
  // TAVOLIN.SYS naming the main folder itself (a normal run) or another one (a test run).
  void WriteSysFile(const std::string& namedFolder);
  // STARTDIR naming the start-up folder.
  void WriteStartDir();

  // An estimation program as the whole-program runs install it: the
  // program, the research globals and the POSTFIT stand-in.
  void InstallEstimationProgram(const std::string& name);
  // Global.var of the research level with every switch on (the hand-over
  // files for the post-estimation programs are written).
  void WriteResearchGlobals();
  // A do-nothing POSTFIT in the main folder, for the runs that end there.
  void InstallPostfitStub();
  // x as the data folder's cross-section data set (INPUT1.RAN, missing
  // values -99999.99) with its variable names and comment (INPUT2.RAN).
  ::testing::AssertionResult WriteCrossSection(const Eigen::MatrixXd& x, const std::vector<std::string>& names,
                                               const std::string& comment);
  // The houses (price, sqft, bedrms, baths; 14 observations, from
  // tests/reference/editing/observation_sort_input.csv) as the data folder's
  // cross-section data set.
  ::testing::AssertionResult WriteHousesDataSet();
  // WALDT.TMP as the run left it in the data folder, into w: fails unless
  // it reads and holds k estimates over n observations.
  ::testing::AssertionResult ReadHandedOverWald(int k, int n, WaldInputs& w) const;
  // A file of the data folder, whole.
  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }

  // Runs the program with the script; args as given (the work folder
  // normally), with the further environment variables given.
  ProgramRun Run(const std::string& program, const std::vector<std::string>& scriptLines,
                 const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
  ProgramRun Run(const std::string& program, const std::vector<std::string>& scriptLines) {
    return Run(program, scriptLines, {work});
  }
  // The program starts the run logged, read back from the log.
  std::vector<ProgramStart> Starts() const { return ParseStartLog(ReadWholeFile(log)); }
  // One start of a program, as Starts() gives it.
  static std::vector<ProgramStart> Started(const std::string& name, const std::vector<std::string>& args) {
    return {ProgramStart{name, args}};
  }
  static std::vector<ProgramStart> NoStarts() { return {}; }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  // Every file of the data folder, by name, and the folder put back as such
  // a snapshot was.
  FolderFiles DataFiles() const;
  void RestoreDataFiles(const FolderFiles& files) const;
  // The program run with the script once whole and then killed at each of
  // its renames in turn, each time from the data folder as it was before;
  // after each kill the next program's start completes what the kill left
  // (a commit's journal), and check is given the folder before the run and
  // after the whole run. The number of kills; the folder stays as the whole
  // run left it.
  // What POSTFIT shows of the model the data folder holds: a title that
  // names the route of ROUTE.TMP, and a session text whose model with ARMA
  // or GARCH errors is there exactly when the route says so. POSTFIT must be
  // installed.
  void ExpectPostfitShowsOneModel();

  int RunKilledAtEachRename(const std::string& program, const std::vector<std::string>& scriptLines,
                            const std::function<void(const FolderFiles& before, const FolderFiles& after)>& check);

  // The program run with the script on a data folder that is a full disk
  // of its own (a small memory file system in a private mount namespace,
  // filled up); what the data folder holds afterwards is copied to `after`,
  // and the data folder itself is left as it was. Exit code 90 when no
  // private mount can be made (it takes the superuser). env: further
  // environment variables; freePages: the pages of 4 KB left free.
  ProgramRun RunOnFullDataFolder(const std::string& program, const std::vector<std::string>& scriptLines,
                                 const std::string& after, const std::map<std::string, std::string>& env = {},
                                 int freePages = 0);

  // The program run with the script as the user nobody, for whom every file
  // of the suite is writable but those of readOnly (write-protected); root
  // writes into a write-protected file or folder all the same. env: further
  // environment variables.
  ProgramRun RunAsNobody(const std::string& program, const std::vector<std::string>& scriptLines,
                         const std::vector<std::string>& readOnly, const std::map<std::string, std::string>& env = {});

  std::string root, mainFolder, work, start, dataFolder, log, script;
};

// A saved plot picture whose texts end clear of its right edge: on the
// screen the last column lies under the box's border line and the one
// before it keeps the texts off that line, so both are blank.
void ExpectClearOfTheRightEdge(const std::string& picturePath);

// The files of a hand-over set after a kill: each of set as it was before the
// run, or each as the whole run left it (a file absent in a snapshot is to
// be absent); those of grown (files the program's start rewrites too, as
// the session text) are the whole run's exactly when the set is.
void ExpectOneSetWhole(const FolderFiles& now, const FolderFiles& before, const FolderFiles& after,
                       const std::vector<std::string>& set, const std::vector<std::string>& grown = {});

// The script lines that select the first `variables` variables of the data
// set and the whole sample (SelVar1, then SELOBS), then the lines `then`.
std::vector<std::string> SelectWholeSample(int variables, const std::vector<std::string>& then = {});
// The same, then the first of them as the dependent variable, every other
// one a regressor and a constant (up to the constants form's Continue),
// then the lines `then`.
std::vector<std::string> FirstOnTheOthers(int variables, const std::vector<std::string>& then = {});

// The script lines of a LINFIT run of the data set's first variable on its
// second (no lags) and a constant over the whole sample, ended with the
// results form's Continue to POSTFIT.
std::vector<std::string> LinfitFirstOnSecond();

// The script lines that answer the message about a text the output text
// could not take, once it has said that the text is kept in OUTPUTKEPT.TXT.
inline std::vector<std::string> AnswerKeptOutputText() {
  return {"form MyMessageBoxFrm", "expect Label2 could not be written to TAVOLIN.DAT/OUTPUT.TXT",
          "expect Label2 It has been kept in TAVOLIN.DAT/OUTPUTKEPT.TXT", "answer 1"};
}

// The environment of a run whose data folder and data home (home) are on one
// full disk, as the output text and the files that keep a text for it find
// them: a text that cannot be appended goes into no file.
#ifdef TAVOLIN_RENAME_FAULTS
inline std::map<std::string, std::string> OutputTextOnAFullDisk(const std::string& home) {
  auto env = NoRoomFor("OUTPUT.TXT:OUTPUTKEPT.TXT");
  env["XDG_DATA_HOME"] = home;
  return env;
}
#endif
// What the message says of such a text before the data home: the output
// text and the text kept beside it refused for want of room.
inline std::vector<std::string> SaidOfAFullDisk() {
  return {"could not be written to TAVOLIN.DAT/OUTPUT.TXT (No space left on device).",
          "It could not be kept in TAVOLIN.DAT/OUTPUTKEPT.TXT either (No space left on device)."};
}

// The script lines that meet the box showing a text that no file took,
// once its message has said each of `said` and its text holds `shown`, and
// close it.
inline std::vector<std::string> CloseUnappendedText(const std::vector<std::string>& said, const std::string& shown) {
  std::vector<std::string> lines = {"form UnappendedTextFrm"};
  for (const std::string& s : said) lines.push_back("expect Label2 " + s);
  lines.push_back("expect Label2 It stays in view below: to keep it, click in the text, press Ctrl+A and Ctrl+C");
  lines.push_back("expect Text1 " + shown);
  lines.push_back("mouse-click OKButton");
  return lines;
}

// The same for the text of a run in OutputTextOnAFullDisk(home).
inline std::vector<std::string> CloseTextOfAFullDisk(const std::string& home, const std::string& shown) {
  std::vector<std::string> said = SaidOfAFullDisk();
  said.push_back("Nor in " + home + "/tavolin/OUTPUTKEPT.TXT (No space left on device).");
  return CloseUnappendedText(said, shown);
}

// The script lines a, then b.
inline std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The keys that type text into the box that has the focus: Enter between
// lines.
inline std::vector<std::string> KeysTyping(const std::string& text) {
  std::vector<std::string> keys;
  for (const char ch : text)
    keys.push_back(ch == '\n' ? "press Enter" : ch == ' ' ? "press Space" : std::string("press ") + ch);
  return keys;
}

// The script lines of the parts, one after the other.
inline std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace tav::test
