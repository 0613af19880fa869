// Whole scripted runs of a small form, each in a child process (a death
// test): a bad script ends before anything is driven, "equals" is exact, a
// write to a property a control lacks ends the run, and so does an end of the
// program before the script has run out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/process.h"
#include "platform/script.h"
#include "tests/platform/test_form.h"

namespace tav::test {
namespace {

using ::testing::ExitedWithCode;

class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ScriptedRun, ABadLineEndsTheProgramBeforeAnythingIsDriven) {
  // Were the lines checked one by one as they come, End would be clicked
  // first and the program would end with 0.
  EXPECT_EXIT(RunScripted("form TestForm\nclick End\n\n# a comment\nanswer 9\n"), ExitedWithCode(3),
              "script line 5 \\(answer 9\\) is not valid: the answer must be a code from 1 to 7");
  EXPECT_EXIT(RunScripted("timeout 2\nform TestForm\nclick End\nsleep 1\n"), ExitedWithCode(3),
              "script line 4 \\(sleep 1\\) is not valid: \"sleep\" is not a known command");
  EXPECT_EXIT(RunScripted("timeout 2\nform TestForm\nclick End\nwait Label1\n"), ExitedWithCode(3),
              "script line 4 \\(wait Label1\\) is not valid: the wait must be a number of seconds above 0");
  EXPECT_EXIT(RunScripted("timeout 2x\nform TestForm\nclick End\n"), ExitedWithCode(3), "script line 1 ");
  EXPECT_EXIT(RunScripted("form TestForm\nclick End\nselect List1 one\n"), ExitedWithCode(3), "script line 3 ");
  EXPECT_EXIT(RunScripted("form TestForm\nclick End\nclick Option1(2\n"), ExitedWithCode(3), "script line 3 ");
}

TEST_F(ScriptedRun, EqualsWantsTheWholeTextWhereExpectTakesAPiece) {
  struct Case {
    std::string check;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"equals Label1 Value 1", false},  {"expect Label1 Value 1", true},
      {"equals Label1 Value 15", true},  {"equals Label1   Value 15  ", true},
      {"equals Label1 value 15", false}, {"equals Label1 Value 15.0", false},
      {"equals List1 beta", true},  // one item, trimmed
      {"equals List1 bet", false},       {"equals List1 alpha beta", false},
      {"equals Text2 n = 12", true},                              // one line, trimmed
      {"equals Text2 n = 1", false},     {"equals Text1", true},  // empty
      {"equals Check1 Done", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    const std::string script = "timeout 0.3\nform TestForm\n" + c.check + "\nclick End\n";
    auto prepare = [](TestForm& f) {
      f.Label1->setCaption("Value 15");
      f.List1->addItem(" alpha ");
      f.List1->addItem("beta ");
      f.Text2->setText("n = 12\r\n  n = 123\r\n");
      f.Check1->setCaption("Done!");
    };
    if (c.holds) {
      EXPECT_EXIT(RunScripted(script, prepare), ExitedWithCode(0), "");
    } else {
      EXPECT_EXIT(RunScripted(script, prepare), ExitedWithCode(3), "script line 3 .* failed: waiting for ");
    }
  }
  EXPECT_EXIT(RunScripted("timeout 0.3\nform TestForm\nequals Label1 Value 1\n",
                          [](TestForm& f) { f.Label1->setCaption("Value 15"); }),
              ExitedWithCode(3), "waiting for Label1 to equal \"Value 1\" \\(it holds \"Value 15\"\\)");
}

TEST_F(ScriptedRun, AWriteToAPropertyTheControlLacksEndsTheRun) {
  struct Case {
    std::string what;
    std::function<void(TestForm&)> write;
    std::string report;  // empty: a write the kind has
  };
  const std::vector<Case> cases = {
      {"an item added to a label", [](TestForm& f) { f.Label1->addItem("x"); },
       "control Label1 \\(label\\) has no property AddItem"},
      {"a value given to a text box", [](TestForm& f) { f.Text1->setValue(1); },
       "control Text1 \\(text box\\) has no property Value"},
      {"a caption given to a list box", [](TestForm& f) { f.List1->setCaption("x"); },
       "control List1 \\(list box\\) has no property Caption"},
      {"a label made multi-line", [](TestForm& f) { f.Label1->setMultiLine(true); },
       "control Label1 \\(label\\) has no property MultiLine"},
      {"a font given to a timer", [](TestForm& f) { f.Timer1->setFontName("Arial"); },
       "control Timer1 \\(timer\\) has no property FontName"},
      {"a line drawn on a button", [](TestForm& f) { f.Act->drawLine(0, 0, 10, 10, 0); },
       "control Act \\(command button\\) has no property Line"},
      {"an interval given to a check box", [](TestForm& f) { f.Check1->setInterval(100); },
       "control Check1 \\(check box\\) has no property Interval"},
      {"a default button that is a label", [](TestForm& f) { f.Label1->setDefault(true); },
       "control Label1 \\(label\\) has no property Default"},
      {"writes every kind here has",
       [](TestForm& f) {
         f.Label1->setCaption("x");
         f.Label1->setAutoSize(true);
         f.List1->addItem("x");
         f.List1->setSelected(0, true);
         f.Text1->setText("x");
         f.Text1->setAlignment(1);
         f.Text2->setScrollBars(3);
         f.Check1->setValue(1);
         f.Timer1->setInterval(1000);
         f.Timer1->setEnabled(false);
         f.Act->setDefault(true);
         f.Act->setFontBold(true);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prepare = [&c](TestForm& f) { f.Act->onClick = [&f, &c] { c.write(f); }; };
    if (c.report.empty()) {
      EXPECT_EXIT(RunScripted("form TestForm\nclick Act\nclick End\n", prepare), ExitedWithCode(0), "");
    } else {
      EXPECT_EXIT(RunScripted("form TestForm\nclick Act\nclick End\n", prepare), ExitedWithCode(3),
                  "misuse of a control: form TestForm, " + c.report + ".*after script line 2, click Act");
    }
  }
}

TEST_F(ScriptedRun, AProgramThatEndsBeforeTheScriptHasRunOutFails) {
  struct Case {
    std::string what;
    std::string script;
    std::function<void(TestForm&)> prepare;
    std::string report;  // empty: the whole script ran
  };
  const std::vector<Case> cases = {
      {"the last line ends it", "form TestForm\nexpect Label1 x\nclick End\n",
       [](TestForm& f) { f.Label1->setCaption("x"); }, ""},
      {"a check left after the end", "form TestForm\nclick End\n# the box\nexpect Label1 x\n",
       [](TestForm& f) { f.Label1->setCaption("x"); },
       "script line 4 \\(expect Label1 x\\) was not run: the program ended\nforms shown: TestForm\n"},
      // The program's own end while the script waits for a box it never shows.
      {"a box never shown", "timeout 30\nform TestForm\nclick Act\nform MyMessageBoxFrm\nanswer 1\n",
       [](TestForm& f) {
         f.Act->onClick = [&f] {
           f.Timer1->onTimer = [] { ui::ExitProgram(0); };
           f.Timer1->setInterval(50);
           f.Timer1->setEnabled(true);
         };
       },
       "script line 4 \\(form MyMessageBoxFrm\\) was not run"},
      // Under a script the start of the next program is only logged: what
      // follows it in the script would never run anywhere.
      {"lines after a hand-over", "form TestForm\nclick Act\nclick End\n",
       [](TestForm& f) {
         f.Act->onClick = [] {
           ui::StartProgram("/bin/sh", {});
           ui::ExitProgram(0);
         };
       },
       "script line 3 \\(click End\\) was not run: the program ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.report.empty()) {
      EXPECT_EXIT(RunScripted(c.script, c.prepare), ExitedWithCode(0), "");
    } else {
      EXPECT_EXIT(RunScripted(c.script, c.prepare), ExitedWithCode(3), c.report);
    }
  }
}

TEST_F(ScriptedRun, KeyboardTypesKeyByKeyIntoTheBoxItClicked) {
  // Each key reaches the box's change handler (seven keys, seven changes:
  // the first replaces what the box held, nothing is added to it); an empty
  // text clears it.
  auto prepare = [](TestForm& f) {
    f.Text1->setText("old");
    f.Text1->onChange = [&f] { f.Label1->setCaption(f.Label1->caption() + "|"); };
  };
  EXPECT_EXIT(RunScripted("timeout 2\nform TestForm\nkeyboard Text1 -2.5E+3\nequals Text1 -2.5E+3\n"
                          "equals Label1 |||||||\nkeyboard Text1\nequals Text1\nclick End\n",
                          prepare),
              ExitedWithCode(0), "");
  // A disabled box is waited for like any control a person cannot use yet.
  EXPECT_EXIT(RunScripted("timeout 0.3\nform TestForm\nkeyboard Text1 1\nclick End\n",
                          [](TestForm& f) { f.Text1->setEnabled(false); }),
              ExitedWithCode(3), "waiting for Text1 to be enabled");
}

// The suite's message box, reduced to what the driver sees of it: a form of
// that name with a text and an OK button, shown in a modal wait.
class StandInBox : public ui::Form {
 public:
  StandInBox() : Form(ui::kMessageBoxForm, ui::FormStyle::TopLevel) {
    move(7800, 0, 3600, 1800);
    add(ui::Kind::Label, "Label2", 120, 120, 3000, 300).setCaption("Data could not be read");
    auto& ok = add(ui::Kind::CommandButton, "OK", 120, 900, 1200, 360);
    ok.setCaption("OK");
    ok.onClick = [this] { unload(); };
  }
};

void ShowBoxOnAct(TestForm& f) {
  ui::RegisterForm(ui::kMessageBoxForm, [] { return std::make_unique<StandInBox>(); });
  f.Act->onClick = [] {
    ui::Form* box = ui::FormByName(ui::kMessageBoxForm);
    box->show();
    ui::WaitUntil([box] { return !box->isLoaded(); });
  };
}

TEST_F(ScriptedRun, NoActionReachesAFormBeneathAStandingMessageBox) {
  // A person's click cannot reach the form under a modal box; a script line
  // that tries fails at once, naming the box and what it says, whether it
  // acts through the control's handler or through the pointer.
  for (const char* action : {"click End", "mouse-click End", "hover End", "type Text1 7", "check Check1 1",
                             "select List1 0", "keyboard Text1 7"}) {
    SCOPED_TRACE(action);
    EXPECT_EXIT(RunScripted(std::string("form TestForm\nclick Act\n") + action + "\n", ShowBoxOnAct), ExitedWithCode(3),
                "script line 3 .* failed: waiting for form TestForm to take the action, but the modal box "
                "MyMessageBoxFrm stands over it \\(it says \"Data could not be read\"\\)");
  }
  // Checks only look; the box's own controls take actions; once the box is
  // gone the form beneath takes them again.
  EXPECT_EXIT(RunScripted("form TestForm\nclick Act\nequals Label1\nform MyMessageBoxFrm\nmouse-click OK\n"
                          "form TestForm\nmouse-click End\n",
                          [](TestForm& f) {
                            f.List1->addItem("one");
                            ShowBoxOnAct(f);
                          }),
              ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tav::test
