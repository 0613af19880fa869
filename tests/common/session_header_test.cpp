#include "common/session_header.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/append_file.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A start-up folder and a main folder of their own; the current folder and
// the session's folders come back afterwards.
class OutputTextSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "tavolin_output_XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "start" / "TAVOLIN.DAT");
    fs::create_directories(root_ / "main");
    savedFolder_ = fs::current_path();
    savedStart_ = S().StartFolder;
    savedMain_ = S().MainFolder;
    S().StartFolder = (root_ / "start").string() + "/";
    S().MainFolder = (root_ / "main").string();
    // The data home, where a text goes that the data folder cannot keep.
    if (const char* home = std::getenv("XDG_DATA_HOME")) savedDataHome_ = home;
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(savedFolder_);
    S().StartFolder = savedStart_;
    S().MainFolder = savedMain_;
    if (savedDataHome_)
      setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }
  fs::path Output() const { return root_ / "start" / "TAVOLIN.DAT" / "OUTPUT.TXT"; }
  std::string Read(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteCompileDate(const std::string& content) const {
    std::ofstream(root_ / "main" / "COMPDATE.TXT", std::ios::binary) << content;
  }

  fs::path root_;

 private:
  fs::path savedFolder_;
  std::string savedStart_, savedMain_;
  std::optional<std::string> savedDataHome_;
};

const std::string kDashes(46, '-');

TEST_F(OutputTextSession, HeaderSeparatesFromEarlierText) {
  WriteCompileDate("2012,6,6\r\n");
  WriteSessionHeader("Wednesday December 16, 2026", "09:05:01");
  const std::string first =
      "Tavolin [June 6, 2012]\r\nSession date: Wednesday December 16, 2026\r\n"
      "Session time: 09:05:01\r\n" +
      kDashes + "\r\n";
  EXPECT_EQ(Read(Output()), first);
  EXPECT_EQ(fs::current_path(), fs::path(S().StartFolder).parent_path());

  fs::remove(root_ / "main" / "COMPDATE.TXT");
  WriteSessionHeader("Thursday December 17, 2026", "23:59:59");
  EXPECT_EQ(Read(Output()), first + "\r\n" + kDashes +
                                "\r\nTavolin\r\nSession date: Thursday December 17, 2026\r\n"
                                "Session time: 23:59:59\r\n" +
                                kDashes + "\r\n");
}

TEST_F(OutputTextSession, HeaderOnEmptyOrOneLineFile) {
  std::ofstream(Output(), std::ios::binary).flush();
  WriteSessionHeader("D", "T");
  EXPECT_EQ(Read(Output()).substr(0, 9), "Tavolin\r\n");

  std::ofstream(Output(), std::ios::binary) << "earlier";  // one line, no line end
  WriteSessionHeader("D", "T");
  EXPECT_EQ(Read(Output()).substr(0, 9 + 48), "earlier\r\n" + kDashes + "\r\n");
}

TEST_F(OutputTextSession, NoHeaderWithoutDataFolderOrStartFolder) {
  fs::remove_all(root_ / "start" / "TAVOLIN.DAT");
  EXPECT_EQ(WriteSessionHeader("D", "T").outcome, OutputAppend::Outcome::NoDataFolder);
  EXPECT_FALSE(fs::exists(root_ / "start" / "TAVOLIN.DAT"));

  S().StartFolder = (root_ / "gone").string() + "/";
  WriteSessionHeader("D", "T");
  EXPECT_FALSE(fs::exists(root_ / "gone"));
}

TEST_F(OutputTextSession, ATextThatCannotBeAppendedIsKeptAndGoesFirstLater) {
  // A folder of that name cannot be appended to, whoever runs the test.
  fs::create_directory(Output());
  const OutputAppend failed = AppendSessionText("results\r\n", "D", "T");
  ASSERT_TRUE(failed.failed());
  EXPECT_EQ(failed.cause, "a folder, not a file");
  EXPECT_EQ(failed.text.substr(0, 9), "Tavolin\r\n");
  EXPECT_EQ(failed.text.substr(failed.text.size() - 9), "results\r\n");
  // The append kept it itself, once.
  EXPECT_EQ(Read(KeptOutputPath(Output())), failed.text);

  // Once the output text can be written, the kept text goes in first, and
  // the next header is separated from it.
  fs::remove(Output());
  const OutputAppend later = AppendSessionText("more\r\n", "D2", "T2");
  EXPECT_FALSE(later.failed()) << later.cause;
  const std::string out = Read(Output());
  EXPECT_EQ(out.substr(0, failed.text.size()), failed.text);
  EXPECT_EQ(out.substr(failed.text.size(), 2 + 48), "\r\n" + kDashes + "\r\n");
  EXPECT_EQ(out.substr(out.size() - 6), "more\r\n");
  EXPECT_FALSE(fs::exists(KeptOutputPath(Output())));
}

