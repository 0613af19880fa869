#include "forms/observation_label.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/dialogs.h"
#include "common/session.h"
#include "forms/observation_availability.h"

namespace tav {
namespace {

// Answers OK and writes each message to stderr, where the death tests look.
class EchoDialogs : public DialogProvider {
 public:
  EchoDialogs() { previous_ = SetDialogProvider(this); }
  ~EchoDialogs() override { SetDialogProvider(previous_); }
  int messageBox(const std::string& text, int, const std::string& title) override {
    std::fprintf(stderr, "message: %s | %s\n", title.c_str(), text.c_str());
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  DialogProvider* previous_ = nullptr;
};

// The program ended through EndModule and not by returning from the call.
constexpr int kReturned = 77;
bool EndedTheProgram(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != kReturned; }

// A monthly data set whose header lost its periods per year. An EndModule
// run from a test must start nothing and touch no real folder.
void BreakTheSessionHeader() {
  S().TestRun = 1;
  S().WorkFolder = ::testing::TempDir();
  S().DataType = 3;
  S().FirstYear = 1990;
  S().FirstPeriod = 1;
  S().PeriodsPerYear = 0;
}

TEST(SessionObservationLabel, FollowsTheSessionHeader) {
  S().DataType = 3;
  S().FirstYear = 1990;
  S().FirstPeriod = 11;
  S().PeriodsPerYear = 12;
  EXPECT_EQ(ObservationLabel(3), "1991.01");
  EXPECT_EQ(InformativeLabel(3), "1991.01");
  S().DataType = 0;
  S().FirstYear = 1;
  EXPECT_EQ(ObservationLabel(3), "3");
  EXPECT_EQ(InformativeLabel(3), "");
}

TEST(SessionObservationLabel, BrokenHeaderIsToldAndEndsTheProgram) {
  const char* const message =
      "message: Error in function Observation\\(\\) \\| Number of observations per year is zero. However, this "
      "should not happen. Please report this problem to Vanter.";
  EXPECT_EXIT(
      {
        BreakTheSessionHeader();
        EchoDialogs dialogs;
        (void)ObservationLabel(1);
        std::_Exit(kReturned);
      },
      EndedTheProgram, message);
  EXPECT_EXIT(
      {
        BreakTheSessionHeader();
        EchoDialogs dialogs;
        (void)InformativeLabel(1);
        std::_Exit(kReturned);
      },
      EndedTheProgram, message);
}

}  // namespace
}  // namespace tav
