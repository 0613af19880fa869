// A text that is no number, Retry, and then Cancel or Escape in the "Try
// again" box: in every program that reads a typed number this ends the entry
// as the dialogue's Cancel does, never as a 0 nobody typed. Each row drives
// one program to one such entry; the program ends (or its form waits as it
// was), and the data folder and the work folder hold the same files, byte
// for byte, as before the run: nothing was computed, stored or written.
#include <Eigen/Core>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/dickey_fuller_table.h"
#include "tests/e2e/danish_money_data_set.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Every file below folder, by its path there, whole, but for those below
// skip and those that a program's start and end keep in the work folder
// whatever it did (its frame's size and place, the running program's lock,
// the start-up folder handed on).
FolderFiles FilesBelow(const std::string& folder, const std::set<std::string>& skip) {
  static const std::set<std::string> kSessionFiles = {".ACTIVEMODULE.LCK", "FRAMESIZE.TXT", "TOPLEFT.TXT", "STARTDIR",
                                                      "STARTDIR.TMP"};
  FolderFiles files;
  for (auto e = fs::recursive_directory_iterator(folder); e != fs::recursive_directory_iterator(); ++e) {
    if (skip.contains(e->path().string())) {
      e.disable_recursion_pending();
      continue;
    }
    if (e->is_regular_file() && !kSessionFiles.contains(e->path().filename().string()))
      files[fs::relative(e->path(), folder).string()] = ReadWholeFile(e->path().string());
  }
  return files;
}

class NumberCancelRun : public SuiteFolders {
 public:
  // Installs the program and its fixture; the script lines up to the
  // message box that refuses the text.
  using Reach = std::vector<std::string> (NumberCancelRun::*)();
  // The environment of the run, where a road needs one.
  std::map<std::string, std::string> env;

  std::vector<std::string> Frametest() {
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/FRAMETEST", "FRAMETEST");
    return {"form FrameTest1", "type Text1 12a", "click Command4"};
  }

  std::vector<std::string> SheetloadMissingCode() {
    InstallProgram(MainFolderProgram("SHEETLOAD"), "SHEETLOAD");
    const std::string csv = root + "/csv/cross.csv";
    fs::create_directories(root + "/csv");
    WriteWholeFile(csv, "\"GDP\",\"Rate\"\r\n1.5,-2\r\n2.25,\r\n3,100\r\n");
    std::vector<std::string> lines{"form CSV0", "mouse-click Command1", "form FindFile", "mouse-click OK"};
    for (const auto& part : fs::path(csv).parent_path().relative_path())
      lines.insert(lines.end(), {"pick Dir1 " + part.string(), "dblclick Dir1"});
    return Join(lines, {"pick List1 " + csv, "dblclick List1", "form CSVDataType", "click Option1", "click Command3",
                        "form CSV1", "keyboard Frame1Text1 -9x", "mouse-click Frame1Command1"});
  }

  std::vector<std::string> TextloadDataCell() {
    InstallProgram(MainFolderProgram("TEXTLOAD"), "TEXTLOAD");
    const std::string file = root + "/text/cross.txt";
    fs::create_directories(root + "/text");
    WriteWholeFile(file, "2 -99\r\nA\r\nB\r\n1 abc\r\n3 4\r\n");
    std::vector<std::string> lines{"form TLDDATA0",      "select List1 1",       "visible Frame2 1",
                                   "enabled Command1 0", "keyboard Text2 *.txt", "mouse-click Command2",
                                   "form FindFile",      "mouse-click OK"};
    for (const auto& part : fs::path(file).parent_path().relative_path())
      lines.insert(lines.end(), {"pick Dir1 " + part.string(), "dblclick Dir1"});
    return Join(lines, {"pick List1 " + file, "dblclick List1", "form TLDDataType", "click Option1", "click Command3",
                        "form TLDDATA1", "mouse-click Command1"});
  }

  std::vector<std::string> RecodeThreshold() {
    InstallProgram(MainFolderProgram("RECODE"), "RECODE");
    WriteResearchGlobals();
    EXPECT_TRUE(WriteHousesDataSet());
    return {"form IRECODE", "mouse-click Command7", "keyboard Text2 abc", "press Enter"};
  }

  std::vector<std::string> MatrixEntry() {
    InstallProgram(MainFolderProgram("MATRIX"), "MATRIX");
    return {"form Matrix1", "mouse-click Command1", "form MatrixIn",        "keyboard NameText A",
            "press Enter",  "visible Frame1 1",     "keyboard Text1 2 abc", "mouse-click Command3"};
  }

  std::vector<std::string> TailprobNormalX() {
    InstallProgram(MainFolderProgram("TAILPROB"), "TAILPROB");
    EXPECT_TRUE(WriteHousesDataSet());
    return {"form TailProbMenu",   "mouse-click Option1", "mouse-click Command1",
            "form TailProbN_form", "keyboard Text1 abc",  "press Enter"};
  }

