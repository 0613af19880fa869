// The guided-tour offer and the picture help, driven through a test program
// with a plot window.
#include <cstdint>
#include <filesystem>

#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class TourRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/TOURTEST", "TOURTEST");
  }
  // A run on a desktop where no browser or image program can be started
  // (or, with the association switch, where none is set for the document).
  ProgramRun RunWithoutDesktop(const std::vector<std::string>& lines, const char* lack = "TAVOLIN_SCRIPT_NO_DESKTOP") {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    WriteWholeFile(script, text);
    std::error_code ec;
    fs::remove(log, ec);
    return RunProgram(mainFolder + "/TOURTEST", {work},
                      {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}, {lack, "1"}}, 60);
  }
  std::vector<ProgramStart> Ended() const { return Started("TAVOLIN", {work}); }
  // The document opened with the desktop's program, then the end of the program.
  std::vector<ProgramStart> OpenedThenEnded(const std::string& document) const {
    return {{"xdg-open", {document}}, {"TAVOLIN", {work}}};
  }
  void OfflinePage() { WriteWholeFile(mainFolder + "/TOURTEST.HTM", "<html></html>\n"); }
};

// Lines that find the plot window, ask for its state and end the program.
std::vector<std::string> ThenStateIs(std::vector<std::string> lines, const std::string& state) {
  for (const char* l : {"form TourTest1", "click Command2"}) lines.push_back(l);
  lines.push_back("equals Text1 " + state);
  lines.push_back("click Command3");
  return lines;
}

TEST_F(TourRun, OfflinePageIsOfferedAndYesOpensTheChosenPage) {
  OfflinePage();
  WriteWholeFile(mainFolder + "/URLNWT.TXT", "\"https://tours.example.net/tav\"\r\n");
  struct Case {
    int online;
    std::string page;
  };
  for (const Case& c :
       {Case{0, mainFolder + "/TOURTEST.HTM"}, Case{1, "https://tours.example.net/tav/TavolinTours/TOURTEST.HTM"}}) {
    const auto run = Run("TOURTEST", ThenStateIs({"form GuidedTour", "expect Label1 available offline at",
                                                  "expect Label1      " + mainFolder + "/TOURTEST.HTM",
                                                  "expect Label1      https://tours.example.net/tav/TavolinTours/"
                                                  "TOURTEST.HTM",
                                                  "visible Check1 1", "expect Check1 Take ONLINE tour",
                                                  "check Check1 " + std::to_string(c.online), "mouse-click Command2"},
                                                 "tour=0 frame=0"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), OpenedThenEnded(c.page));
    EXPECT_FALSE(Exists(work + "/TOURTEST.NOT"));
  }
}

