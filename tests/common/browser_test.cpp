// The home address of the suite's web pages, documents that cannot be
// opened, and PDF documents handed to the desktop's opener (a stand-in on
// PATH) even where the desktop names no default program for them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/session.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class BrowserRecordingDialogs : public DialogProvider {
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
  BrowserRecordingDialogs dialogs_;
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

// A desktop whose tools are stand-ins on PATH: an opener that writes down
// what it was given, and a type query that names no default program for
// anything (as on a desktop where no PDF viewer was made the default).
class FakeDesktop : public Browser {
 protected:
  void SetUp() override {
    Browser::SetUp();
    const std::string bin = root_ + "/bin";
    fs::create_directories(bin);
    opened_ = root_ + "/opened.txt";
    test::WriteWholeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened_ + "'\n");
    test::WriteWholeFile(bin + "/xdg-mime", "#!/bin/sh\n[ \"$2\" = filetype ] && echo application/pdf\nexit 0\n");
    for (const char* tool : {"/xdg-open", "/xdg-mime"})
      fs::permissions(bin + tool, fs::perms::owner_all, fs::perm_options::replace);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (bin + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    Browser::TearDown();
  }
  // What the opener was given, once it has written it (it runs detached).
  std::string Opened() const {
    for (int i = 0; i < 200 && !fs::exists(opened_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(opened_) ? test::ReadWholeFile(opened_) : std::string();
  }
  std::string opened_, savedPath_;
};

TEST_F(FakeDesktop, APdfGoesToTheDesktopsOpenerWithoutAskingForABrowser) {
  const std::string pdf = root_ + "/HAZFITA.PDF";
  test::WriteWholeFile(pdf, "%PDF-1.4\n");
  EXPECT_EQ(OpenWithBrowser(nullptr, pdf), -1);
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_EQ(Opened(), pdf + "\n");
}

TEST_F(FakeDesktop, APageWithoutADefaultProgramIsRefusedAndAMissingPdfIsSaid) {
  const std::string page = root_ + "/HELP.HTM";
  test::WriteWholeFile(page, "<html></html>");
  EXPECT_EQ(OpenWithBrowser(nullptr, page), 0);
  const std::string missing = root_ + "/NO SUCH.PDF";
  EXPECT_EQ(OpenWithBrowser(nullptr, missing), 0);
  ASSERT_EQ(dialogs_.texts.size(), 2u);
  EXPECT_EQ(dialogs_.texts[0].rfind(
                "Browser Unavailable|Tavolin could not find a program of this desktop that opens " + page, 0),
            0u);
  EXPECT_EQ(dialogs_.texts[1],
            "Document Unavailable|The document " + missing + " is not there. Installing Tavolin again puts it back.");
  EXPECT_FALSE(fs::exists(opened_));
  // Outside the main folder no installation brings a document back.
  fs::create_directories(root_ + "/work");
  const std::string own = root_ + "/work/NOTES.PDF";
  EXPECT_EQ(OpenWithBrowser(nullptr, own), 0);
  ASSERT_EQ(dialogs_.texts.size(), 3u);
  EXPECT_EQ(dialogs_.texts[2], "Document Unavailable|The document " + own + " is not there.");
}

// Where the desktop has no program for PDF documents, the opener starts but
// soon ends with a failure ("no method available"); that is said. An opener
// that is still running after a while has started the viewer itself.
TEST_F(FakeDesktop, AnOpenerThatFindsNoViewerIsSaidAndOneThatKeepsRunningIsNot) {
  const std::string pdf = root_ + "/FLEXMEAN.PDF";
  test::WriteWholeFile(pdf, "%PDF-1.4\n");
  struct Case {
    const char* opener;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", 0,
       "Document Unavailable|Tavolin could not open {}. You should check that a program that shows PDF documents is "
       "installed on this desktop."},
      {"exec sleep 5 </dev/null >/dev/null 2>&1", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    test::WriteWholeFile(root_ + "/bin/xdg-open", std::string("#!/bin/sh\n") + c.opener + "\n");
    dialogs_.texts.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenWithBrowser(nullptr, pdf), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::string message = c.message;
    if (const auto at = message.find("{}"); at != std::string::npos) message.replace(at, 2, pdf);
    if (message.empty()) {
      EXPECT_TRUE(dialogs_.texts.empty());
    } else {
      ASSERT_EQ(dialogs_.texts.size(), 1u);
      EXPECT_EQ(dialogs_.texts[0].rfind(message, 0), 0u) << dialogs_.texts[0];
    }
  }
}

}  // namespace
}  // namespace tav
