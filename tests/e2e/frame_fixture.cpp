/*
 * Lays out a throwaway suite of folders for one test, starts a program in it under a written
 * script, and checks what the run leaves behind. SetUp fixes the path members that the other
 * methods build on, so installing programs, writing data sets and running come after it. A run
 * gets its script through a file named in the environment, and its results are read back from the
 * data folder and the start log. Folder snapshots, maps from file name to bytes, let a run be
 * repeated from the same state or compared before and after. Harder variants run the program
 * killed at a rename, on a full file system, or as an unprivileged user.
 */
#include "tests/e2e/frame_fixture.h"

#include <sys/stat.h>

#include <QtGui/QImage>
#include <fstream>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "tests/support/reference_tables.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace fs = std::filesystem;

void SuiteFolders::SetUp() {
  root = MakeTempFolder("suite");
  mainFolder = root + "/main";
  work = root + "/work";
  start = root + "/start";
  dataFolder = start + "/TAVOLIN.DAT";
  log = root + "/starts.log";
  script = root + "/script.txt";
  fs::create_directories(mainFolder);
  fs::create_directories(work);
  fs::create_directories(dataFolder);
  WriteSysFile(mainFolder);
  // The main program only has to exist: under a script its start is logged.
  WriteWholeFile(mainFolder + "/TAVOLIN", "#!/bin/sh\n");
  // Replaces the whole mode, giving 0700: the stub can be started by its owner only, until
  // RunAsNobody opens the tree to others.
  fs::permissions(mainFolder + "/TAVOLIN", fs::perms::owner_all);
  WriteStartDir();
}

void SuiteFolders::InstallEstimationProgram(const std::string& name) {
  InstallProgram(MainFolderProgram(name), name);
  WriteResearchGlobals();
  InstallPostfitStub();
}

void SuiteFolders::WriteResearchGlobals() {
  // Three leading lines, then one line of 1 for each i from 4 to 23, which makes 23 lines ending
  // in CR LF.
  std::string global = "3\r\n0\r\n0\r\n";
  for (int i = 4; i <= 23; ++i) global += "1\r\n";
  WriteWholeFile(work + "/Global.var", global);
}

