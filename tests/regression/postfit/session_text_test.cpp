// The session text as the menu shows it: whole when it fits, split when it
// does not, with every line reaching the output text once however often the
// menu is shown.
#include "regression/postfit/session_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "files/handover_lines.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

std::vector<std::string> Lines(int n) {
  std::vector<std::string> l;
  for (int i = 1; i <= n; ++i) l.push_back("line " + std::to_string(i));
  return l;
}

TEST(SessionText, FitsWholeOrMovesTheFirstHalfOnce) {
  SessionTextView v = ArrangeSessionText(Lines(2), 0, 100);
  EXPECT_EQ(v.text, "line 1\r\nline 2\r\n");
  EXPECT_TRUE(v.move.empty());
  EXPECT_EQ(v.moved, 0);

  // Seven lines that do not fit: lines 1 to 4 go (7 / 2 rounds to the even 4).
  v = ArrangeSessionText(Lines(7), 0, 20);
  EXPECT_EQ(v.move, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4"}));
  EXPECT_EQ(v.moved, 4);
  EXPECT_NE(v.text.find("did not fit:\r\n\r\nline 5\r\nline 6\r\nline 7\r\n"), std::string::npos);
  EXPECT_EQ(v.text.find("line 4"), std::string::npos);
  // Five lines give two.
  EXPECT_EQ(ArrangeSessionText(Lines(5), 0, 20).moved, 2);

  // Shown again: what is not yet in the output text decides. Lines 5 to 7
  // fit: shown alone, without the notice, which is for a text that does
  // not fit; nor over an empty box when every line is there already. With
  // five more lines the rest does not fit, and the first half of it goes:
  // nothing moved twice.
  v = ArrangeSessionText(Lines(7), 4, 24);
  EXPECT_TRUE(v.move.empty());
  EXPECT_EQ(v.moved, 4);
  EXPECT_EQ(v.text, "line 5\r\nline 6\r\nline 7\r\n");
  v = ArrangeSessionText(Lines(4), 4, 20);
  EXPECT_TRUE(v.move.empty());
  EXPECT_EQ(v.text, "");
  v = ArrangeSessionText(Lines(12), 4, 20);
  EXPECT_EQ(v.move, (std::vector<std::string>{"line 5", "line 6", "line 7", "line 8"}));
  EXPECT_EQ(v.moved, 8);
  EXPECT_NE(v.text.find("did not fit:\r\n\r\nline 9\r\n"), std::string::npos);

  // The cut goes to the end of a block (a blank line after it), so that no
  // block stands in both parts: the first after the half, else the last
  // before it.
  const std::vector<std::string> blocks = {"a 1", "a 2", "a 3", "", "b 1", "b 2", "b 3", "", "c 1", "c 2", "c 3"};
  v = ArrangeSessionText(blocks, 0, 20);
  EXPECT_EQ(v.move, std::vector<std::string>(blocks.begin(), blocks.begin() + 8));
  EXPECT_NE(v.text.find("did not fit:\r\n\r\nc 1\r\n"), std::string::npos);
  const std::vector<std::string> lastBlockLong = {"a 1", "a 2", "", "b 1", "b 2", "b 3", "b 4", "b 5"};
  v = ArrangeSessionText(lastBlockLong, 0, 20);
  EXPECT_EQ(v.move, (std::vector<std::string>{"a 1", "a 2", ""}));

  // A text that fits, of which a Done before the menu came back moved the
  // first lines: shown from after them, without the notice, and no more of
  // it moved, however many lines came since.
  for (const int n : {3, 10}) {
    v = ArrangeSessionText(Lines(n), 2, 1000);
    EXPECT_TRUE(v.move.empty()) << n;
    EXPECT_EQ(v.moved, 2) << n;
    EXPECT_EQ(v.text.rfind("line 3\r\n", 0), 0u) << v.text;
    EXPECT_EQ(v.text.find("fit"), std::string::npos) << v.text;
  }
}

namespace fs = std::filesystem;

class SessionTextMove : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("session_text"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Output() const { return test::ReadWholeFile(folder_ + "/OUTPUT.TXT"); }
  // The output text with each session header as "[header]".
  std::string OutputMarked() const {
    static const std::regex header(
        "(\r\n-+\r\n)?Tavolin[^\r]*\r\nSession date: [^\r]*\r\nSession time: [^\r]*\r\n-+\r\n");
    return std::regex_replace(Output(), header, "[header]");
  }
  static std::string Text(int from, int to) {
    std::string t;
    for (int i = from; i <= to; ++i) t += "line " + std::to_string(i) + "\r\n";
    return t;
  }
  std::string folder_;
};

TEST_F(SessionTextMove, EveryLineReachesTheOutputTextOnceAcrossShowingsAndKills) {
  test::WriteWholeFile(folder_ + "/OUTPUT.TXT", "earlier\r\n");
  std::string failure;
  SessionTextView v = ShowSessionText(folder_, Lines(7), &failure, 20);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(v.moved, 4);
  // The part moved stands under the session's header.
  EXPECT_EQ(OutputMarked(), "earlier\r\n[header]" + Text(1, 4));
  ASSERT_TRUE(ReadMovedLines(folder_));
  EXPECT_EQ(ReadMovedLines(folder_)->moved, 4);
  EXPECT_FALSE(ReadMovedLines(folder_)->pendingMoved);

  // A program killed after its move reached OUTPUT.TXT (part of it or all)
  // but before the record said so: the next showing takes it back first.
  const uint64_t size = Output().size();
  ASSERT_TRUE(WriteMovedLines(folder_, {4, 8, size}));
  test::WriteWholeFile(folder_ + "/OUTPUT.TXT", Output() + "Tavolin\r\nline 5\r\nli");
  v = ShowSessionText(folder_, Lines(12), &failure, 20);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(v.moved, 8);
  EXPECT_EQ(OutputMarked(), "earlier\r\n[header]" + Text(1, 4) + "[header]" + Text(5, 8));

  // Killed after the record of a move under way, before the move: the
  // same; and the final transfer starts after the lines moved.
  ASSERT_TRUE(WriteMovedLines(folder_, {8, 10, Output().size()}));
  EXPECT_EQ(SettleMovedLines(folder_, &failure), 8);
  EXPECT_EQ(OutputMarked(), "earlier\r\n[header]" + Text(1, 4) + "[header]" + Text(5, 8));
  EXPECT_FALSE(ReadMovedLines(folder_)->pendingMoved);
}

TEST_F(SessionTextMove, MoveCountsBeyondSixteenBitsAreReadBack) {
  // A 16-bit reader read this back as nothing moved, and every later showing
  // doubled the first half.
  ASSERT_TRUE(WriteMovedLines(folder_, {40000, std::nullopt, 0}));
  ASSERT_TRUE(ReadMovedLines(folder_));
  EXPECT_EQ(ReadMovedLines(folder_)->moved, 40000);
  ASSERT_TRUE(WriteMovedLines(folder_, {40000, 60000, uint64_t{5} << 32}));
  EXPECT_EQ(ReadMovedLines(folder_)->pendingMoved, 60000);
  EXPECT_EQ(ReadMovedLines(folder_)->sizeBefore, uint64_t{5} << 32);

  // A record that says nothing readable is refused, not read as 0.
  for (const char* bad : {"x\r\n", "-3\r\n", "4\r\n6\r\n", "", "4"}) {
    test::WriteWholeFile(folder_ + "/" + kMovedLinesFile, bad);
    EXPECT_FALSE(ReadMovedLines(folder_)) << bad;
    std::string failure;
    const SessionTextView v = ShowSessionText(folder_, Lines(7), &failure, 20);
    EXPECT_NE(failure.find("OUTPUTMOVED.TMP) cannot be read"), std::string::npos) << bad;
    EXPECT_EQ(v.text, Text(1, 7)) << bad;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/OUTPUT.TXT"));
}

TEST_F(SessionTextMove, AnOutputTextThatCannotBeWrittenMovesNothingAndSaysWhy) {
  fs::create_directory(folder_ + "/OUTPUT.TXT");
  std::string failure;
  const SessionTextView v = ShowSessionText(folder_, Lines(7), &failure, 20);
  EXPECT_EQ(failure, "TAVOLIN.DAT/OUTPUT.TXT cannot be written (a folder, not a file).");
  EXPECT_EQ(v.text, Text(1, 7));
  EXPECT_TRUE(v.move.empty());
  ASSERT_TRUE(ReadMovedLines(folder_));
  EXPECT_EQ(ReadMovedLines(folder_)->moved, 0);
  EXPECT_FALSE(ReadMovedLines(folder_)->pendingMoved);
}

}  // namespace
}  // namespace tav
