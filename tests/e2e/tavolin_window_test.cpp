// The main window's size and place: restored at start-up from TOPLEFT.TXT
// and fullsize.txt, centred when no place is known, kept for the next
// program when the user leaves, and never maximized on a screen no larger
// than the normal frame. The mode and place the main program leaves behind
// are what the next program reads, so the files are checked after "Just exit".
#include <filesystem>

#include "tests/e2e/main_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MainWindowRun : public MainProgramRun {
 protected:
  std::string TopLeft() const { return work + "/TOPLEFT.TXT"; }
  std::string FullSize() const { return work + "/fullsize.txt"; }
  std::string Shot(const std::string& name) const { return root + "/" + name + ".png"; }
};

TEST_F(MainWindowRun, NormalFrameOpensWhereTheLastProgramLeftIt) {
  WriteWholeFile(TopLeft(), "600\r\n450\r\n");
  const auto run = RunMain(WithJustExit({"form TavolinFront", "shot " + Shot("normal")}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Had the file been passed over, the frame would sit at 0,0 or in the middle.
  EXPECT_EQ(ReadWholeFile(TopLeft()), "600\r\n450\r\n");
  EXPECT_EQ(ReadWholeFile(FullSize()), "0\r\n");
  EXPECT_LT(PictureSize(Shot("normal")).first, 1200) << "a normal frame on a larger screen";
}

TEST_F(MainWindowRun, WithoutAPlaceTheFrameIsCentredAndThePlaceWritten) {
  const auto run = RunMain(WithJustExit({"form TavolinFront"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 1200 x 900 pixels are 18000 x 13500 twips; the frame is 9600 x 7200.
  EXPECT_EQ(ReadWholeFile(TopLeft()), "3150\r\n4200\r\n");
}

TEST_F(MainWindowRun, UnreadablePlaceIsIgnoredWithoutAQuestion) {
  // A dialogue at start-up would keep the front page from coming: the run
  // would time out. What cannot be read leaves that side at 0.
  const struct {
    const char* file;
    const char* saved;
  } cases[] = {{"1E400\r\n450\r\n", "0\r\n450\r\n"}, {"600\r\nleft\r\n", "600\r\n0\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteWholeFile(TopLeft(), c.file);
    const auto run = RunMain(WithJustExit({"form TavolinFront"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(TopLeft()), c.saved);
  }
}

TEST_F(MainWindowRun, APlaceOffTheScreenComesBackOntoIt) {
  // A place saved on a larger screen, or on a screen since taken away, is
  // brought back as far as needed to show the whole frame (9600 x 7200
  // twips); a place on a second screen stays.
  const std::string twoScreens =
      "{\"screens\": [{\"name\": \"a\", \"x\": 0, \"y\": 0, \"width\": 1200, \"height\": 900, \"logicalDpi\": 96},"
      " {\"name\": \"b\", \"x\": 1200, \"y\": 0, \"width\": 1200, \"height\": 900, \"logicalDpi\": 96}]}\n";
  const struct {
    const char* saved;
    bool secondScreen;
    const char* restored;
  } cases[] = {
      {"20000\r\n30000\r\n", false, "6300\r\n8400\r\n"}, {"-5000\r\n-3000\r\n", false, "0\r\n0\r\n"},
      {"600\r\n17000\r\n", false, "600\r\n8400\r\n"},    {"600\r\n19995\r\n", true, "600\r\n19995\r\n"},
      {"600\r\n40000\r\n", true, "600\r\n26400\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    if (c.secondScreen) WriteWholeFile(screenConfig, twoScreens);
    WriteWholeFile(TopLeft(), c.saved);
    const auto run = RunMain(WithJustExit({"form TavolinFront"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(TopLeft()), c.restored);
  }
}

TEST_F(MainWindowRun, AnyNonZeroFlagMaximizesTheFrameOnALargeScreen) {
  WriteWholeFile(FullSize(), "2\r\n");
  const auto run = RunMain(WithJustExit({"form TavolinFront", "shot " + Shot("maximized")}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The whole screen but for the window's frame; a normal frame is 640 wide.
  EXPECT_GT(PictureSize(Shot("maximized")).first, 1150);
  EXPECT_GT(PictureSize(Shot("maximized")).second, 850);
  // Leaving saves the mode the window is in, and the normal size and place
  // it goes back to when restored: the normal frame, centred.
  EXPECT_EQ(ReadWholeFile(FullSize()), "1\r\n");
  EXPECT_TRUE(Exists(TopLeft()));
  EXPECT_EQ(ReadWholeFile(work + "/FRAMESIZE.TXT"), "9600\r\n7200\r\n");
}

TEST_F(MainWindowRun, SmallScreenKeepsTheNormalFrameAndSavesNothing) {
  UseScreen(640, 480);  // exactly the normal frame: 9600 x 7200 twips
  WriteWholeFile(FullSize(), "1\r\n");
  WriteWholeFile(TopLeft(), "600\r\n450\r\n");
  const auto run = RunMain(WithJustExit({"form TavolinFront", "shot " + Shot("small")}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(PictureSize(Shot("small")).second, 480) << "not maximized";
  EXPECT_EQ(ReadWholeFile(FullSize()), "1\r\n");
  EXPECT_EQ(ReadWholeFile(TopLeft()), "600\r\n450\r\n");
}

}  // namespace
}  // namespace tav::test
