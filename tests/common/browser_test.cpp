// The home address of the suite's web pages, and documents that cannot be
// opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/session.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class RecordingDialogs : public DialogProvider {
 public:
  int messageBox(const std::string& text, int, const std::string& title) override {
    texts.push_back(title + "|" + text);
    return kOK;
  }
  std::string inputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> texts;
};

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = S();
    root_ = test::MakeTempFolder("browser");
    S().MainFolder = root_;
    previous_ = SetDialogProvider(&dialogs_);
  }
  void TearDown() override {
    SetDialogProvider(previous_);
    fs::remove_all(root_);
    S() = saved_;
  }
  Session saved_;
  std::string root_;
  RecordingDialogs dialogs_;
  DialogProvider* previous_ = nullptr;
};

TEST_F(Browser, HomeAddressComesFromUrlnwtOrTheDefault) {
  struct Case {
    std::optional<std::string> file;  // no value: no URLNWT.TXT
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, kDefaultHomeAddress},
      {"", kDefaultHomeAddress},
      {"\r\nhttps://second.line/\r\n", kDefaultHomeAddress},
      {"  \"https://www.example.net/tav\"  \r\nignored\r\n", "https://www.example.net/tav/"},
      {"https://www.example.net/tav/", "https://www.example.net/tav/"},
      {"file:///srv/tavolin", "file:///srv/tavolin/"},
  };
  for (const auto& c : cases) {
    fs::remove(root_ + "/URLNWT.TXT");
    if (c.file) test::WriteWholeFile(root_ + "/URLNWT.TXT", *c.file);
    EXPECT_EQ(HomeAddress(), c.expected) << (c.file ? *c.file : "(no file)");
  }
  // The name is matched without regard to case.
  fs::remove(root_ + "/URLNWT.TXT");
  test::WriteWholeFile(root_ + "/urlnwt.txt", "https://lower.case/");
  EXPECT_EQ(HomeAddress(), "https://lower.case/");
}

TEST_F(Browser, AMissingDocumentIsReportedAndNotHandedOn) {
  const std::string missing = root_ + "/NO SUCH.HTM";
  EXPECT_EQ(OpenWithBrowser(nullptr, missing), 0);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0],
            "Browser Unavailable|Tavolin had a problem running your web browser. "
            "You should check that your browser is correctly installed.");
}

}  // namespace
}  // namespace tav