  std::vector<std::string> HumpviewLowerBound() {
    InstallProgram(MainFolderProgram("HUMPVIEW"), "HUMPVIEW");
    EXPECT_TRUE(WriteHousesDataSet());
    return Join(HumpviewToOptions(), {"mouse-click Command2", "form HUMPVIEWInfo", "keyboard Text1 1",
                                      "mouse-click Command2", "form KernelDensityOptions", "enabled NewOptions 1",
                                      "keyboard Frame3Text1 abc", "mouse-click NewOptions"});
  }

  std::vector<std::string> BinomialProbability() {
    InstallProgram(MainFolderProgram("BINOMIAL"), "BINOMIAL");
    return {"form BinMenu", "mouse-click Command8", "form BinProbN", "keyboard Text1 half", "press Enter"};
  }

  // An older data set (INPUT and DATINFO) in another folder of the history,
  // a cell of it no number; the home volume is the test's own folder, so
  // that the scan of folders stays inside it.
  std::vector<std::string> SetfolderOlderFile() {
    InstallProgram(MainFolderProgram("SETFOLDER"), "SETFOLDER");
    const std::string other = root + "/projects/gdp";
    fs::create_directories(other + "/TAVOLIN.DAT");
    WriteWholeFile(other + "/TAVOLIN.DAT/DATINFO", "2 1990 2 4 3\r\n");
    WriteWholeFile(other + "/TAVOLIN.DAT/INPUT", "2 -99\r\n GDP \r\nRate\r\n1.5 abc\r\n2\r\n3 4 5\r\n");
    WriteWholeFile(work + "/HISTORY.TXT", "\"" + other + "\"\r\n");
    env["HOME"] = root;
    return {"form TLDAT0", "click Command2", "form TLDAT1",          "dblclick TavolinDatFolders 0",
            "form TLDAT2", "click Command1", "type Text2 Converted", "click Command1"};
  }

