// Every program of the suite in a frame the user has made larger than the
// forms' design size, on a screen larger still: its first form, stretched
// to the frame, passes the layout check of the scripted run (no text cut
// off, no controls over each other, every text legible). One test a
// program, so that ctest spreads the starts over the processors.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// What the work folder holds beside the annual data set every program is
// given.
enum class Needs {
  AnnualSeries,
  CrossSection,   // the program works on cross-section data alone
  MonthlySeries,  // the program converts monthly series
  AboutText,      // the text the main program hands over
  Pictures,       // a saved picture in the data folder
};

struct FirstForm {
  const char* program;
  // The form the program shows first; a program that works on a model or
  // curve another program hands over shows the box that says it has none.
  const char* form;
  Needs needs = Needs::AnnualSeries;
};

constexpr const char* kNoHandOver = "MyMessageBoxFrm";

const std::vector<FirstForm>& FirstForms() {
  static const std::vector<FirstForm> forms = {
      {"ABOUT", "TavolinAbout", Needs::AboutText},
      {"ARRANGE", "Reorder"},
      {"ASSOCTAB", "SelVar1"},
      {"BELLVIEW", "BellViewOptions"},
      {"BINOMIAL", "BinMenu"},
      {"BOXFIT", "SelVar1"},
      {"BOXPICK", "SelVar1"},
      {"BOXPOST", kNoHandOver},
      {"CATFIT", "SelVar1"},
      {"CENSFIT", "SelVar1"},
      {"CONTACT", "EMAIL1"},
      {"CONVERGE", "Convergence"},
      {"CROSSTAB", "SelVar1"},
      {"CURVEVIEW", kNoHandOver},
      {"CURVFIT", "SelVar1"},
      {"CURVMOM", "SelVar1"},
      {"DATABASE", "MDBASE"},
      {"DEDICATION", "Tribute"},
      {"DESCRIBE", "SelVar1"},
      {"DRIFTPAIR", "SelVar1"},
      {"DRIFTSIM", "DriftSim1"},
      {"DROPCOL", "SelVar1"},
      {"ECHOSCAN", "SelVar1"},
      {"FILEVIEW", "FILEVIEW0"},
      {"FLEXDENS", "SelVar1"},
      {"FLEXMEAN", "SelVar1"},
      {"FREQSHIFT", "SelVar1", Needs::MonthlySeries},
      {"HAZFITA", "SelVar1"},
      {"HAZFITB", "SelVar1"},
      {"HUMPVIEW", "SelVar1"},
      {"IMGSHOW", "PicMenu", Needs::Pictures},
      {"IVFIT", "SelVar1"},
      {"LIBSETUP", "CopyDLL1"},
      {"LINFIT", "SelVar1"},
      {"MATRIX", "Matrix1"},
      {"MOCKGEN", "ARTDATA0"},
      {"MOMFIT", "SelVar1"},
      {"MULTIDYN", "SelVar1"},
      {"MULTIPRED", "SelVar1"},
      {"NPLINK", "SelVar1"},
      {"NPLINKB", "SelVar1"},
      {"OPTLIK", "SelVar1"},
      {"PERSALT", "SelVar1"},
      {"PERSTEST", "SelVar1"},
      {"POSTFIT", kNoHandOver},
      {"POWERCALC", "t_test"},
      {"PREDPREP", "PREDPREP"},
      {"QUANTILE", "SelVar1"},
      {"RECODE", "IRECODE"},
      {"RELABEL", "IRenameVariable"},
      {"REORDER", "Reorder", Needs::CrossSection},
      {"SELFIT", "SelVar1"},
      {"SERIESVIEW", "SelVar1"},
      {"SETFOLDER", "TLDAT0"},
      {"SETNOTES", "SETNOTESmentEdit"},
      {"SHAPECAT", "ICMStart"},
      {"SHAPEIND", "ICM_IID_Frm1"},
      {"SHAPEMED", kNoHandOver},
      {"SHAPESER", "WICM_TS_Frm1"},
      {"SHAPETST", "ICMStart"},
      {"SHEETCUT", "SHEETCUT1"},
      {"SHEETLOAD", "CSV0"},
      {"SMOOTHFIT", "SelVar1"},
      {"SPECTRA", "SelVar1"},
      {"SPURIOUS", "Spur2"},
      {"SUITEPATCH", "TLXUPGRADEFORM"},
      {"SURFVIEW", "Plot3D"},
      {"Scatter", "SelVar1"},
      {"TAILPROB", "TailProbMenu"},
      {"TAVOLIN", "TavolinFront"},
      {"TAVOLINNET", "TavolinNetwork"},
      {"TEXTLOAD", "TLDDATA0"},
      {"TOURS", "Tour1"},
      {"VECRANK", "SelVar1"},
      {"VOLFIT", "GARCH0"},
      {"VOLPOST", kNoHandOver},
      {"WALKPATCH", "TLXUPGRADEFORM"},
  };
  return forms;
}