// Whatever keeps the output text from taking a text (a folder or a FIFO in
// its place, a full disk), the append keeps the text itself, in the kept file
// that is last, or, when the disk takes no byte, by renaming the file that
// holds it too; the message names where it is. A keep that fails leaves no
// empty kept file, whose name the rename would need.
TEST_F(OutputTextSession, TheAppendKeepsWhatItCannotAppendAndTheMessageSaysWhere) {
  const fs::path folder = Output().parent_path();
  const fs::path session = folder / "OUTPUT.TMP";
  enum class Fault { Folder, Fifo, FullDisk };
  const struct {
    const char* what;
    Fault fault;
    std::vector<const char*> keptBefore;
    bool sessionFile;
    std::string says;
    const char* holder;  // the file that holds the text afterwards
  } cases[] = {
      {"a folder, nothing kept",
       Fault::Folder,
       {},
       true,
       "(a folder, not a file).\r\nIt has been kept in TAVOLIN.DAT/OUTPUTKEPT.TXT and goes to OUTPUT.TXT first "
       "when OUTPUT.TXT can be written again.",
       "OUTPUTKEPT.TXT"},
      {"a FIFO, two kept",
       Fault::Fifo,
       {"OUTPUTKEPT.TXT", "OUTPUTKEPT2.TXT"},
       false,
       "(not a regular file).\r\nIt has been kept in TAVOLIN.DAT/OUTPUTKEPT2.TXT and goes",
       "OUTPUTKEPT2.TXT"},
      {"full disk, two kept",
       Fault::FullDisk,
       {"OUTPUTKEPT.TXT", "OUTPUTKEPT2.TXT"},
       true,
       "(No space left on device).\r\nTAVOLIN.DAT/OUTPUT.TMP has been renamed to TAVOLIN.DAT/OUTPUTKEPT3.TXT, "
       "which goes",
       "OUTPUTKEPT3.TXT"},
      {"full disk, nothing kept",
       Fault::FullDisk,
       {},
       true,
       "(No space left on device).\r\nTAVOLIN.DAT/OUTPUT.TMP has been renamed to TAVOLIN.DAT/OUTPUTKEPT.TXT,",
       "OUTPUTKEPT.TXT"},
      {"full disk, no file holds the text",
       Fault::FullDisk,
       {"OUTPUTKEPT.TXT", "OUTPUTKEPT2.TXT"},
       false,
       "(No space left on device).\r\nIt could not be kept in TAVOLIN.DAT/OUTPUTKEPT2.TXT either (No space left on "
       "device).",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : c.keptBefore) std::ofstream(folder / name, std::ios::binary) << "earlier\r\n";
    std::ofstream(session, std::ios::binary) << "session\r\n";
    if (c.fault == Fault::Folder) fs::create_directory(Output());
    if (c.fault == Fault::Fifo) {
      ASSERT_EQ(::mkfifo(Output().c_str(), 0600), 0);
    }
    if (c.fault == Fault::FullDisk) FailAppendWritesForTesting(0, ENOSPC);
    const OutputAppend a = AppendSessionText("session\r\n", "D", "T", c.sessionFile ? session : fs::path());
    FailAppendWritesForTesting(-1, 0);
    ASSERT_TRUE(a.failed());
    const std::string said = UnappendedOutputMessage(a, "The results");
    const std::string opening = "The results could not be written to TAVOLIN.DAT/OUTPUT.TXT ";
    EXPECT_EQ(said.substr(0, opening.size()), opening);
    EXPECT_EQ(said.substr(opening.size(), c.says.size()), c.says);
    const bool renamed = c.fault == Fault::FullDisk && c.sessionFile;
    EXPECT_EQ(fs::exists(session), !renamed);
    if (c.holder) {
      // Kept once, after what was kept before; a renamed file holds the text alone.
      const std::string held = Read(folder / c.holder);
      const std::string before = c.keptBefore.empty() || renamed ? "" : "earlier\r\n";
      EXPECT_EQ(held.substr(0, before.size()), before);
      ASSERT_GE(held.size(), 9u);
      EXPECT_EQ(held.substr(held.size() - 9), "session\r\n");
      EXPECT_EQ(held.find("session\r\n"), held.size() - 9);
    } else {
      EXPECT_EQ(KeptOutputPaths(Output()).size(), 2u);
    }
  }
}

