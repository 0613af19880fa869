// DATABASE driven through its forms: a new data set made of starter series,
// variables added and removed, a retrieval over gapped and touching spans,
// and a damaged database replaced by the back-up only when the user agrees.
#include <Eigen/Dense>

#include <filesystem>

#include "common/dataset_files.h"
#include "data/database_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Drives the DATABASE program through scripts of form steps and judges it by the files it leaves
// on disk. SetUp gives each test a working database identical to the back-up pair. A test first
// writes DATABASE.INP, which sets the mode the program opens in, and then keeps what it needs of
// the old state with Read or Bytes. After Run it checks the exit code before it looks at any file,
// then reads the folders again and compares.
class DatabaseRun : public SuiteFolders {
 protected:
  // The order matters: work must point to the new TEMP folder before Mode or a test builds a path
  // from it, and the program must be in place before Run.
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("DATABASE"), "DATABASE");
    // The suite's own work folder: the database may be changed from it.
    work = mainFolder + "/TEMP";
    fs::create_directories(work);
    WriteStartDir();
    const std::string built = fs::path(MainFolderProgram("DATABASE")).parent_path().string();
    // Each back-up file is copied twice, under its own name and under the database name. copy_file
    // throws when the source is missing or the target exists, so a bad set-up stops here.
    for (const char* name : {kBackupFile1, kBackupFile2}) {
      fs::copy_file(built + "/" + name, mainFolder + "/" + name);
      // The std::string makes this a comparison of text; two char pointers would be compared by
      // address.
      fs::copy_file(built + "/" + name,
                    mainFolder + "/" + (std::string(name) == kBackupFile1 ? kDatabaseFile1 : kDatabaseFile2));
    }
  }
  // The tests that build a data set write mode 1, those that edit or repair the database write 0.
  // A second call replaces the first mode.
  void Mode(int mode) { WriteWholeFile(work + "/DATABASE.INP", std::to_string(mode) + "\r\n"); }
  // Reads the files anew at each call, so a Database taken before a run stays a snapshot of the
  // old state.
  Database Read() const { return ReadDatabase(WorkingPair(mainFolder)).db; }
  std::string Bytes(const std::string& name) const { return ReadWholeFile(mainFolder + "/" + name); }
  // Three script steps for each name, in the order given, and that order becomes the order of the
  // columns in the data set. Two names give six lines.
  static std::vector<std::string> Choose(const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    for (const auto& n : names) lines.insert(lines.end(), {"pick List1 " + n, "dblclick List1", "click Command2"});
    return lines;
  }
  // The two vectors must be different objects, because insert may not take its range from the
  // vector it is growing.
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }
  // Every stored observation of the variable is in the data set's column j,
  // in the row of its label, bit for bit.
  static void ExpectColumnHoldsVariable(const Eigen::MatrixXd& x, int j, const Database& db,
                                        const DatabaseVariableRecord& v) {
    // The check goes from observations to rows: a row of x that has no observation in db is not
    // looked at here.
    for (const auto& o : ObservationsOf(db, v)) {
      // Stays -1 when no row carries the label. The search does not stop at a match, so with a
      // repeated label the last row would count.
      Eigen::Index row = -1;
      for (Eigen::Index t = 0; t < x.rows(); ++t)
        if (x(t, 0) == LabelNumber(o.label)) row = t;
      // Keeps x(-1, j) from being read. A failed ASSERT leaves this helper, but the calling test
      // goes on with its next column.
      ASSERT_GE(row, 0) << v.name << " " << o.label;
      EXPECT_EQ(x(row, j), o.value) << v.name << " " << o.label;
    }
  }
};

