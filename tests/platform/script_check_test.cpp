// The script lines the driver accepts before it runs anything, and the log
// of program starts read back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/script.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

TEST(ScriptCheck, AcceptsEveryVerbInItsForms) {
  const std::vector<std::string> good = {
      "",
      "   ",
      "# a comment with anything: answer 99",
      "timeout 2",
      "timeout 0.25",
      "TIMEOUT 1",
      "form FrameTest1",
      "click Command1",
      "click Option1(2)",
      "Click Label3(11)",
      "type Text1",
      "type Text1 some text  with blanks",
      "select List1 0",
      "select List1 0 3  7",
      "pick Dir1 some folder",
      "check Check1 0",
      "check Check1 2",
      "answer 1",
      "answer 7",
      "input",
      "input  12 ",
      "expect Label1 Value",
      "equals Label1 Value 1",
      "equals Label1",
      "dblclick List1",
      "dblclick List1 4",
      "hover Label2(4)",
      "key Text1 Enter",
      "key Text1 esc",
      "key Text1 x",
      "key Text1 é",
      "enabled Command1 0",
      "visible Frame_2 1",
      "font Text1 Courier New",
      "shot /tmp/frame.png",
      "mouse-move Label2(4)",
      "mouse-click Command1",
      "MOUSE-CLICK List1 3",
      "mouse-dblclick List1 0",
      "press F10",
      "press Alt+M",
      "press ctrl+shift+tab",
      "press x",
      "layout",
      "leave",
      "close",
  };
  for (const auto& line : good) EXPECT_EQ(ui::ScriptLineProblem(line), "") << line;
}

TEST(ScriptCheck, RefusesBadVerbsNumbersAndControls) {
  struct Case {
    std::string line;
    std::string says;  // a piece of the problem named
  };
  const std::vector<Case> bad = {
      {"clik Command1", "\"clik\" is not a known command"},
      {"expectt Label1 x", "not a known command"},
      {"timeout", "time-out"},
      {"timeout 0", "time-out"},
      {"timeout -1", "time-out"},
      {"timeout 1s", "time-out"},
      {"timeout inf", "time-out"},
      {"answer", "1 to 7"},
      {"answer 0", "1 to 7"},
      {"answer 8", "1 to 7"},
      {"answer Yes", "1 to 7"},
      {"answer 6 7", "1 to 7"},
      {"select List1", "at least one item index"},
      {"select List1 1 x", "\"x\" is not an item index"},
      {"select List1 -1", "\"-1\" is not an item index"},
      {"select List1 1.5", "\"1.5\" is not an item index"},
      {"dblclick List1 first", "not an item index"},
      {"check Check1 3", "0, 1 or 2"},
      {"check Check1", "0, 1 or 2"},
      {"enabled Command1 yes", "0 or 1"},
      {"visible Command1 2", "0 or 1"},
      {"visible Command1 01x", "0 or 1"},
      {"click", "a control must follow"},
      {"click Command1 now", "nothing may follow"},
      {"click Option1(x)", "not a control name"},
      {"click Option1(", "not a control name"},
      {"click Option1(2", "not a control name"},
      {"click Option1()", "not a control name"},
      {"click Option1(-2)", "not a control name"},
      {"click Option1(2)x", "not a control name"},
      {"click 1Option", "not a control name"},
      {"click Op-tion1", "not a control name"},
      {"key Text1 Home", "the key must be"},
      {"key Text1 xy", "the key must be"},
      {"expect Label1", "a text must follow"},
      {"pick List1", "a text must follow"},
      {"font Text1", "a text must follow"},
      {"form", "a form name"},
      {"leave now", "nothing may follow"},
      {"close Command1", "nothing may follow"},
      {"layout Command1", "nothing may follow"},
      {"form Two Words", "a form name"},
      {"shot", "a file name"},
      {"mouse-click", "a control must follow"},
      {"mouse-move Label1 one", "not an item index"},
      {"mouse-dblclick List1 -1", "not an item index"},
      {"press", "a key must follow"},
      {"press F13", "no key F13"},
      {"press Meta+X", "not a modifier"},
      {"press Enterx", "not a key"},
  };
  for (const Case& c : bad) {
    const std::string problem = ui::ScriptLineProblem(c.line);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.line << " -> \"" << problem << "\"";
  }
}

// Arguments that a log of blank-separated words would lose or split.
const std::vector<std::vector<std::string>> kAwkwardArguments = {
    {},
    {"/home/user/work"},
    {"/home/user/my work  folder"},
    {""},
    {"a", "", "b"},
    {" leading", "trailing "},
    {"say \"hi\"", "\"", "\"\""},
    {"tab\there"},
    {"line\r\nbreak"},
    {"café 5€"},
    {"start TAVOLIN \"x\""},
};

TEST(StartLog, EveryArgumentComesBackExactly) {
  for (const auto& args : kAwkwardArguments) {
    const std::string line = ui::FormatProgramStart("LINFIT", args);
    SCOPED_TRACE(line);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(ParseStartLog(line), (std::vector<ProgramStart>{{"LINFIT", args}}));
  }
  // The form of a line, as the tests and a reader by hand see it.
  EXPECT_EQ(ui::FormatProgramStart("TAVOLIN", {"/w f", "x\"y", ""}), "start TAVOLIN \"/w f\" \"x\"\"y\" \"\"\n");
  EXPECT_EQ(ui::FormatProgramStart("SUITEPATCH2", {}), "start SUITEPATCH2\n");
}

TEST(StartLog, StartsAreAppendedToTheNamedLogInOrder) {
  const std::string folder = MakeTempFolder("startlog");
  const std::string log = folder + "/starts.log";
  setenv("TAVOLIN_SCRIPT_LOG", log.c_str(), 1);
  std::vector<ProgramStart> expected;
  for (const auto& args : kAwkwardArguments) {
    ui::LogProgramStart("xdg-open", args);
    expected.push_back({"xdg-open", args});
  }
  unsetenv("TAVOLIN_SCRIPT_LOG");
  EXPECT_EQ(ParseStartLog(ReadWholeFile(log)), expected);
  std::filesystem::remove_all(folder);
}

TEST(StartLog, ReaderRefusesWhatTheDriverNeverWrites) {
  for (const std::string text :
       {"start TAVOLIN /bare/argument\n", "start TAVOLIN \"open\n", "begin TAVOLIN\n", "start TAVOLIN \"a\"b\"\n",
        "start TAVOLIN \"a\"", "start \n", "start TAVOLIN  \"a\"\n", "start TAVOLIN \"a\"\nstart"}) {
    EXPECT_THROW(ParseStartLog(text), std::runtime_error) << text;
  }
  EXPECT_TRUE(ParseStartLog("").empty());
}

}  // namespace
}  // namespace tav::test