// A data folder that takes no file of the text (the output text and the
// kept text both folders here, as a full or write-protected disk refuses
// them): the text goes to the user's data home, and the message names it;
// where that takes nothing either, the text is in no file, and a caller
// that shows it is told to leave it in view.
TEST_F(OutputTextSession, WhatTheDataFolderCannotKeepGoesToTheDataHomeOrStaysInView) {
  fs::create_directory(Output());
  fs::create_directory(KeptOutputPath(Output()));
  // What the message says after the cause of the failed append.
  const auto where = [](const OutputAppend& a, bool shownInView) {
    const std::string said = UnappendedOutputMessage(a, "The results", shownInView);
    return said.substr(said.find("\r\n"));
  };
  const std::string notKept = "\r\nIt could not be kept in TAVOLIN.DAT/OUTPUTKEPT.TXT either (a folder, not a file).";
  const fs::path keptHome = root_ / "home" / "tavolin" / "OUTPUTKEPT.TXT";
  OutputAppend a = AppendSessionText("session\r\n", "D", "T");
  ASSERT_TRUE(a.failed());
  EXPECT_FALSE(a.textInNoFile());
  EXPECT_EQ(where(a, true), notKept + " It has been kept in " + keptHome.string() +
                                " instead: add it to your output text when the data folder can be written again.");
  const std::string kept = Read(keptHome);
  EXPECT_NE(kept.find("Session date: D"), std::string::npos);
  EXPECT_EQ(kept.substr(kept.size() - 9), "session\r\n");

  // A data home that cannot be made: a file stands where its folder would.
  fs::remove_all(root_ / "home");
  std::ofstream(root_ / "home", std::ios::binary) << "a file\r\n";
  a = AppendSessionText("session\r\n", "D", "T");
  ASSERT_TRUE(a.failed());
  EXPECT_TRUE(a.textInNoFile());
  const std::string nor = " Nor in " + keptHome.string() + " (its folder could not be made: Not a directory).";
  EXPECT_EQ(where(a, false), notKept + nor);
  EXPECT_EQ(where(a, true),
            notKept + nor +
                " It stays in view below: to keep it, click in the text, press Ctrl+A and Ctrl+C, and paste "
                "it into a file on a disk with room.");
}

// A full disk, the data home on it too, with no file holding the text:
// nothing is kept, and no empty kept file is left behind, in the data
// folder or in the data home.
TEST_F(OutputTextSession, AKeepThatFailsLeavesNoEmptyKeptFile) {
  FailAppendWritesForTesting(0, ENOSPC);
  const OutputAppend a = AppendOutputText(Output(), "session\r\n");
  FailAppendWritesForTesting(-1, 0);
  ASSERT_TRUE(a.failed());
  EXPECT_EQ(a.kept.keepCause, "No space left on device");
  EXPECT_EQ(a.kept.elsewhereCause, "No space left on device");
  EXPECT_TRUE(a.textInNoFile());
  EXPECT_FALSE(fs::exists(KeptOutputPath(Output())));
  EXPECT_FALSE(fs::exists(root_ / "home" / "tavolin" / "OUTPUTKEPT.TXT"));
}

// Only kept text to put in: a failure keeps nothing more.
TEST_F(OutputTextSession, AnEmptyAppendThatFailsKeepsNothingMore) {
  std::ofstream(KeptOutputPath(Output()), std::ios::binary) << "kept\r\n";
  fs::create_directory(Output());
  EXPECT_TRUE(AppendOutputText(Output(), {}).failed());
  EXPECT_EQ(Read(KeptOutputPath(Output())), "kept\r\n");
  EXPECT_EQ(KeptOutputPaths(Output()).size(), 1u);
}

TEST_F(OutputTextSession, AFifoOfTheOutputTextsNameIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(Output().c_str(), 0600), 0);
  const OutputAppend r = WriteSessionHeader("D", "T");
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.cause, "not a regular file");
}

TEST_F(OutputTextSession, HeaderUsesTodaysClock) {
  WriteSessionHeader();
  const std::string text = Read(Output());
  const size_t date = text.find("Session date: ");
  const size_t time = text.find("Session time: ");
  ASSERT_NE(date, std::string::npos);
  ASSERT_NE(time, std::string::npos);
  const std::string clock = text.substr(time + 14, 10);
  EXPECT_TRUE(clock.size() == 10 && clock[2] == ':' && clock[5] == ':' && clock.substr(8) == "\r\n") << clock;
}

}  // namespace
}  // namespace tav