TEST_F(DatabaseRun, ThreeQuarterlyStarterSeriesBecomeANewDataSet) {
  Mode(1);
  const Database db = Read();
  ASSERT_EQ(DatabaseDamage(db), "") << "the starter database is sound";
  std::vector<const DatabaseVariableRecord*> quarterly;
  // VariablesOfType gives record numbers that count from 1, hence the minus one. The pointers stay
  // valid because db is const and outlives them.
  for (int32_t r : VariablesOfType(db, 2)) quarterly.push_back(&db.variables[static_cast<std::size_t>(r - 1)]);
  // The script and the checks below index the first three entries.
  ASSERT_GE(quarterly.size(), 3u);

  std::vector<std::string> lines{"form MDBASE",
                                 "shot /tmp/database_mdbase_choose.png",
                                 "equals Command4 Search for quarterly time series",
                                 "enabled Command1 0",
                                 "mouse-click Command4",
                                 "form DBaseRetrieve",
                                 "equals Label0 Search the Tavolin database for quarterly time series"};
  Append(lines, Choose({quarterly[0]->name, quarterly[1]->name, quarterly[2]->name}));
  // Command3 is pressed three times and changes its role: it first asks for the comment, then
  // takes it, and then, as O.K., leads on to the folder form. The caption is checked before each
  // later press.
  Append(lines, {"shot /tmp/database_retrieve.png", "mouse-click Command3", "equals Command3 Comments O.K.",
                 "keyboard Text1 Three quarterly series", "mouse-click Command3", "equals Command3 O.K.",
                 "equals Text1 Quarter", "shot /tmp/database_retrieve_built.png", "mouse-click Command3",
                 "form StartupDir", "keyboard Text1 fresh", "mouse-click Command4", "mouse-click Command1"});
  const auto run = Run("DATABASE", lines, {work});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(installed + "/INPUT1.RAN"), h));
  // Three series and the column of quarter labels in front of them make four.
  EXPECT_EQ(h.k, 4);
  EXPECT_EQ(h.dataType, 2);
  EXPECT_EQ(h.periodsPerYear, 4);
  EXPECT_EQ(h.missingCode, -99999.99);
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(installed + "/INPUT1.RAN"), x));
  // Column 0 holds the labels, so series j is found in column j + 1.
  for (int j = 0; j < 3; ++j) ExpectColumnHoldsVariable(x, j + 1, db, *quarterly[static_cast<std::size_t>(j)]);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(installed + "/INPUT2.RAN", 4), names));
  EXPECT_EQ(names, (std::vector<std::string>{"Quarter", quarterly[0]->name, quarterly[1]->name, quarterly[2]->name}));
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(installed + "/INPUT2.RAN"), comment));
  EXPECT_EQ(comment, "Three quarterly series");
  EXPECT_EQ(Read(), db) << "choosing data leaves the database as it was";
}

TEST_F(DatabaseRun, AStartDirThatCannotBeWrittenInstallsNothingElsewhere) {
  Mode(1);
  const Database db = Read();
  const std::vector<int32_t> quarterly = VariablesOfType(db, 2);
  // Guards quarterly[0], which the script below needs for its one series.
  ASSERT_FALSE(quarterly.empty());
  // A folder in STARTDIR's place: the folder the user chose cannot be
  // recorded, and the data set must not go to the one entered instead.
  fs::remove(work + "/STARTDIR");
  // A file cannot be opened for writing where a folder has its name, whatever rights the user has,
  // so the failure does not depend on permissions.
  fs::create_directory(work + "/STARTDIR");
  std::vector<std::string> lines{"form MDBASE", "mouse-click Command4", "form DBaseRetrieve"};
  Append(lines, Choose({db.variables[static_cast<std::size_t>(quarterly[0] - 1)].name}));
  // After the refusal the folder form must come back with Command1 enabled, so that the user can
  // try again or go back by Command3. The second message belongs to leaving by Command7.
  Append(lines, {"mouse-click Command3", "keyboard Text1 One series", "mouse-click Command3", "mouse-click Command3",
                 "form StartupDir", "keyboard Text1 fresh", "mouse-click Command4", "mouse-click Command1",
                 "form MyMessageBoxFrm", "expect Label2 STARTDIR cannot be written", "answer 1", "form StartupDir",
                 "enabled Command1 1", "mouse-click Command3", "form MDBASE", "click Command7",
                 // Leaving, the program cannot record the folder it started in either.
                 "form MyMessageBoxFrm", "expect Label2 STARTDIR cannot be written",
                 "expect Label2 (not a regular file), so the programs started next", "answer 1"});
  const auto run = Run("DATABASE", lines, {work});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int installed = 0;
  // The search starts one level above the main folder, to catch a data set put beside it as well
  // as in it. Each match adds 1 to the count.
  for (const auto& e : fs::recursive_directory_iterator(fs::path(mainFolder).parent_path()))
    installed += e.path().filename() == "INPUT1.RAN";
  EXPECT_EQ(installed, 0) << "no data set installed anywhere";
}

