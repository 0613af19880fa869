// ABOUT: the text the main program hands over, the removal of a data folder
// on "Remove TAVOLIN.DAT and exit", and the end of the suite from it.
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Runs the ABOUT program under scripts and checks the screen, the programs it starts and the files
// it leaves. Each test prepares the work folder first: ABOUT.TMP carries the text to show, and
// DELETE_TAVOLINDAT.TMP, when it names a folder, brings up the removal choices. Leaving by
// ClearText goes back to TAVOLIN and keeps ABOUT.TMP, while quitting by Command1 starts nothing
// and normally deletes it, so tests that quit in a loop must write the text again.
class AboutRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("ABOUT"), "ABOUT");
    // The first line becomes the caption of AboutFrame, and the lines after it are shown in Text1.
    WriteAbout(work, "About the data\r\nFirst line\r\nSecond line\r\n");
  }
  static void WriteAbout(const std::string& workFolder, const std::string& bytes) {
    WriteWholeFile(workFolder + "/ABOUT.TMP", bytes);
  }
  static void AskToRemove(const std::string& workFolder, const std::string& folder) {
    WriteWholeFile(workFolder + "/DELETE_TAVOLINDAT.TMP", folder + "\r\n");
  }
  static void MakeDataSet(const std::string& folder) {
    fs::create_directories(folder);
    WriteWholeFile(folder + "/INPUT1.RAN", "values");
    WriteWholeFile(folder + "/INPUT2.RAN", "names");
    WriteWholeFile(folder + "/OUTPUT.TXT", "results");
  }
  std::string DeleteRequest() const { return work + "/DELETE_TAVOLINDAT.TMP"; }
};

