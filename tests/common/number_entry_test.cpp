#include "common/number_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs.h"
#include "platform/ui.h"
#include "tests/support/comma_locale.h"
#include "tests/support/window_app.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

// Answers the message and input boxes from a script and keeps what they were
// shown. Running out of answers is a test failure; the boxes then answer Retry
// and an empty text, so that a stray dialogue cannot end the test program.
class ScriptedDialogs : public DialogProvider {
 public:
  struct Shown {
    std::string text, title;
    int style = -1;
    bool input = false;
    std::string defaultText;  // the input box's offered answer
  };
  ScriptedDialogs() { previous_ = SetDialogProvider(this); }
  ~ScriptedDialogs() override { SetDialogProvider(previous_); }

  ScriptedDialogs& Answer(int button) {
    buttons_.push_back(button);
    return *this;
  }
  ScriptedDialogs& Type(std::string text) {
    typed_.emplace_back(std::move(text));
    return *this;
  }
  // Cancel, Escape or a close of the input box.
  ScriptedDialogs& CancelInput() {
    typed_.emplace_back(std::nullopt);
    return *this;
  }

  int messageBox(const std::string& text, int style, const std::string& title) override {
    shown.push_back({text, title, style, false, {}});
    if (buttons_.empty()) {
      ADD_FAILURE() << "unexpected message box: " << text;
      return kRetry;
    }
    const int b = buttons_.front();
    buttons_.pop_front();
    return b;
  }
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    shown.push_back({prompt, title, -1, true, defaultText});
    if (expectEmptyDefault) {
      EXPECT_EQ(defaultText, "");
    }
    if (typed_.empty()) {
      ADD_FAILURE() << "unexpected input box: " << prompt;
      return std::string();
    }
    std::optional<std::string> t = typed_.front();
    typed_.pop_front();
    return t;
  }

  std::vector<Shown> shown;
  bool expectEmptyDefault = true;

 private:
  DialogProvider* previous_ = nullptr;
  std::deque<int> buttons_;
  std::deque<std::optional<std::string>> typed_;
};

// The reading runs in a decimal-comma world, and a dialogue no test expects
// fails the test.
class NumberEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    comma_.emplace();
    strayDialogs_.emplace();
  }
  void TearDown() override {
    strayDialogs_.reset();
    comma_.reset();
  }

 private:
  std::optional<test::CommaLocaleScope> comma_;
  std::optional<ScriptedDialogs> strayDialogs_;  // catches a dialogue no test expects
};

TEST_F(NumberEntryTest, ValidTextsAreReadWithoutADialogueAndStayAsGiven) {
  // The grammar itself is ReadNumber's (tests/text); these are its corners.
  for (const char* valid : {"", "    ", "1,5", "-.5", "1,5E2", "  12  ", "1E2.5", "1.2.3", "1E-400"}) {
    std::string text = valid;
    const NumberEntry entry = ParseNumber(text);
    EXPECT_FALSE(entry.cancelled) << '"' << valid << '"';
    EXPECT_EQ(entry.value, ReadNumber(valid).value) << '"' << valid << '"';
    EXPECT_EQ(text, valid) << "a valid text stays as the caller gave it";
  }
}

TEST_F(NumberEntryTest, ParseNumberOffersRetryForInvalidText) {
  // Texts that are no number, or whose value or exponent a number cannot
  // hold, all lead to the same dialogue; a value beyond the largest number
  // held is told so, since its writing shows nothing wrong.
  const std::string beyond = " It lies beyond the largest number Tavolin holds, 1.7976931348623157E+308.";
  for (const auto& [bad, why] : std::vector<std::pair<const char*, std::string>>{{"1.234,5", ""},
                                                                                 {"12a", ""},
                                                                                 {"1 000", ""},
                                                                                 {"1\t2", ""},
                                                                                 {"1E2E3", ""},
                                                                                 {"1E-40000", ""},
                                                                                 {"1E400", beyond},
                                                                                 {"1E99999", beyond},
                                                                                 {"-1E309", beyond},
                                                                                 {"1.79769313486232e+308", beyond}}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(kRetry).Type("");
    std::string text = bad;
    const NumberEntry entry = ParseNumber(text);
    EXPECT_FALSE(entry.cancelled) << bad;
    EXPECT_EQ(entry.value, 0.0) << bad;  // an empty answer gives 0
    ASSERT_EQ(dialogs.shown.size(), 2u) << bad;
    EXPECT_EQ(dialogs.shown[0].text, "Text string\r\n" + std::string(bad) + "\r\nis not a valid number!" + why);
    EXPECT_EQ(dialogs.shown[0].style, 5);
    EXPECT_EQ(dialogs.shown[0].title, "Error in reading text as number");
    EXPECT_EQ(dialogs.shown[1].text,
              "Text string\r\n" + std::string(bad) + "\r\nis not a valid number!" + why + " Try again. ");
    EXPECT_EQ(dialogs.shown[1].title, "Error in reading text as number");
  }
}