TEST_F(DatabaseRun, GappedAndTouchingSpansGiveEveryYearOnce) {
  Mode(1);
  Database db;
  // The value tells the series and the position: 100 times the first year, plus t. The third
  // observation of Early is 199000 + 2 = 199002, with label 1992.
  auto add = [&db](const std::string& name, int year, int n) {
    DatabaseVariableRecord v;
    v.dataType = 1;
    v.name = name;
    v.firstYear = static_cast<int16_t>(year);
    v.periodsPerYear = 1;
    std::vector<DatabaseObservationRecord> obs;
    for (int t = 0; t < n; ++t) obs.push_back({std::to_string(year + t), 100.0 * year + t});
    AddVariable(db, v, obs);
  };
  add("Early", 1990, 3);
  add("Touching", 1993, 2);  // begins the year after Early ends
  add("Late", 1998, 2);      // three years after Touching ends
  // db began empty, so this replaces the starter series and the list offers just these three. It
  // must be written before the run reads it.
  ASSERT_TRUE(WriteDatabase(WorkingPair(mainFolder), db));
  std::vector<std::string> lines{"form MDBASE", "click Command3", "form DBaseRetrieve"};
  Append(lines, Choose({"Early", "Touching", "Late"}));
  Append(lines, {"click Command3", "click Command3", "equals Command3 O.K.", "equals Text1 Late", "click Command3",
                 "form StartupDir", "type Text1 gaps", "click Command4", "click Command1"});
  const auto run = Run("DATABASE", lines, {work});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(start + "/gaps/TAVOLIN.DAT/INPUT1.RAN"), x));
  // 1990 to 1999 is ten years, although the series hold only seven observations. The ASSERT also
  // guards the row indices below.
  ASSERT_EQ(x.rows(), 10) << "1990 to 1999";
  for (int t = 0; t < 10; ++t) EXPECT_EQ(x(t, 0), 1990 + t);
  const double m = -99999.99;
  // Row 2 is 1992, the last year of Early. Row 3 is 1993, where Early is missing and Touching
  // starts with 199300.
  EXPECT_EQ(x(2, 1), 199002);
  EXPECT_EQ(x(3, 1), m);
  EXPECT_EQ(x(3, 2), 199300);
  // Rows 5 to 7 are 1995 to 1997, which no series covers. tail(3) leaves out the year, which is
  // still filled in.
  for (int t = 5; t < 8; ++t) EXPECT_EQ(x.row(t).tail(3), Eigen::RowVector3d(m, m, m)) << "a gap row";
  // Row 9 is 1999, the second year of Late: 199800 + 1.
  EXPECT_EQ(x(9, 3), 199801);
}

