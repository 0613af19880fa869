// The home address of the suite's web pages, documents that cannot be
// opened, and PDF documents handed to the desktop's opener (a stand-in on
// PATH) even where the desktop names no default program for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/session.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "tests/support/run_program.h"
#include "tests/support/window_app.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class BrowserRecordingDialogs : public DialogProvider {
 public:
  int messageBox(const std::string& text, int, const std::string& title) override {
    texts.push_back(title + "|" + text);
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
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
  std::optional<bool> shown;
  AroundOpen around;
  around.ended = [&](bool s) { shown = s; };
  OpenWithBrowser(nullptr, missing, std::move(around));
  EXPECT_EQ(shown, false);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0],
            "Browser Unavailable|Tavolin had a problem running your web browser. "
            "You should check that your browser is correctly installed.");
}

// What a caller hears of one open, and when.
struct Heard {
  bool opened = false;
  std::optional<bool> ended;
  std::chrono::steady_clock::time_point openedAt, endedAt;
};

// A desktop whose tools are stand-ins on PATH: an opener that writes down
// what it was given, and a type query that names no default program for
// anything (as on a desktop where no PDF viewer was made the default). Its
// programs' entries are in a folder of its own.
class FakeDesktop : public Browser {
 protected:
  void SetUp() override {
    Browser::SetUp();
    test::EnsureWindowApp();
    bin_ = root_ + "/bin";
    fs::create_directories(bin_);
    fs::create_directories(root_ + "/share/applications");
    opened_ = root_ + "/opened.txt";
    Tool("xdg-open", "printf '%s\\n' \"$1\" >> '" + opened_ + "'");
    Tool("xdg-mime", "[ \"$2\" = filetype ] && echo application/pdf\nexit 0");
    for (const char* name : {"PATH", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("PATH", (bin_ + ":" + saved_[0].second.value_or("")).c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/share").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    Browser::TearDown();
  }
  void Tool(const std::string& name, const std::string& body) const {
    test::WriteWholeFile(bin_ + "/" + name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(bin_ + "/" + name, fs::perms::owner_all, fs::perm_options::replace);
  }
  // What the opener was given, once it has written it (it runs detached).
  std::string Opened() const {
    for (int i = 0; i < 200 && !fs::exists(opened_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(opened_) ? test::ReadWholeFile(opened_) : std::string();
  }
  static AroundOpen Listening(Heard& heard) {
    AroundOpen around;
    around.opened = [&heard] {
      heard.opened = true;
      heard.openedAt = std::chrono::steady_clock::now();
    };
    around.ended = [&heard](bool shown) {
      heard.ended = shown;
      heard.endedAt = std::chrono::steady_clock::now();
    };
    return around;
  }
  // Runs the event loop until every open has ended, 10 s at most.
  static void UntilEnded(const std::vector<const Heard*>& all) {
    // The timer outlives the wait: it must not write into a wait that has gone.
    auto late = std::make_shared<bool>(false);
    ui::After(10000, [late] { *late = true; });
    ui::WaitUntil([&] {
      return *late || std::all_of(all.begin(), all.end(), [](const Heard* h) { return h->ended.has_value(); });
    });
    ASSERT_FALSE(*late);
  }
  std::string bin_, opened_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FakeDesktop, APdfGoesToTheDesktopsOpenerWithoutAskingForABrowser) {
  const std::string pdf = root_ + "/HAZFITA.PDF";
  test::WriteWholeFile(pdf, "%PDF-1.4\n");
  Heard heard;
  OpenWithBrowser(nullptr, pdf, Listening(heard));
  UntilEnded({&heard});
  EXPECT_TRUE(heard.opened);
  EXPECT_EQ(heard.ended, true);
  EXPECT_TRUE(dialogs_.texts.empty());
  EXPECT_EQ(Opened(), pdf + "\n");
}

TEST_F(FakeDesktop, APageWithoutADefaultProgramIsRefusedAndAMissingPdfIsSaid) {
  const std::string page = root_ + "/HELP.HTM";
  test::WriteWholeFile(page, "<html></html>");
  Heard refused, missing;
  OpenWithBrowser(nullptr, page, Listening(refused));
  const std::string missingPdf = root_ + "/NO SUCH.PDF";
  OpenWithBrowser(nullptr, missingPdf, Listening(missing));
  EXPECT_EQ(refused.ended, false);
  EXPECT_EQ(missing.ended, false);
  EXPECT_FALSE(refused.opened || missing.opened);
  ASSERT_EQ(dialogs_.texts.size(), 2u);
  EXPECT_EQ(dialogs_.texts[0].rfind(
                "Browser Unavailable|Tavolin could not find a program of this desktop that opens " + page, 0),
            0u);
  EXPECT_EQ(dialogs_.texts[1], "Document Unavailable|The document " + missingPdf +
                                   " is not there. Installing Tavolin again puts it back.");
  EXPECT_FALSE(fs::exists(opened_));
  // Outside the main folder no installation brings a document back.
  fs::create_directories(root_ + "/work");
  const std::string own = root_ + "/work/NOTES.PDF";
  OpenWithBrowser(nullptr, own);
  ASSERT_EQ(dialogs_.texts.size(), 3u);
  EXPECT_EQ(dialogs_.texts[2], "Document Unavailable|The document " + own + " is not there.");
}

// The opener is followed to its end, the window running on: the open
// returns before its opener ends (each opener here waits until the three
// opens have returned); one that finds no viewer (at once, or only after a while)
// is said, and the frame minimized meanwhile is shown again before the box;
// one that still runs after two seconds has opened the document (it runs the
// viewer itself) and ends well when its viewer closes. The opener's answer
// comes from the document's name; the opens run side by side.
TEST_F(FakeDesktop, TheOpenerIsFollowedToItsEndAndAFailureIsSaidInTheShownFrame) {
  // Released by the test once every open has returned; an opener that an
  // open waited for finds itself unreleased after ten seconds, and says so.
  const std::string released = root_ + "/released", unreleased = root_ + "/unreleased";
  const std::string waitForRelease = "i=0\nwhile [ ! -e '" + released + "' ] && [ $i -lt 1000 ]; do\n" +
                                     "  sleep 0.01; i=$((i + 1))\ndone\n[ -e '" + released + "' ] || echo \"$1\" >> '" +
                                     unreleased + "'\n";
  Tool("xdg-open",
       waitForRelease +
           "case \"$1\" in *NOVIEWER*) exit 3 ;; *LATE*) sleep 2.4; exit 3 ;; *VIEWER*) sleep 2.4; exit 0 ;; "
           "esac\nexit 0");
  ui::Form frame("Frame", ui::FormStyle::TopLevel);
  frame.move(0, 0, 6000, 4000);
  frame.show();
  ui::SetFrameWindow(&frame);
  std::vector<int> frameStates;  // the frame's state at each box
  struct Watching : BrowserRecordingDialogs {
    std::vector<int>* states;
    int messageBox(const std::string& text, int style, const std::string& title) override {
      states->push_back(ui::FrameWindow()->windowState());
      return BrowserRecordingDialogs::messageBox(text, style, title);
    }
  } watching;
  watching.states = &frameStates;
  DialogProvider* recording = SetDialogProvider(&watching);
  struct Case {
    const char* name;
    bool opened, shown;
  };
  const Case cases[] = {{"NOVIEWER.PDF", false, false}, {"LATE.PDF", true, false}, {"VIEWER.PDF", true, true}};
  std::vector<Heard> heard(std::size(cases));
  bool minimizedAfterOpened = false;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < std::size(cases); ++i) {
    test::WriteWholeFile(root_ + "/" + cases[i].name, "%PDF-1.4\n");
    AroundOpen around = Listening(heard[i]);
    // Only the open that fails late has minimized the frame before.
    around.minimize = i == 1;
    if (i == 1)
      around.opened = [&, then = around.opened] {
        then();
        ui::Post([&] { minimizedAfterOpened = frame.windowState() == 1; });
      };
    OpenWithBrowser(nullptr, root_ + "/" + cases[i].name, std::move(around));
  }
  test::WriteWholeFile(released, "");
  UntilEnded({&heard[0], &heard[1], &heard[2]});
  EXPECT_FALSE(fs::exists(unreleased)) << "an open waited for its opener: " << test::ReadWholeFile(unreleased);
  SetDialogProvider(recording);
  ui::SetFrameWindow(nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(heard[i].opened, cases[i].opened);
    EXPECT_EQ(heard[i].ended, cases[i].shown);
    if (cases[i].opened) {
      EXPECT_GE(heard[i].openedAt - start, std::chrono::milliseconds(1900));
      EXPECT_GE(heard[i].endedAt - heard[i].openedAt, std::chrono::milliseconds(200));
    }
  }
  const std::string said = "Document Unavailable|Tavolin could not open " + root_ + "/";
  ASSERT_EQ(watching.texts.size(), 2u);
  EXPECT_EQ(watching.texts[0].rfind(said + "NOVIEWER.PDF.", 0), 0u) << watching.texts[0];
  EXPECT_EQ(watching.texts[1].rfind(said + "LATE.PDF.", 0), 0u) << watching.texts[1];
  EXPECT_TRUE(minimizedAfterOpened);
  EXPECT_EQ(frameStates, (std::vector<int>{0, 0}));
  EXPECT_EQ(frame.windowState(), 0);
}

// The frame steps aside only while something shows the document: a viewer
// that ran on (its opener with it) gives it back when it closes, and an
// opener that fails, or whose viewer closes, while the box saying that the
// document was asked for stands is heard after that box: the frame stays,
// and the failure is said once, after it, in the frame as it stands.
TEST_F(FakeDesktop, TheFrameStepsAsideOnlyWhileTheDocumentShows) {
  Tool("xdg-open", "case \"$1\" in *FAILS*) sleep 2.4; exit 3 ;; *) sleep 2.4; exit 0 ;; esac");
  ui::Form frame("SteppingFrame", ui::FormStyle::TopLevel);
  frame.move(0, 0, 6000, 4000);
  frame.show();
  ui::SetFrameWindow(&frame);
  // Each box: its title, the frame's state and how many boxes stood under it.
  struct Watching : BrowserRecordingDialogs {
    int depth = 0;
    std::vector<std::string> seen;
    bool lingers = false;  // the "asked" box stands for a second
    int messageBox(const std::string& text, int style, const std::string& title) override {
      seen.push_back(title + " " + std::to_string(ui::FrameWindow()->windowState()) + " " + std::to_string(depth));
      ++depth;
      if (title == "Asked" && lingers) {
        bool done = false;
        ui::After(1000, [&done] { done = true; });
        ui::WaitUntil([&done] { return done; });
      }
      --depth;
      return BrowserRecordingDialogs::messageBox(text, style, title);
    }
  } watching;
  DialogProvider* recording = SetDialogProvider(&watching);
  struct Case {
    const char* name;
    bool lingers;
    std::vector<std::string> seen;
    int stateAfterOpened;  // the frame's state once opened has run
  };
  const Case cases[] = {
      {"VIEWER.PDF", false, {"Asked 0 0"}, 1},
      {"VIEWER.PDF", true, {"Asked 0 0"}, 0},
      {"FAILS.PDF", true, {"Asked 0 0", "Document Unavailable 0 0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.lingers ? ", the box standing" : ""));
    test::WriteWholeFile(root_ + "/" + c.name, "%PDF-1.4\n");
    watching.seen.clear();
    watching.lingers = c.lingers;
    Heard heard;
    AroundOpen around = Listening(heard);
    around.minimize = true;
    int afterOpened = -1;
    around.opened = [&, then = around.opened] {
      then();
      ShowMessage("asked", 0, "Asked");
      ui::Post([&] { afterOpened = frame.windowState(); });
    };
    OpenWithBrowser(nullptr, root_ + "/" + c.name, std::move(around));
    UntilEnded({&heard});
    ui::DoEvents();  // what was posted as the open ended
    EXPECT_EQ(watching.seen, c.seen);
    EXPECT_EQ(afterOpened, c.stateAfterOpened);
    EXPECT_EQ(frame.windowState(), 0) << "the frame stays minimized with nothing to show";
    frame.setWindowState(0);
  }
  SetDialogProvider(recording);
  ui::SetFrameWindow(nullptr);
}

// A desktop that names a text editor for text files but no program for
// CSV files, whose opener therefore finds none: the file goes to the text
// editor, started from its desktop entry (its quoted program name and its
// arguments kept apart). Where not even text files have a program, the
// file's type is named.
TEST_F(FakeDesktop, ACsvFileGoesToTheTextEditorOfTextFiles) {
  Tool("xdg-open", "exit 3");
  const std::string editor = bin_ + "/text editor";
  const std::string given = root_ + "/given.txt";
  test::WriteWholeFile(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + given + "'\n");
  fs::permissions(editor, fs::perms::owner_all, fs::perm_options::replace);
  test::WriteWholeFile(root_ + "/share/applications/tested-editor.desktop",
                       "[Desktop Entry]\nName=Editor\nExec=\"" + editor +
                           "\" --new-window %F\nTerminal=false\n[Desktop Action new]\nExec=other\n");
  test::WriteWholeFile(root_ + "/share/applications/console-editor.desktop",
                       "[Desktop Entry]\nName=Console editor\nExec=\"" + editor + "\" %F\nTerminal=true\n");
  const std::string csv = root_ + "/My Data.csv";
  test::WriteWholeFile(csv, "a;b\r\n1;2\r\n");
  struct Case {
    const char* plainProgram;
    std::string given, message;
  };
  const Case cases[] = {
      {"tested-editor.desktop", "--new-window\n" + csv + "\n", ""},
      {"", "",
       "Text Editor Unavailable|No program of this desktop could show the file " + csv +
           ": the desktop names no program for its type (text/csv), nor a text editor for text files (text/plain)."},
      {"console-editor.desktop", "",
       "Text Editor Unavailable|No program of this desktop could show the file " + csv +
           ": the desktop names no program for its type (text/csv), and its text editor for text files "
           "(console-editor.desktop) runs only in a terminal, which Tavolin does not open."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plainProgram);
    Tool("xdg-mime", std::string("case \"$2 $3\" in filetype*) echo text/csv ;; 'default text/plain') echo ") +
                         c.plainProgram + " ;; esac\nexit 0");
    dialogs_.texts.clear();
    fs::remove(given);
    Heard heard;
    ShowInTextEditor(csv, Listening(heard));
    UntilEnded({&heard});
    EXPECT_EQ(heard.ended, !c.given.empty());
    EXPECT_EQ(fs::exists(given) ? test::ReadWholeFile(given) : std::string(), c.given);
    if (c.message.empty()) {
      EXPECT_TRUE(dialogs_.texts.empty());
    } else {
      ASSERT_EQ(dialogs_.texts.size(), 1u);
      EXPECT_EQ(dialogs_.texts[0].rfind(c.message, 0), 0u) << dialogs_.texts[0];
    }
  }
}

}  // namespace
}  // namespace tav