TEST_F(NumberEntryTest, ParseNumberTakesCorrectionIntoCallersText) {
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("abc").Answer(kRetry).Type("2,5");
  std::string text = " 2;5 ";
  EXPECT_EQ(TextToNum(text).value, 2.5);
  EXPECT_EQ(text, "2,5");
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[0].text, "Text string\r\n 2;5 \r\nis not a valid number!");
  EXPECT_EQ(dialogs.shown[2].text, "Text string\r\nabc\r\nis not a valid number!");
}

TEST_F(NumberEntryTest, RetryCanOfferTheRejectedTextForCorrection) {
  ScriptedDialogs dialogs;
  dialogs.expectEmptyDefault = false;
  dialogs.Answer(kRetry).Type("1x").Answer(kRetry).Type("1,5");
  std::string text = "12a";
  const NumberEntry entry = ParseNumber(text, RetryDefault::RejectedText);
  EXPECT_FALSE(entry.cancelled);
  EXPECT_EQ(entry.value, 1.5);
  ASSERT_EQ(dialogs.shown.size(), 4u);
  // Each input box offers the text its message box has just rejected.
  EXPECT_EQ(dialogs.shown[1].defaultText, "12a");
  EXPECT_EQ(dialogs.shown[3].defaultText, "1x");
  EXPECT_EQ(dialogs.shown[3].text, "Text string\r\n1x\r\nis not a valid number! Try again. ");
}

TEST_F(NumberEntryTest, CancelIsReportedToTheCaller) {
  // A box closed without its buttons counts as Cancel. The reading ends at
  // once, without the input box; ending the program is the caller's part.
  for (int answer : {static_cast<int>(kCancel), static_cast<int>(kNoAnswer)}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(answer);
    std::string text = "12a";
    const NumberEntry entry = ParseNumber(text);
    EXPECT_TRUE(entry.cancelled) << answer;
    EXPECT_EQ(entry.value, 0.0);
    EXPECT_EQ(text, "12a");
    ASSERT_EQ(dialogs.shown.size(), 1u) << answer;
    EXPECT_EQ(dialogs.shown[0].text, "Text string\r\n12a\r\nis not a valid number!");
    EXPECT_FALSE(dialogs.shown[0].input);
  }
  // After a Retry, a Cancel of the next dialogue ends the reading just as well.
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("x").Answer(kCancel);
  std::string text = "12a";
  EXPECT_TRUE(TextToNum(text).cancelled);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(dialogs.shown.size(), 3u);
}

TEST_F(NumberEntryTest, CancelOfTheRetryInputBoxIsACancelNotAZero) {
  // Its empty text after Cancel, Escape or a close is no answer: the reading
  // ends as cancelled, and the caller's text is the one rejected.
  for (RetryDefault offered : {RetryDefault::Empty, RetryDefault::RejectedText}) {
    ScriptedDialogs dialogs;
    dialogs.expectEmptyDefault = false;
    dialogs.Answer(kRetry).CancelInput();
    std::string text = "abc";
    const NumberEntry entry = ParseNumber(text, offered);
    EXPECT_TRUE(entry.cancelled);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(dialogs.shown.size(), 2u);
  }
  // Later in the dialogue, and in a list of numbers, just as well.
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("x").Answer(kRetry).CancelInput();
  std::vector<double> values;
  int16_t count = -1;
  EXPECT_FALSE(ParseNumberList("5 abc 1", values, count, 3));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(dialogs.shown.size(), 4u);
}