TEST_F(DatabaseRun, AddedVariableIsStoredAndItsRemovalRestoresTheDatabase) {
  Mode(0);
  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 2001;
  // Starting in the fourth quarter makes the labels cross a year end: 2001.4, 2002.1, 2002.2.
  h.firstPeriod = 4;
  h.periodsPerYear = 4;
  h.n = 3;
  h.k = 2;
  Eigen::MatrixXd x(3, 2);
  // The values are filled in row by row, so Sales is 1.25, 2.5, 3.75 and Stock is 7, 8, 9.
  x << 1.25, 7, 2.5, 8, 3.75, 9;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"Sales", "Stock"}, "Shop"));
  const Database before = Read();
  // Taken before the first run, since the removal at the end is compared with these bytes.
  const std::string db1 = Bytes(kDatabaseFile1), db2 = Bytes(kDatabaseFile2);

  // List indices start at 0, so item 1 is Stock, and the asterisk in the list marks it as chosen.
  const auto add = Run("DATABASE",
                       {"form MDBASE", "click Command1", "form DBaseAdd", "dblclick List1 1", "equals List1 * Stock",
                        "type Text2 From the shop", "shot /tmp/database_add.png", "click Command1", "form MDBASE",
                        "shot /tmp/database_mdbase_edit.png", "click Command7"},
                       {work});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  const Database added = Read();
  // Exactly one variable more, which also makes back() below valid.
  ASSERT_EQ(added.variables.size(), before.variables.size() + 1);
  const DatabaseVariableRecord& stock = added.variables.back();
  EXPECT_EQ(stock.name, "Stock");
  // Record numbers count from 1 and the new observations follow the old ones: after 100 stored
  // observations the first new one would be record 101.
  EXPECT_EQ(stock.firstRecord, static_cast<int32_t>(before.observations.size()) + 1);
  EXPECT_EQ(ObservationsOf(added, stock),
            (std::vector<DatabaseObservationRecord>{{"2001.4", 7}, {"2002.1", 8}, {"2002.2", 9}}));
  EXPECT_EQ(stock.information,
            "Data type: Quarterly time series.\r\nNumber of observations:  3\r\nFirst observation:2001.4\r\n"
            "Last observation: 2002.2\r\nMissing values: none\r\nFrom the shop");
  EXPECT_EQ(DatabaseDamage(added), "");

  // The new variable is the last of its type, and the list counts from 0: with 8 quarterly
  // variables it is item 7.
  const int index = static_cast<int>(VariablesOfType(added, 2).size()) - 1;
  // Removal takes two presses of Command1. The first turns its caption into Confirm, and the
  // second carries it out.
  const auto remove =
      Run("DATABASE",
          {"form MDBASE", "click Command10", "form DBaseRemove", "dblclick List1 " + std::to_string(index),
           "equals List1 * Stock", "shot /tmp/database_remove.png", "click Command1", "equals Command1 Confirm",
           "click Command1", "form MDBASE", "click Command7"},
          {work});
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_EQ(Bytes(kDatabaseFile1), db1) << "the starter database is compact: removal gives it back";
  EXPECT_EQ(Bytes(kDatabaseFile2), db2);
  EXPECT_FALSE(Exists(mainFolder + "/COMMIT.JNL"));
}

TEST_F(DatabaseRun, AModeFileThatHoldsNoModeIsSaidAndOpensTheView) {
  // A number that can be read but is neither 0 nor 1; it must be reported, not taken for one of
  // the modes.
  WriteWholeFile(work + "/DATABASE.INP", "7\r\n");
  const auto run =
      Run("DATABASE",
          {"form MyMessageBoxFrm", "expect Label2 DATABASE.INP cannot be read", "expect Label2 holds no mode 0 or 1",
           "expect Label2 The database is opened for viewing and editing.", "answer 1", "form MDBASE",
           "equals Label1 View data", "enabled Command13 1", "click Command7"},
          {work});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/DATABASE.INP")) << "Cancel takes the mode away";
}

TEST_F(DatabaseRun, DamagePastRecordOneIsFoundAndTheBackupTakenOnlyWhenAsked) {
  Mode(0);
  Database damaged = Read();
  ASSERT_GE(damaged.variables.size(), 3u);
  // The third variable now ends five records past the last observation, while the first record
  // stays as it was, so a look at record one alone would not find the damage.
  damaged.variables[2].lastRecord = static_cast<int32_t>(damaged.observations.size()) + 5;
  ASSERT_TRUE(WriteDatabase(WorkingPair(mainFolder), damaged));
  // Taken after the damage is written: these are the bytes that a No must leave and a Yes must set
  // aside.
  const std::string db1 = Bytes(kDatabaseFile1), db2 = Bytes(kDatabaseFile2);

  // 7 is the message box's No and 6 its Yes. The question comes before the first form opens.
  const auto no = Run("DATABASE", {"answer 7", "form MDBASE", "click Command7"}, {work});
  ASSERT_EQ(no.exitCode, 0) << no.err;
  EXPECT_EQ(Bytes(kDatabaseFile1), db1) << "a No keeps the database";
  EXPECT_FALSE(Exists(mainFolder + "/" + kReplacedFile1));

  // The same damage is met a second time because the No changed nothing. The two runs cannot
  // change places, since a Yes puts the sound back-up in.
  const auto yes = Run("DATABASE", {"answer 6", "form MDBASE", "click Command7"}, {work});
  ASSERT_EQ(yes.exitCode, 0) << yes.err;
  EXPECT_EQ(Bytes(kDatabaseFile1), Bytes(kBackupFile1));
  EXPECT_EQ(Bytes(kDatabaseFile2), Bytes(kBackupFile2));
  EXPECT_EQ(Bytes(kReplacedFile1), db1) << "what was replaced is kept";
  EXPECT_EQ(Bytes(kReplacedFile2), db2);
}

}  // namespace
}  // namespace tav::test