// Calling InstallProgram with the name POSTFIT after this puts a real program in the stub's place;
// in the other order the stub would be what remains.
void SuiteFolders::InstallPostfitStub() {
  WriteWholeFile(mainFolder + "/POSTFIT", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/POSTFIT", fs::perms::owner_all);
}

::testing::AssertionResult WriteSeriesDataSet(const std::string& folder, const Eigen::MatrixXd& x, int dataType,
                                              int firstYear, int periodsPerYear, const std::vector<std::string>& names,
                                              const std::string& comment) {
  DataSetHeader h;
  // The header fields are 16 bits wide, so sizes and years have to stay within 32767; the casts do
  // not check it.
  h.dataType = static_cast<int16_t>(dataType);
  h.firstYear = static_cast<int16_t>(firstYear);
  h.firstPeriod = 1;
  h.periodsPerYear = static_cast<int16_t>(periodsPerYear);
  h.n = static_cast<int16_t>(x.rows());
  h.k = static_cast<int16_t>(x.cols());
  h.missingCode = -99999.99;
  if (!WriteDataMatrix(folder + "/INPUT1.RAN", h, x)) return ::testing::AssertionFailure() << "INPUT1.RAN";
  if (!WriteVariableNames(folder + "/INPUT2.RAN", names, comment)) return ::testing::AssertionFailure() << "INPUT2.RAN";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SuiteFolders::WriteCrossSection(const Eigen::MatrixXd& x,
                                                           const std::vector<std::string>& names,
                                                           const std::string& comment) {
  // Type 0 with first year 1 and one period a year: observation t is dated year t, so 14 rows run
  // from 1 to 14.
  return WriteSeriesDataSet(dataFolder, x, 0, 1, 1, names, comment);
}

::testing::AssertionResult SuiteFolders::ReadHandedOverWald(int k, int n, WaldInputs& w) const {
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  if (!wald.ok()) return ::testing::AssertionFailure() << "WALDT.TMP does not read";
  // w is filled before the sizes are compared, so after a mismatch it holds what the file held;
  // only a failed read leaves it untouched.
  w = wald.value();
  if (w.k() != k) return ::testing::AssertionFailure() << "WALDT.TMP holds " << w.k() << " estimates, not " << k;
  if (w.n != n) return ::testing::AssertionFailure() << "WALDT.TMP holds n = " << w.n << ", not " << n;
  return ::testing::AssertionSuccess();
}

// The list index counts from 0: for 2 variables the script double-clicks items 0 and 1 of List2.
// With 0 variables nothing is picked before Command1.
std::vector<std::string> SelectWholeSample(int variables, const std::vector<std::string>& then) {
  std::vector<std::string> s{"form SelVar1"};
  for (int i = 0; i < variables; ++i) s.push_back("mouse-dblclick List2 " + std::to_string(i));
  for (const char* line : {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue"})
    s.push_back(line);
  s.insert(s.end(), then.begin(), then.end());
  return s;
}

std::vector<std::string> FirstOnTheOthers(int variables, const std::vector<std::string>& then) {
  std::vector<std::string> s =
      SelectWholeSample(variables, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1",
                                    "form SelvarYInfo", "mouse-click Command1", "form SelVarX", "mouse-click Command1",
                                    "form SelectConstants", "mouse-click Command4"});
  s.insert(s.end(), then.begin(), then.end());
  return s;
}

// Unlike FirstOnTheOthers, this uses the plain click and dblclick verbs, and it passes through a
// SelectLags form between the regressors and the constants.
std::vector<std::string> LinfitFirstOnSecond() {
  return {"form SelVar1",     "dblclick List2 0", "dblclick List2 1",   "click Command1",       "form SELOBS",
          "click SubsetNo",   "click Continue",   "form SelVarY1",      "dblclick List1 0",     "click Command1",
          "form SelvarYInfo", "click Command1",   "form SelVarX",       "click Command1",       "form SelectLags",
          "click Command4",   "dblclick List1 0", "click Command1",     "form SelectConstants", "click Command4",
          "form ModelForY1",  "click Command2",   "form LINFITResults", "click Command1"};
}

void SuiteFolders::TearDown() {
  // The error code overload keeps a failed removal from throwing out of the teardown; the result
  // is ignored.
  std::error_code ec;
  fs::remove_all(root, ec);
}

// Copied beside and renamed into place: just after a run has ended, writing
// into the program it ran can still fail with "text file busy".
void SuiteFolders::InstallProgram(const std::string& builtPath, const std::string& name) {
  const std::string target = mainFolder + "/" + name;
  // The copy carries the built file's permissions along, so no separate call makes it executable.
  // The temporary name is in the same folder, which keeps the rename within one file system.
  fs::copy_file(builtPath, target + ".new", fs::copy_options::overwrite_existing);
  fs::rename(target + ".new", target);
}

void SuiteFolders::WriteSysFile(const std::string& namedFolder) {
  WriteWholeFile(mainFolder + "/TAVOLIN.SYS", "\"" + namedFolder + "\"\r\n");
}

void SuiteFolders::WriteStartDir() { WriteWholeFile(work + "/STARTDIR", "\"" + start + "\"\r\n"); }

ProgramRun SuiteFolders::Run(const std::string& program, const std::vector<std::string>& scriptLines,
                             const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  std::string text;
  for (const auto& l : scriptLines) text += l + "\n";
  WriteWholeFile(script, text);
  std::error_code ec;
  // Without this, Starts() could report program starts logged by an earlier run of the same test.
  fs::remove(log, ec);
  std::map<std::string, std::string> all = env;
  // Set after env is copied, so a caller's env cannot redirect the script or the log.
  all["TAVOLIN_SCRIPT"] = script;
  all["TAVOLIN_SCRIPT_LOG"] = log;
  return RunProgram(mainFolder + "/" + program, args, all, 60);
}

FolderFiles SuiteFolders::DataFiles() const {
  FolderFiles files;
  // Subfolders are left out of the snapshot, so RestoreDataFiles, which empties the folder first,
  // does not bring them back.
  for (const auto& e : fs::directory_iterator(dataFolder))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadWholeFile(e.path().string());
  return files;
}

void SuiteFolders::RestoreDataFiles(const FolderFiles& files) const {
  for (const auto& e : fs::directory_iterator(dataFolder)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) WriteWholeFile(dataFolder + "/" + name, bytes);
}

int SuiteFolders::RunKilledAtEachRename(
    const std::string& program, const std::vector<std::string>& scriptLines,
    const std::function<void(const FolderFiles& before, const FolderFiles& after)>& check) {
  const FolderFiles before = DataFiles();
  const ProgramRun whole = Run(program, scriptLines, {work});
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  const FolderFiles after = DataFiles();
  int kills = 0;
  // k grows until a run is no longer killed, which means it has fewer than k renames. A program
  // with 3 renames is killed for k = 1, 2 and 3, ends normally at k = 4, and 3 is returned.
  for (int k = 1; k < 1000; ++k) {
    SCOPED_TRACE("killed at rename " + std::to_string(k));
    RestoreDataFiles(before);
    const ProgramRun run = Run(program, scriptLines, {work}, KillAtRename(k));
    if (run.exitCode != kKilledAtRename) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      break;
    }
    ++kills;
    // What every program does first.
    EXPECT_TRUE(CompletePendingCommit(dataFolder));
    check(before, after);
  }
  RestoreDataFiles(after);
  return kills;
}

void SuiteFolders::ExpectPostfitShowsOneModel() {
  const auto route = ReadModelRoute(dataFolder + "/ROUTE.TMP");
  ASSERT_TRUE(route) << "no route: POSTFIT refuses the set";
  const std::string& r = route.value();
  const ProgramRun postfit =
      Run("POSTFIT", {"form FPostfit", "equals Label1 Model type: " + r + ". What to do next ?", "leave"}, {work});
  EXPECT_NE(postfit.err.find("script ended, the program left running"), std::string::npos) << postfit.err;
  const std::string session = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  for (const char* errors : {"ARMA", "GARCH"}) {
    const std::string suffix = std::string("-") + errors;
    // The size test keeps the subtraction from wrapping round on a short route and refuses a route
    // that is nothing but the suffix. For "X-ARMA" the ARMA pass has base "X" and expects "Model
    // type: X with ARMA errors"; the GARCH pass keeps "X-ARMA" as base and expects no such GARCH
    // line.
    const bool has = r.size() > suffix.size() && r.compare(r.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string base = has ? r.substr(0, r.size() - suffix.size()) : r;
    EXPECT_EQ(session.find("Model type: " + base + " with " + errors + " errors") != std::string::npos, has)
        << "route " << r;
  }
}

ProgramRun SuiteFolders::RunOnFullDataFolder(const std::string& program, const std::vector<std::string>& scriptLines,
                                             const std::string& after, const std::map<std::string, std::string>& env,
                                             int freePages) {
  // The copy is needed because the mount hides the real data folder from the shell. It is not
  // removed here, and fs::copy throws on files that already exist, so each call needs an `after`
  // of its own.
  const std::string stage = after + ".stage";
  fs::create_directories(after);
  fs::copy(dataFolder, stage, fs::copy_options::recursive);
  std::string text;
  for (const auto& l : scriptLines) text += l + "\n";
  WriteWholeFile(script, text);
  // dd is meant to fail once the disk is full, so its status is ignored; truncate then gives back
  // the wanted room, 8192 bytes for 2 free pages. The program's exit code is kept in rc because rm
  // and cp would overwrite it, and FILL goes before the copy so that it does not turn up in
  // `after`.
  const std::string shell =
      "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 90; cp -a \"$2/.\" \"$1/\" || exit 91; "
      "dd if=/dev/zero of=\"$1/FILL\" bs=4k 2>/dev/null; truncate -s -$6 \"$1/FILL\"; \"$3\" \"$4\"; rc=$?; "
      "rm -f \"$1/FILL\"; cp -a \"$1/.\" \"$5/\"; exit $rc";
  std::map<std::string, std::string> variables = {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}};
  // insert keeps keys already present, so env can add variables but not replace the script or the
  // log.
  variables.insert(env.begin(), env.end());
  return RunProgram("/usr/bin/unshare",
                    {"-m", "sh", "-c", shell, "sh", dataFolder, stage, mainFolder + "/" + program, work, after,
                     std::to_string(4096 * freePages)},
                    variables, 60);
}

ProgramRun SuiteFolders::RunAsNobody(const std::string& program, const std::vector<std::string>& scriptLines,
                                     const std::vector<std::string>& readOnly,
                                     const std::map<std::string, std::string>& env) {
  std::string text;
  for (const auto& l : scriptLines) text += l + "\n";
  WriteWholeFile(script, text);
  // The recursive iterator visits what lies below root but not root itself. Links are skipped
  // because a permission change would follow them to their target.
  fs::permissions(root, fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
  // Done after the tree is opened, which would undo it. A folder at 0555 can be entered and listed
  // but takes no new, removed or renamed entries, though its files stay writable.
  for (const std::string& path : readOnly)
    fs::permissions(path, fs::is_directory(path) ? fs::perms(0555) : fs::perms(0444));
  std::map<std::string, std::string> variables = {
      {"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}, {"HOME", root}};
  // Here assignment lets env replace the defaults, HOME included.
  for (const auto& [k, v] : env) variables[k] = v;
  return RunProgram("/usr/bin/setpriv",
                    {"--reuid=65534", "--regid=65534", "--clear-groups", mainFolder + "/" + program, work}, variables,
                    60);
}

void ExpectOneSetWhole(const FolderFiles& now, const FolderFiles& before, const FolderFiles& after,
                       const std::vector<std::string>& set, const std::vector<std::string>& grown) {
  // A file absent from both snapshots counts as the same, one absent from a single side as
  // different; the order of the tests keeps the end iterator from being dereferenced.
  const auto same = [&](const FolderFiles& a, const std::string& name) {
    const auto x = now.find(name), y = a.find(name);
    return (x == now.end()) == (y == a.end()) && (x == now.end() || x->second == y->second);
  };
  std::string old, made;
  for (const auto& name : set) {
    if (!same(before, name)) old += " " + name;
    if (!same(after, name)) made += " " + name;
  }
  // If A is new and B is still old, old lists A and made lists B, and the set is mixed. When the
  // run changes nothing in the set, both lists stay empty and it counts as new, so the grown files
  // must then match the whole run.
  const bool isNew = made.empty();
  EXPECT_TRUE(old.empty() || isNew) << "a mixed set: not as before:" << old << "; not as after:" << made;
  for (const auto& name : grown) EXPECT_EQ(same(after, name), isNew) << name;
}

::testing::AssertionResult SuiteFolders::WriteHousesDataSet() {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 4);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 4; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t][static_cast<size_t>(j)];
  return WriteCrossSection(x, {"price", "sqft", "bedrms", "baths"}, "houses");
}

void ExpectClearOfTheRightEdge(const std::string& picturePath) {
  SCOPED_TRACE(picturePath);
  const QImage image(QString::fromStdString(picturePath));
  // Ends the check for a picture that does not load, which has no pixels to read.
  ASSERT_FALSE(image.isNull());
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    // The match is exact: an off-white pixel from a smoothed letter edge fails as well. In a
    // picture 640 wide, columns 639 and 638 are tested.
    EXPECT_EQ(image.pixel(w - 1, y), qRgb(255, 255, 255)) << "row " << y;
    EXPECT_EQ(image.pixel(w - 2, y), qRgb(255, 255, 255)) << "row " << y;
  }
}

}  // namespace tav::test
