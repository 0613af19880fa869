// The main program's number reading, driven through the script driver in a
// small program that has it behind a button: a text that is no number is
// offered again for correction, and Cancel ends the program the way the main
// program ends, starting nothing (the analysis programs' reading would start
// the main program again).
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

class MainNumberRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/MAINTEST", "MAINTEST");
  }
};

TEST_F(MainNumberRun, RetryOffersTheRejectedTextAndCancelEndsWithoutARestart) {
  const auto run = Run(
      "MAINTEST", {"form MainNumberTest", "type Text1 12a", "click Command1", "form MyMessageBoxFrm",
                   "equals Label1 Error in reading text as number", "equals Label2 12a", "answer 4",
                   "form MyInputBoxFrm", "expect Label2 is not a valid number! Try again.", "equals Text1 12a",
                   "input 2,5", "form MainNumberTest", "equals Label1 Value 2.5", "equals Text1 2,5",
                   // Valid texts need no dialogue; the value is written in the general form.
                   "type Text1 0,00001", "click Command1", "equals Label1 Value 1E-05", "type Text1 -1e20",
                   "click Command1", "equals Label1 Value-1E+20",
                   // A second rejection offers the second text.
                   "type Text1 1E400", "click Command1", "form MyMessageBoxFrm", "answer 4", "form MyInputBoxFrm",
                   "equals Text1 1E400", "input 1 000", "form MyMessageBoxFrm", "equals Label2 1 000", "answer 4",
                   "form MyInputBoxFrm", "equals Text1 1 000", "type Text1 ", "click OKButton", "form MainNumberTest",
                   "equals Label1 Value 0", "type Text1 x", "click Command1", "form MyMessageBoxFrm", "answer 2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts()) << "the main program's end starts no program";
  EXPECT_FALSE(Exists(work + "/ACTIVEMODULE.TXT"));
}

TEST_F(MainNumberRun, CancelOrEscapeAtTheRetryBoxIsTheDialoguesCancelNotAZero) {
  // The input box's Cancel and Escape give no text, and the reading ends as
  // at the message box's Cancel; OK with the text emptied gives 0.
  for (const char* cancel : {"input", "press Escape"}) {
    const auto run =
        Run("MAINTEST",
            {"form MainNumberTest", "type Text1 12a", "click Command1", "form MyMessageBoxFrm", "answer 4",
             "form MyInputBoxFrm", "type Text1 ", "click OKButton", "form MainNumberTest", "equals Label1 Value 0",
             "type Text1 abc", "click Command1", "form MyMessageBoxFrm", "answer 4", "form MyInputBoxFrm", cancel});
    ASSERT_EQ(run.exitCode, 0) << cancel << run.err;
    EXPECT_EQ(Starts(), NoStarts()) << cancel;
    EXPECT_FALSE(Exists(work + "/ACTIVEMODULE.TXT")) << cancel;
  }
}

}  // namespace
}  // namespace tav::test