TEST_F(TourRun, ListedTourIsOnlineOnly) {
  // Pairs of lines: a page, then a line that is not compared.
  WriteWholeFile(mainFolder + "/TOURSLIST.TXT", "\"OTHER.HTM\"\r\n\"TOURTEST.HTM\"\r\n\"tourtest.htm\"\r\n1\r\n");
  const auto run = Run("TOURTEST", ThenStateIs({"form GuidedTour", "expect Label1 available online only, at",
                                                "visible Check1 0", "click Command2"},
                                               "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), OpenedThenEnded("https://tavolin.example.org/TavolinTours/TOURTEST.HTM"));
}

TEST_F(TourRun, NoTourNoOffer) {
  WriteWholeFile(mainFolder + "/TOURSLIST.TXT", "\"OTHER.HTM\"\r\n\"TOURTEST.HTM\"\r\n");
  const auto run = Run("TOURTEST", ThenStateIs({}, "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

TEST_F(TourRun, NotNowLeavesNoTraceNeverDeclinesForThisWorkFolder) {
  OfflinePage();
  auto run = Run("TOURTEST", ThenStateIs({"form GuidedTour", "click Command3"}, "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
  EXPECT_FALSE(Exists(work + "/TOURTEST.NOT"));

  run = Run("TOURTEST", ThenStateIs({"form GuidedTour", "click Command1"}, "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
  EXPECT_EQ(ReadWholeFile(work + "/TOURTEST.NOT"),
            "\" does not want to see the message regarding guided tour " + mainFolder + "/TOURTEST.HTM\"\r\n");

  // The offer does not come again on this work folder...
  run = Run("TOURTEST", ThenStateIs({}, "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // ...but does on another.
  const std::string other = root + "/other";
  WriteWholeFile(other + "/STARTDIR", "\"" + start + "\"\r\n");
  run = Run("TOURTEST", {"form GuidedTour", "click Command3", "form TourTest1", "click Command3"}, {other});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(TourRun, NeverWithoutAWritableWorkFolderJustCloses) {
  OfflinePage();
  fs::create_directories(work + "/TOURTEST.NOT");  // the marker cannot be written
  const auto run = Run("TOURTEST", ThenStateIs({"form GuidedTour", "click Command1"}, "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

TEST_F(TourRun, FailedBrowserLeavesOnlyCancel) {
  OfflinePage();
  struct Case {
    const char* lack;
    std::string message;
  };
  for (const Case& c :
       {Case{"TAVOLIN_SCRIPT_NO_DESKTOP", "Tavolin had a problem running your web browser."},
        Case{"TAVOLIN_SCRIPT_NO_ASSOCIATION", "Tavolin could not find a program of this desktop that opens"}}) {
    SCOPED_TRACE(c.lack);
    const auto run = RunWithoutDesktop(
        ThenStateIs({"form GuidedTour", "click Command2", "form MyMessageBoxFrm", "expect Label1 Browser Unavailable",
                     "expect Label2 " + c.message, "answer 1", "form GuidedTour", "enabled Command1 0",
                     "enabled Command2 0", "expect Command3 Cancel", "enabled Command3 1", "mouse-click Command3"},
                    "tour=0 frame=0"),
        c.lack);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Ended());
  }
}

// The program's setup decides, not its name.
TEST_F(TourRun, SomeProgramsMinimizeTheSuiteWhileTheTourIsRead) {
  InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/TOURTEST", "LINFIT");
  WriteWholeFile(mainFolder + "/LINFIT.HTM", "<html></html>\n");
  const std::string minimizes =
      "Do you want to take the guided tour? If you click 'Yes', Tavolin will be minimized: restore it from the "
      "desktop's list of open windows. If you click 'Not now'";
  struct Case {
    bool trait;
    std::string offer;
    std::string state;
  };
  for (const Case& c : {Case{true, minimizes, "tour=0 frame=1"},
                        Case{false, "Do you want to take the guided tour? If you click 'Not now'", "tour=0 frame=0"}}) {
    SCOPED_TRACE(c.trait);
    WriteWholeFile(work + "/TOURTEST.CFG", c.trait ? "minimize=1\n" : "");
    const auto run =
        Run("LINFIT", ThenStateIs({"form GuidedTour", "expect Label1 " + c.offer, "click Command2"}, c.state));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), OpenedThenEnded(mainFolder + "/LINFIT.HTM"));
  }
}

// --- Picture help ---

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b.at(at + i));
  return v;
}

struct Bitmap {
  int width = 0, height = 0, bits = 0;
  std::string bytes;
  // Red, green, blue of pixel (x, y), y from the top.
  uint32_t rgb(int x, int y) const {
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t at = U32(bytes, 10) + stride * (height - 1 - y) + static_cast<size_t>(x) * bits / 8;
    auto c = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(at + i))); };
    return c(2) << 16 | c(1) << 8 | c(0);
  }
};

Bitmap ReadBitmap(const std::string& path) {
  Bitmap b;
  b.bytes = ReadWholeFile(path);
  if (b.bytes.size() < 54 || b.bytes.compare(0, 2, "BM") != 0) return b;
  b.width = static_cast<int>(U32(b.bytes, 18));
  b.height = static_cast<int>(U32(b.bytes, 22));
  b.bits = static_cast<int>(U32(b.bytes, 28) & 0xFFFF);
  return b;
}

TEST_F(TourRun, PictureHelpSavesThePlotAsABitmapAndOpensIt) {
  const std::string bitmap = work + "/BITMAP.TMP";
  const auto run =
      Run("TOURTEST",
          ThenStateIs(
              {"form TourTest1", "click Command1", "form APicPrn", "expect Label0 How to print and/or edit pictures",
               "expect Text1 There are two ways to print or edit a picture:",
               "expect Text1 (1) Save the picture first. The picture will then be "
               "stored in sub-folder TAVOLIN.DAT as a bitmap file",
               "expect Text1 (2) Open the picture in an image program now, and save it "
               "under another name (the initial path is " +
                   bitmap + ").",
               "expect Text1 Note that the bottom of the picture frame", "visible Command2 1", "click Command2"},
              "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), OpenedThenEnded(bitmap));
  EXPECT_EQ(ReadWholeFile(dataFolder + "/EXIST.TMP"), "\"?\"\r\n");

  // The plot as drawn: 4000 x 3000 twips, a red block top left, white below the blue diagonal.
  const Bitmap b = ReadBitmap(bitmap);
  ASSERT_EQ(b.width, 267) << "not a BMP file";
  ASSERT_EQ(b.height, 200);
  ASSERT_TRUE(b.bits == 24 || b.bits == 32) << b.bits;
  EXPECT_EQ(b.rgb(10, 10), 0xFF0000u);
  EXPECT_EQ(b.rgb(260, 190), 0xFFFFFFu);
  bool blue = false;
  for (int y = 90; y < 110; ++y) blue = blue || b.rgb(133, y) == 0x0000FFu;
  EXPECT_TRUE(blue);
}

TEST_F(TourRun, PictureHelpTestsTheDataFolderOnlyOnce) {
  // The probe is removed between the two openings: the second remembers.
  const auto run = Run(
      "TOURTEST", ThenStateIs({"form TourTest1", "click Command1", "form APicPrn", "expect Text1 There are two ways",
                               "click Command1", "form TourTest1", "click Command7", "click Command1", "form APicPrn",
                               "expect Text1 There are two ways", "click Command1"},
                              "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/EXIST.TMP"));
}

TEST_F(TourRun, PictureHelpWithAnUnwritableDataFolderOffersOnlyTheImageProgram) {
  fs::create_directories(dataFolder + "/EXIST.TMP");  // the probe cannot be written
  const auto run =
      Run("TOURTEST",
          ThenStateIs({"form TourTest1", "click Command1", "form APicPrn",
                       "expect Text1 Open the picture in an image program now, and save it under "
                       "another name (the initial path is " +
                           work + "/BITMAP.TMP).",
                       "visible Command2 1", "form TourTest1", "click Command2",
                       "expect Text1 help=Open the picture in an image program now", "form APicPrn", "click Command1"},
                      "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Exists(work + "/BITMAP.TMP"));
}

TEST_F(TourRun, PictureHelpWithoutAPlotOnlyExplainsSaving) {
  const auto run = Run("TOURTEST", {"form TourTest1", "click Command6", "form NoPlot", "click Command1", "form APicPrn",
                                    "expect Text1 In order to print or edit a picture, save it first.",
                                    "visible Command2 0", "click Command1", "form NoPlot", "click Command3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/BITMAP.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/EXIST.TMP")) << "no save, no write test";
}

TEST_F(TourRun, PictureHelpInFullSizeModeAdvisesOnTheSize) {
  const auto run = Run("TOURTEST", {"form TourTest1", "click Command4", "click Command1", "form APicPrn",
                                    "expect Text1 If so, run Tavolin in default screen mode.", "click Command1",
                                    "form TourTest1", "click Command5", "form Plot3D", "click Command1", "form APicPrn",
                                    "expect Text1 default screen mode, or resize the picture using the scroll bars "
                                    "before you save it.",
                                    "click Command1", "form Plot3D", "click Command3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(TourRun, ImageProgramThatCannotStartKeepsTheFormWithTheButtonDisabled) {
  const auto run = RunWithoutDesktop(
      ThenStateIs({"form TourTest1", "click Command1", "form APicPrn", "click Command2", "form MyMessageBoxFrm",
                   "expect Label1 TOURTEST", "expect Label2 Cannot open this picture in an image program!", "answer 1",
                   "form APicPrn", "enabled Command2 0", "click Command1"},
                  "tour=0 frame=0"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

}  // namespace
}  // namespace tav::test