// The programs the build installs in the main folder.
std::set<std::string> InstalledPrograms() {
  std::set<std::string> names;
  std::istringstream in(TAVOLIN_SUITE_PROGRAMS);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.insert(name);
  return names;
}

TEST(FirstFormsInAnEnlargedFrame, NameEveryProgramOfTheSuite) {
  std::set<std::string> listed;
  for (const FirstForm& f : FirstForms()) EXPECT_TRUE(listed.insert(f.program).second) << f.program << " twice";
  EXPECT_EQ(listed, InstalledPrograms());
}

class FirstFormInAnEnlargedFrame : public SuiteFolders, public ::testing::WithParamInterface<FirstForm> {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    const FirstForm& f = GetParam();
    InstallProgram(MainFolderProgram(f.program), f.program);
    WriteResearchGlobals();
    // What the main program needs to show its front page at once.
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
    WriteWholeFile(work + "/NODATA.MSG", "\"Don't show me the 'no data message' anymore!\"\r\n");
    const DataSetContents longley = LongleyDataSet();
    switch (f.needs) {
      case Needs::CrossSection:
        ASSERT_TRUE(WriteHousesDataSet());
        break;
      case Needs::MonthlySeries:
        ASSERT_TRUE(WriteSeriesDataSet(dataFolder, longley.values, 3, 1947, 12, longley.names, longley.comment));
        break;
      default:
        ASSERT_TRUE(WriteDataSetFiles(dataFolder, longley));
    }
    if (f.needs == Needs::AboutText) WriteWholeFile(work + "/ABOUT.TMP", "About the data\r\nFirst line\r\n");
    if (f.needs == Needs::Pictures) fs::copy_file(MainFolderProgram("DEDICATION.BMP"), dataFolder + "/FIT00001.BMP");
    screen = root + "/screen.json";
    WriteWholeFile(screen,
                   "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1200, \"height\": 900, "
                   "\"logicalDpi\": 96}]}\n");
  }
  std::string screen;
};

TEST_P(FirstFormInAnEnlargedFrame, PassesTheLayoutCheck) {
  const FirstForm& f = GetParam();
  // Twips: 840 x 600 and 1024 x 740 pixels, between the design size of
  // 640 x 480 and the screen.
  for (const auto& [width, height] : {std::pair{12600, 9000}, std::pair{15360, 11100}}) {
    SCOPED_TRACE(width);
    WriteWholeFile(work + "/FRAMESIZE.TXT", std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n");
    const ProgramRun run = Run(f.program, {std::string("form ") + f.form, "leave"}, {work},
                               {{"QT_QPA_PLATFORM", "offscreen:configfile=" + screen}});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("layout check"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, FirstFormInAnEnlargedFrame, ::testing::ValuesIn(FirstForms()),
                         [](const ::testing::TestParamInfo<FirstForm>& p) { return std::string(p.param.program); });

}  // namespace
}  // namespace tav::test