  // An annual series of 62 observations and the lag p of a Dickey-Fuller test.
  std::vector<std::string> PerstestLag() {
    InstallProgram(MainFolderProgram("PERSTEST"), "PERSTEST");
    WriteResearchGlobals();
    fs::copy_file(MainFolderProgram(kDickeyFullerTableFile), fs::path(mainFolder) / kDickeyFullerTableFile);
    Eigen::MatrixXd x(62, 1);
    for (int t = 0; t < 62; ++t) x(t, 0) = 5 + 0.02 * t + 0.1 * ((t * 7) % 5);
    DataSetHeader h{.dataType = 1, .firstYear = 1909, .firstPeriod = 1, .periodsPerYear = 1, .n = 62, .k = 1};
    h.missingCode = kDefaultMissingValueCode;
    EXPECT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    EXPECT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"lgnp"}, "annual"));
    return SelectWholeSample(0, {"form UnitRMenu", "mouse-click Command1", "form UnitRMenuADF", "mouse-click Test3",
                                 "form URTest1", "mouse-click Command3", "keyboard Text4 4x", "mouse-click Command5"});
  }

  // price on sqft of the houses, to the kernel regression's variables form.
  std::vector<std::string> KernelVariables(const char* program) {
    InstallProgram(MainFolderProgram(program), program);
    EXPECT_TRUE(WriteHousesDataSet());
    return SelectWholeSample(
        2, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form KREGVAR", "mouse-click Command2"});
  }
  std::vector<std::string> SmoothfitBandwidth() {
    return Join(KernelVariables("SMOOTHFIT"), {"form KREGOPT", "keyboard c1 abc", "press Enter"});
  }
  std::vector<std::string> FlexmeanAlpha() {
    return Join(KernelVariables("FLEXMEAN"), {"form FLEXMEANOptions1", "keyboard Text1 abc", "mouse-click Command3"});
  }

  // The simplex options of FRAMETEST: a seed of 77 taken, then a seed that
  // is no number (0 would be a seed).
  std::vector<std::string> SimplexSeed() {
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/FRAMETEST", "FRAMETEST");
    return {"form FrameTest1", "click Command9",  "form SimplexOptions", "type Text4 77",
            "click Command1",  "form FrameTest1", "click Command9",      "form SimplexOptions",
            "equals Text4 77", "type Text4 abc",  "click Command1"};
  }

  // The constant c of c*z in the log-likelihood builder of OPTLIK.
  std::vector<std::string> OptlikConstant() {
    InstallProgram(MainFolderProgram("OPTLIK"), "OPTLIK");
    Eigen::MatrixXd x(20, 2);
    for (int t = 0; t < 20; ++t) x.row(t) << (t % 3 == 0 ? 1 : 0), 0.25 * t - 2;
    EXPECT_TRUE(WriteCrossSection(x, {"y", "x"}, "Probit test data"));
    return SelectWholeSample(2, {"form SelVarX", "mouse-click Command1", "form SelectConstants", "mouse-click Command4",
                                 "form ModelForY1", "mouse-click Command2", "form NLMODEL1", "dblclick List1 1",
                                 "click Command1", "pick List2 c*z, with c a constant", "dblclick List2",
                                 "visible Frame4 1", "type Text3 abc", "key Text3 Enter"});
  }

  // The constant c of NPLINK's first form, on the Danish money data.
  std::vector<std::string> NplinkConstant() {
    InstallProgram(MainFolderProgram("NPLINK"), "NPLINK");
    WriteResearchGlobals();
    EXPECT_TRUE(WriteDanishMoneyDataSet(dataFolder));
    return SelectWholeSample(
        3, {"form SelvarYInfo", "mouse-click Command1", "form NPLINK1", "keyboard Text2 abc", "mouse-click Command3"});
  }

  // The quantile regression's c, Output on Labour and the intercept.
  std::vector<std::string> QuantileConstant() {
    InstallProgram(MainFolderProgram("QUANTILE"), "QUANTILE");
    WriteResearchGlobals();
    Eigen::MatrixXd x(20, 2);
    for (int t = 0; t < 20; ++t)
      x.row(t) << 2 + 0.4 * ((t * 7) % 20) + ((t * 13) % 9 - 4) * 0.37, 1 + (t * 7 % 20) * 0.5;
    EXPECT_TRUE(WriteCrossSection(x, {"Output", "Labour"}, "QUANTILE test data"));
    return FirstOnTheOthers(
        2, {"form ModelForY1", "mouse-click Command2", "form Quantile4", "keyboard Text1 abc", "mouse-click Command3"});
  }

  // FLEXDENS's alpha, sqft of the houses.
  std::vector<std::string> FlexdensAlpha() {
    InstallProgram(MainFolderProgram("FLEXDENS"), "FLEXDENS");
    EXPECT_TRUE(WriteHousesDataSet());
    return Join(HumpviewToOptions(),
                {"mouse-click Command3", "form SMINKDInfo", "keyboard Text1 abc", "mouse-click Command3"});
  }

  static std::vector<std::string> HumpviewToOptions() {
    return {"form SelVar1",         "mouse-dblclick List2 1", "mouse-click Command1",     "form SELOBS",
            "mouse-click SubsetNo", "mouse-click Continue",   "form KernelDensityOptions"};
  }

  std::vector<std::string> MockgenArimaCoefficient() {
    InstallProgram(MainFolderProgram("MOCKGEN"), "MOCKGEN");
    return {"form ARTDATA0",         "mouse-click Option2", "mouse-click Command1", "form artdata2", "pick List3 p = 1",
            "mouse-click OptionsOK", "mouse-click Text1",   "keyboard Text1 abc",   "press Enter"};
  }
};

struct CancelRoad {
  const char* name;  // the entry
  const char* program;
  NumberCancelRun::Reach reach;
  // The lines after the cancel while the form waits, up to the program's
  // own end; none when the cancel ends the program.
  std::vector<std::string> after;
  // Files of the data folder that the steps before the entry write (the
  // selection's hand-over files), which the entry's end is not to touch but
  // which the folder did not hold before the run.
  std::set<std::string> madeBefore = {};
};