// The option boxes of the ICM tests (WSICM's a, b, c and count, SHAPESER's
// c, alpha, gamma and bootstrap size) read a box's whole text by the one
// reading: a decimal comma, which a German keypad's decimal key types, is
// the number it says, and a text with more than a number is no number, never
// its leading digits. A count with a decimal mark is refused ("1.000" is a
// thousand to a German reader) and stays in the box to be mended.
TEST_F(NumberEntryTest, OptionBoxesReadTheirWholeTextAndCountsRefuseADecimalMark) {
  test::EnsureWindowApp();
  ui::Form form("OptionBoxes", ui::FormStyle::TopLevel);
  ui::Control& box = form.add(ui::Kind::TextBox, "Text1", 0, 0, 1200, 345);
  enum class Box { Option, Count };
  const struct {
    Box kind;
    const char* text;
    std::optional<double> value;  // nullopt: refused, the box then shows `after`
    const char* dialogue;         // what the box shown says, or "" for none
    const char* after;
  } cases[] = {
      {Box::Option, "2,5", 2.5, "", "2,5"},
      {Box::Option, " 0,9 ", 0.9, "", " 0,9 "},
      {Box::Option, "0.5", 0.5, "", "0.5"},
      {Box::Option, "1,5E1", 15, "", "1,5E1"},
      {Box::Option, "2x", std::nullopt, "is not a valid number!", "5"},
      {Box::Option, "2.5 3", std::nullopt, "is not a valid number!", "5"},
      {Box::Count, "500", 500, "", "500"},
      {Box::Count, "1E3", 1000, "", "1E3"},
      {Box::Count, "1.000", std::nullopt, "is not a whole number!", "1.000"},
      {Box::Count, "1,000", std::nullopt, "is not a whole number!", "1,000"},
      {Box::Count, "30 samples", std::nullopt, "is not a valid number!", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedDialogs dialogs;
    if (*c.dialogue) dialogs.Answer(std::string(c.dialogue) == "is not a whole number!" ? kOK : kCancel);
    box.setText(c.text);
    const std::optional<double> read = c.kind == Box::Option ? ReadOptionBox(box, "5") : ReadCountBox(box, "5");
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(box.text(), c.after);
    ASSERT_EQ(dialogs.shown.size(), *c.dialogue ? 1u : 0u);
    if (*c.dialogue) {
      EXPECT_NE(dialogs.shown[0].text.find(c.dialogue), std::string::npos) << dialogs.shown[0].text;
    }
  }
  // A number typed in the dialogue's Retry goes into the box.
  ScriptedDialogs retried;
  retried.Answer(kRetry).Type("0,25");
  box.setText("0.25x");
  EXPECT_EQ(ReadOptionBox(box, "5"), 0.25);
  EXPECT_EQ(box.text(), "0,25");
}

TEST_F(NumberEntryTest, ParseNumberListCountsBeyondMaximum) {
  const struct {
    const char* text;
    int16_t maximum;
    int16_t count;
    std::vector<double> stored;
  } cases[] = {
      {"1  2 3", 2, 3, {1, 2}}, {"", 2, 0, {}}, {"   ", 2, 0, {}}, {"  7  ", 3, 1, {7}}, {"1,5 -2e1", 3, 2, {1.5, -20}},
  };
  for (const auto& c : cases) {
    std::vector<double> values;
    int16_t count = -1;
    EXPECT_TRUE(ParseNumberList(c.text, values, count, c.maximum));
    EXPECT_EQ(count, c.count) << c.text;
    ASSERT_EQ(values.size(), static_cast<size_t>(c.maximum));
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(values[i], c.stored[i]) << c.text;
  }
  // A tab separates nothing: "1\t2" is one item, and no number.
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("4");
  std::vector<double> values(1);
  int16_t count = 0;
  EXPECT_TRUE(ParseNumberList("1\t2 3", values, count, 1));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(values[0], 4);
}

TEST_F(NumberEntryTest, ParseNumberListStopsAtACancel) {
  ScriptedDialogs dialogs;
  dialogs.Answer(kCancel);
  std::vector<double> values;
  int16_t count = -1;
  EXPECT_FALSE(ParseNumberList("1 2,5 x 4", values, count, 3));
  EXPECT_EQ(count, 2);  // the items before the cancelled one
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2.5);
}

}  // namespace
}  // namespace tav