// Byte 0x80 has to appear as the euro sign and 0xE9 as é. The last line has no line end and must
// be shown all the same.
TEST_F(AboutRun, ShowsTheHandedOverTextAndGoesBackToTheMainProgram) {
  // Windows-1252 in the file, UTF-8 on the screen.
  WriteAbout(work, "Current input file in folder C\r\nFirst line\r\nPrix: 5\x80 caf\xE9\r\nLast line");
  // A request without a folder leaves ABOUT showing the text alone.
  WriteWholeFile(DeleteRequest(), "   \r\n");
  const auto run = Run(
      "ABOUT", {"form TavolinAbout", "expect AboutFrame Current input file in folder C", "expect Text1 First line",
                "expect Text1 Prix: 5€ café", "expect Text1 Last line", "visible Frame1 0", "mouse-click ClearText"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(work + "/ABOUT.TMP")) << "the main program removes it when the user leaves the suite";
  EXPECT_FALSE(Exists(DeleteRequest()));
}

TEST_F(AboutRun, FontFileAsksForTheFixedPitchFontWithOne) {
  // Blanks around the 1 are accepted. Any other content tried here, or no file at all, gives
  // Arial.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {{"1\r\n", "Courier New"},
                                                                                 {" 1 \r\n", "Courier New"},
                                                                                 {"0\r\n", "Arial"},
                                                                                 {"one\r\n", "Arial"},
                                                                                 {std::nullopt, "Arial"}};
  for (const auto& [content, font] : cases) {
    SCOPED_TRACE(content.value_or("(no file)"));
    std::error_code ec;
    // The file of the round before has to go, or the last case, which writes none, would still
    // find "one" there.
    fs::remove(work + "/ABOUTTEXTFONT.TMP", ec);
    if (content) WriteWholeFile(work + "/ABOUTTEXTFONT.TMP", *content);
    // Only Text1 changes its font; the frame stays in Arial in every case. Leaving by ClearText
    // keeps ABOUT.TMP, so the text written in SetUp serves all the rounds.
    const auto run =
        Run("ABOUT", {"form TavolinAbout", "font Text1 " + font, "font AboutFrame Arial", "click ClearText"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

TEST_F(AboutRun, MissingTextEndsTheProgramWithItsMessage) {
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "empty ABOUT.TMP" : "no ABOUT.TMP");
    // In the second round the file is already gone; fs::remove then just returns false. An empty
    // file must lead to the same "does not exist" message as a missing one.
    fs::remove(work + "/ABOUT.TMP");
    if (emptyFile) WriteWholeFile(work + "/ABOUT.TMP", "");
    // The box wraps its text: each piece is looked for on its own.
    const auto run = Run("ABOUT", {"form MyMessageBoxFrm", "expect Label1 Fatal error in module ABOUT",
                                   "expect Label2 File " + work + "/ABOUT.TMP does not exist.",
                                   "expect Label2 be terminated!", "answer 1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), NoStarts()) << "no program of the suite is started";
    EXPECT_FALSE(Exists(work + "/ACTIVEMODULE.TXT"));
  }
}

TEST_F(AboutRun, MovesTheDataFolderIntoTheTrashBinBesideAnEarlierOne) {
  MakeDataSet(dataFolder);
  // The full path of the data folder is appended to TrashBin, so a folder /a/TAVOLIN.DAT would go
  // to TrashBin/a/TAVOLIN.DAT below the work folder.
  const std::string trash = work + "/TrashBin" + dataFolder;
  fs::create_directories(trash);
  WriteWholeFile(trash + "/INPUT1.RAN", "earlier");
  AskToRemove(work, dataFolder);
  // The plain target is already taken, so Text2 must offer the same path with " (2)" added.
  // Option2 chooses the move, and Command1 carries it out and quits.
  const auto run = Run("ABOUT", {"form TavolinAbout", "visible Frame1 1", "expect Text1 Second line",
                                 "expect Text1 Files in " + dataFolder, "expect List1 " + dataFolder + "/OUTPUT.TXT",
                                 "equals Text2 " + trash + " (2)", "click Option2", "click Command1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts()) << "quitting ends the suite";
  EXPECT_FALSE(Exists(dataFolder));
  EXPECT_EQ(ReadWholeFile(trash + " (2)/INPUT1.RAN"), "values");
  EXPECT_EQ(ReadWholeFile(trash + " (2)/INPUT2.RAN"), "names");
  EXPECT_EQ(ReadWholeFile(trash + " (2)/OUTPUT.TXT"), "results");
  EXPECT_EQ(ReadWholeFile(trash + "/INPUT1.RAN"), "earlier") << "an earlier removal is never replaced";
  EXPECT_FALSE(Exists(DeleteRequest()));
}

TEST_F(AboutRun, DeletesOnlyTheListedFilesAndSaysWhatStays) {
  MakeDataSet(dataFolder);
  fs::create_directories(dataFolder + "/own");
  WriteWholeFile(dataFolder + "/own/notes.txt", "mine");
  WriteWholeFile(start + "/beside.txt", "mine too");
  AskToRemove(work, dataFolder);
  // Option1 chooses deletion. The subfolder "own" keeps the data folder from becoming empty, so
  // the folder itself has to stay and the box says so.
  const auto run = Run("ABOUT", {"form TavolinAbout", "click Option1", "click Command1", "form MyMessageBoxFrm",
                                 "expect Label2 still holds files or folders", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/INPUT1.RAN"));
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  EXPECT_EQ(ReadWholeFile(dataFolder + "/own/notes.txt"), "mine") << "nothing is deleted beyond the listing";
  EXPECT_EQ(ReadWholeFile(start + "/beside.txt"), "mine too");
}

TEST_F(AboutRun, RefusesAFolderThatIsNotADataFolder) {
  // The two paths differ where the request reaches the folder by a detour, such as a link or "..",
  // so the survival check looks at the real place.
  struct Folders {
    std::string named;  // in DELETE_TAVOLINDAT.TMP
    std::string real;   // the folder whose files must survive
  };
  struct Case {
    std::string name;
    std::string workFolder;
    // Run inside the loop and not while the table is built, because each round first clears the
    // folders that these functions fill.
    std::function<Folders()> setUp;
    std::string reason;
  };
  const std::string other = start + "/other";
  const std::string inside = dataFolder + "/w";  // a work folder inside the data folder
  const std::vector<Case> cases = {{"named otherwise", work,
                                    [&] {
                                      // The data set is complete, so the folder's name is the only
                                      // thing left to refuse.
                                      MakeDataSet(other + "/DATA");
                                      return Folders{other + "/DATA", other + "/DATA"};
                                    },
                                    "not named TAVOLIN.DAT"},
                                   {"through ..", work,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      fs::create_directories(other);
                                      // The path leads back to the data folder itself, and is
                                      // refused for its spelling alone. The folder "other" must
                                      // exist for the path to resolve.
                                      return Folders{other + "/../TAVOLIN.DAT", dataFolder};
                                    },
                                    "\"..\""},
                                   {"relative", work,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      return Folders{"TAVOLIN.DAT", dataFolder};
                                    },
                                    "not a full path"},
                                   {"without a data set", work,
                                    [&] {
                                      fs::create_directories(other + "/TAVOLIN.DAT");
                                      // OUTPUT.TXT alone does not make a data set; both input
                                      // files are missing here.
                                      WriteWholeFile(other + "/TAVOLIN.DAT/OUTPUT.TXT", "results");
                                      return Folders{other + "/TAVOLIN.DAT", other + "/TAVOLIN.DAT"};
                                    },
                                    "INPUT1.RAN and INPUT2.RAN"},
                                   {"a link", work,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      fs::create_directories(other);
                                      // The link bears the right name and leads to the real data
                                      // folder, yet it must be refused as a link.
                                      fs::create_directory_symlink(dataFolder, other + "/TAVOLIN.DAT");
                                      return Folders{other + "/TAVOLIN.DAT", dataFolder};
                                    },
                                    "a link"},
                                   // Another project's data set, named directly or
                                   // through a linked folder above it.
                                   {"another project's data folder", work,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      MakeDataSet(other + "/project/TAVOLIN.DAT");
                                      return Folders{other + "/project/TAVOLIN.DAT", other + "/project/TAVOLIN.DAT"};
                                    },
                                    "not the data folder of the current start-up folder"},
                                   {"through a linked parent", work,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      MakeDataSet(other + "/project/TAVOLIN.DAT");
                                      // Here the last part of the path is a real folder and only
                                      // its parent is a link, so a check of the last part alone
                                      // would not notice it.
                                      fs::create_directory_symlink(other + "/project", other + "/link");
                                      return Folders{other + "/link/TAVOLIN.DAT", other + "/project/TAVOLIN.DAT"};
                                    },
                                    "not the data folder of the current start-up folder"},
                                   {"holding the work folder", inside,
                                    [&] {
                                      MakeDataSet(dataFolder);
                                      fs::create_directories(inside);
                                      // This case runs with its own work folder, which needs a
                                      // STARTDIR naming the start-up folder. Clearing dataFolder
                                      // removes it as well, so it is made anew here.
                                      WriteWholeFile(inside + "/STARTDIR", "\"" + start + "\"\r\n");
                                      return Folders{dataFolder, dataFolder};
                                    },
                                    "work folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // remove_all deletes a symbolic link itself and does not follow it, so links made by an
    // earlier case do not lead the clean-up elsewhere.
    fs::remove_all(other, ec);
    fs::remove_all(dataFolder, ec);
    // Has to come before the two writes below: in the last case the work folder exists only once
    // setUp has made it.
    const Folders folders = c.setUp();
    WriteAbout(c.workFolder, "About\r\nText\r\n");  // the last run's quit deleted it
    AskToRemove(c.workFolder, folders.named);
    // The reason is shown in Text1 and both options are disabled, so Command1 can only quit.
    const auto run = Run("ABOUT",
                         {"form TavolinAbout", "visible Frame1 1", "expect Text1 will not be deleted or moved: ",
                          "expect Text1 " + c.reason, "enabled Option1 0", "enabled Option2 0", "click Command1"},
                         {c.workFolder});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), NoStarts());
    EXPECT_EQ(ReadWholeFile(folders.real + "/OUTPUT.TXT"), "results");
    // The case without a data set never had an INPUT1.RAN, and reading it is expected to give an
    // empty text.
    EXPECT_EQ(ReadWholeFile(folders.real + "/INPUT1.RAN"), c.name == "without a data set" ? "" : "values");
    EXPECT_FALSE(Exists(c.workFolder + "/TrashBin"));
  }
}

TEST_F(AboutRun, QuitDeletesTheSessionFilesUnlessTheDeveloperMarkerKeepsThem) {
  // The round without the marker comes first, since the marker file, once written, is not removed
  // again in this loop.
  for (const bool marker : {false, true}) {
    SCOPED_TRACE(marker ? "with the marker" : "without the marker");
    MakeDataSet(dataFolder);
    const std::vector<std::string> session = {work + "/Global.var",      work + "/LASTMENU.TXT",
                                              work + "/STARTDIR.TMP",    work + "/bitmap.tmp",
                                              dataFolder + "/WALDT.TMP", dataFolder + "/Plot3D.tmp"};
    for (const auto& f : session) WriteWholeFile(f, "1\r\n");
    WriteWholeFile(work + "/RELOAD.ON", "1\r\n");
    // Ends in .TMP like some session files but lies in the start-up folder and belongs to the
    // user, so it must survive both rounds.
    WriteWholeFile(start + "/MINE.TMP", "the user's");
    if (marker) WriteWholeFile(mainFolder + "/817256390.TXT", "keep\r\n");
    AskToRemove(work, dataFolder);
    // Neither option is clicked before Command1, so the program quits without removing the data
    // folder although a request names it.
    const auto run = Run("ABOUT", {"form TavolinAbout", "click Command1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), NoStarts());
    // Without the marker each session file must be gone (false), with it each must still be there
    // (true). RELOAD.ON and ACTIVEMODULE.TXT below are absent in both rounds.
    for (const auto& f : session) EXPECT_EQ(Exists(f), marker) << f;
    EXPECT_EQ(Exists(work + "/ABOUT.TMP"), marker);
    EXPECT_FALSE(Exists(work + "/RELOAD.ON"));
    EXPECT_FALSE(Exists(work + "/ACTIVEMODULE.TXT"));
    for (const char* kept : {"/INPUT1.RAN", "/INPUT2.RAN", "/OUTPUT.TXT"}) EXPECT_TRUE(Exists(dataFolder + kept));
    EXPECT_TRUE(Exists(start + "/MINE.TMP"));
    // Only STARTDIR.TMP counts as a session file; STARTDIR, without the extension, stays.
    EXPECT_TRUE(Exists(work + "/STARTDIR"));
    EXPECT_TRUE(Exists(mainFolder + "/ABOUT"));
    EXPECT_TRUE(Exists(mainFolder + "/TAVOLIN"));
    // The quit in the first round deletes ABOUT.TMP, and without it the second run would end with
    // the fatal error box.
    WriteAbout(work, "About\r\nText\r\n");
  }
}

}  // namespace
}  // namespace tav::test