const CancelRoad kRoads[] = {
    {"FrametestNumber", "FRAMETEST", &NumberCancelRun::Frametest, {}},
    {"SheetloadMissingValueCode", "SHEETLOAD", &NumberCancelRun::SheetloadMissingCode, {}},
    {"TextloadDataCell", "TEXTLOAD", &NumberCancelRun::TextloadDataCell, {}},
    {"RecodeThreshold",
     "RECODE",
     &NumberCancelRun::RecodeThreshold,
     {"form IRECODE", "visible Text2 1", "equals Command13 Cancel", "mouse-click Command13"}},
    {"MatrixEntry", "MATRIX", &NumberCancelRun::MatrixEntry, {}},
    {"TailprobNormalX", "TAILPROB", &NumberCancelRun::TailprobNormalX, {}},
    {"HumpviewLowerBound", "HUMPVIEW", &NumberCancelRun::HumpviewLowerBound, {}},
    {"BinomialProbability", "BINOMIAL", &NumberCancelRun::BinomialProbability, {}},
    {"SetfolderOlderFile", "SETFOLDER", &NumberCancelRun::SetfolderOlderFile, {}},
    {"PerstestLag", "PERSTEST", &NumberCancelRun::PerstestLag, {}},
    {"SmoothfitBandwidth", "SMOOTHFIT", &NumberCancelRun::SmoothfitBandwidth, {}, {"Y.TMP", "NPXTYP.TMP"}},
    {"FlexmeanAlpha", "FLEXMEAN", &NumberCancelRun::FlexmeanAlpha, {}, {"Y.TMP"}},
    {"SimplexSeed",
     "FRAMETEST",
     &NumberCancelRun::SimplexSeed,
     // The seed taken before stays, in the box and in force.
     {"form SimplexOptions", "equals Text4 77", "click Command1", "form FrameTest1", "click Command7",
      "equals Text2 simplex r=.000000000001 m=10000 seed=77", "click Command5"}},
    {"OptlikConstant",
     "OPTLIK",
     &NumberCancelRun::OptlikConstant,
     {},
     {"MODEL.TMP", "OBS.TMP", "X.TMP", "Y.TMP", "Z.TMP"}},
    {"NplinkConstant",
     "NPLINK",
     &NumberCancelRun::NplinkConstant,
     // c stays as it was.
     {"form NPLINK1", "equals Text2 1", "mouse-click Command2", "form SelVar1", "mouse-click Command2"}},
    {"QuantileConstant",
     "QUANTILE",
     &NumberCancelRun::QuantileConstant,
     {},
     {"MODEL.TMP", "OBS.TMP", "QUANTILEMOD.TMP", "X.TMP", "Y.TMP", "Z.TMP"}},
    {"FlexdensAlpha", "FLEXDENS", &NumberCancelRun::FlexdensAlpha, {}},
    {"MockgenArimaCoefficient",
     "MOCKGEN",
     &NumberCancelRun::MockgenArimaCoefficient,
     // The box is emptied for another number.
     {"form artdata2", "equals Text1 ", "mouse-click Cancel", "form ARTDATA0", "mouse-click Command2"}},
};

struct CancelCase {
  const CancelRoad* road;
  bool escape;  // Escape in the input box, else its Cancel button
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.road->name << (c.escape ? " by Escape" : " by Cancel"); }

class NumberCancel : public NumberCancelRun, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(NumberCancel, LeavesEveryFileAsItWas) {
  const CancelCase& c = GetParam();
  std::vector<std::string> lines = (this->*(c.road->reach))();
  lines = Join(lines, {"form MyMessageBoxFrm", "expect Label2 is not a valid number!", "answer 4", "form MyInputBoxFrm",
                       "expect Label2 is not a valid number! Try again.", c.escape ? "press Escape" : "input"});
  lines = Join(lines, c.road->after);
  // The suite's folders but the programs', and the run's script and log.
  const std::set<std::string> skip = {mainFolder, log, script};
  const FolderFiles before = FilesBelow(root, skip);
  const auto run = Run(c.road->program, lines, {work}, env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  FolderFiles after = FilesBelow(root, skip);
  for (const std::string& made : c.road->madeBefore)
    EXPECT_EQ(after.erase(fs::relative(dataFolder, root) / made), 1U) << made;
  EXPECT_EQ(after, before);
}

std::vector<CancelCase> AllCases() {
  std::vector<CancelCase> cases;
  for (const CancelRoad& r : kRoads)
    for (bool escape : {false, true}) cases.push_back({&r, escape});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, NumberCancel, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<CancelCase>& info) {
                           return std::string(info.param.road->name) + (info.param.escape ? "Escape" : "Cancel");
                         });

// A program that only reads the data set leaves it as it was, also when its
// header holds no missing-value code (0): the code the selection works with
// is the suite's default in memory, not a rewrite of INPUT1.RAN.
class ReadingProgramRun : public SuiteFolders {};

TEST_F(ReadingProgramRun, LeavesADataSetWithoutMissingValueCodeByteForByte) {
  Eigen::MatrixXd x(60, 2);
  for (int t = 0; t < 60; ++t) x.row(t) << ((t * 37) % 11) * 0.5 - 2, (t * 7) % 5 + 0.25 * t;
  const struct {
    const char* program;
    std::vector<std::string> lines;
  } runs[] = {
      {"HUMPVIEW",
       Join(NumberCancelRun::HumpviewToOptions(), {"mouse-click Quit", "form SelVar1", "mouse-click Command2"})},
      {"VOLFIT",
       Join({"form GARCH0", "mouse-click Continue"}, SelectWholeSample(1, {"form GARCH1", "mouse-click Command3"}))},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.program);
    InstallProgram(MainFolderProgram(r.program), r.program);
    DataSetHeader h{.dataType = 1, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 1, .n = 60, .k = 2};
    h.missingCode = 0;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"a", "b"}, "no code"));
    const std::string before = Data("INPUT1.RAN");
    fs::remove(log);
    const auto run = Run(r.program, r.lines);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
    EXPECT_EQ(Data("INPUT1.RAN"), before);
  }
}

}  // namespace
}  // namespace tav::test
