// The WWW menu of the main program: each web item opens one address built
// from the home address of URLNWT.TXT (or a fixed one), the main program
// runs on afterwards, a desktop without a browser is told so once, and the
// e-mail item starts its program or is disabled when that is missing.
//
// Drawn menu rows: Label1(6) WWW; under it Label2(2) e-mail, (3) home page,
// (4) web site, (5) upgrades, (6) Colombia, (7) Brazil, (8) papers,
// (9) lecture notes, (10) department.
#include <filesystem>

#include "main/CONTACT/contact_page.h"
#include "main/TAVOLIN/menu_dispatch.h"
#include "tests/e2e/main_fixture.h"

namespace tav::test {
namespace {

class MainWebRun : public MainProgramRun {
 protected:
  void SetUp() override {
    MainProgramRun::SetUp();
    // Quotes and a missing final "/" as a hand-written file may have them.
    WriteWholeFile(mainFolder + "/URLNWT.TXT", "\"https://pages.example.test/vanter\"\r\n");
  }
  const std::string home = "https://pages.example.test/vanter/";
};

TEST_F(MainWebRun, EachWebItemOpensItsAddressAndTheProgramRunsOn) {
  const struct {
    int row;
    const char* caption;
    std::string address;
  } items[] = {
      {3, "My home page", home},
      {4, "Tavolin web site at DNU", home + "TAVOLIN.HTM"},
      {5, "Check for upgrades", home + "OLDERVER.HTM"},
      {6, "Tavolin mirror site in Colombia", kMirrorColombia},
      {7, "Tavolin mirror site in Brazil", kMirrorBrazil},
      {8, "Download my papers", home + "PAPERS.HTM"},
      {9, "Download my lecture notes", home + "LECNOTES.HTM"},
      {10, "DNU Economics Department", kDepartmentPage},
  };
  std::vector<std::string> lines = {"form TavolinFront"};
  std::vector<ProgramStart> expected;
  for (const auto& item : items) {
    const std::string row = "Label2(" + std::to_string(item.row) + ")";
    lines.insert(lines.end(), {"mouse-click Label1(6)", "equals " + row + " " + item.caption, "mouse-click " + row});
    expected.push_back({"xdg-open", {item.address}});
  }
  const auto run = RunMain(WithJustExit(lines));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), expected);
  for (const auto& item : items) EXPECT_EQ(item.address.rfind("https://", 0), 0u) << item.caption;
}

// The README tells which placeholders the fixed addresses are: it names the
// host of each.
TEST(FixedWebAddresses, AreOnTheHostsTheReadmeNames) {
  const std::string readme = ReadWholeFile(std::string(TAVOLIN_SOURCE_DIR) + "/README.md");
  ASSERT_FALSE(readme.empty());
  const std::string mail = contact::kAuthorMailAddress;
  for (const std::string& address : {std::string(kMirrorColombia), std::string(kMirrorBrazil),
                                     std::string(kDepartmentPage), "https://" + mail.substr(mail.find('@') + 1)}) {
    const std::string host = address.substr(8, address.find('/', 8) - 8);
    // The host itself or the domain it lies under.
    bool named = false;
    for (size_t dot = 0; dot != std::string::npos && !named; dot = host.find('.', dot + 1))
      named = readme.find("`" + host.substr(dot == 0 ? 0 : dot + 1) + "`") != std::string::npos;
    EXPECT_TRUE(named) << address;
  }
}

// One failure, one box: the menu is reached by the pointer right after its
// OK, which a second box standing in front would not let through.
TEST_F(MainWebRun, WithoutABrowserTheUserIsToldOnceAndTheMenuStays) {
  for (const int row : {3, 4}) {
    SCOPED_TRACE(row);
    const std::string item = "Label2(" + std::to_string(row) + ")";
    const auto run = RunMain(
        WithJustExit({"form TavolinFront", "mouse-click Label1(6)", "mouse-click " + item, "form MyMessageBoxFrm",
                      "equals Label1 Browser Unavailable", "answer 1", "form TavolinFront", "mouse-click Label1(6)",
                      "equals Label2(4) Tavolin web site at DNU", "enabled " + item + " 1"}),
        {{"TAVOLIN_SCRIPT_NO_ASSOCIATION", "1"}, {"TAVOLIN_SCRIPT_NO_DESKTOP", "1"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), NoStarts());
  }
}

TEST_F(MainWebRun, EmailItemStartsItsProgramOrIsDisabledWithoutIt) {
  auto run = RunMain(WithJustExit(
      {"form TavolinFront", "mouse-click Label1(6)", "equals Label2(2) About sending me e-mails regarding Tavolin",
       "mouse-click Label2(2)", "form MyMessageBoxFrm", "expect Label2 Program " + mainFolder + "/CONTACT not found!",
       "answer 1", "form TavolinFront", "mouse-click Label1(6)", "enabled Label2(2) 0", "enabled Label2(3) 1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts());

  InstallStub("CONTACT");
  run = RunMain({"form TavolinFront", "mouse-click Label1(6)", "mouse-click Label2(2)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("CONTACT", {work}));
  EXPECT_FALSE(Exists(work + "/ACTIVEMODULE.TXT")) << "the started program writes its own guard";
}

// The Help pages ship in the main folder: Help (Label1(0)) and "File > How
// to get data" open them in the browser, or, on a desktop without one, show
// their text in the text viewer.
class MainHelpRun : public MainProgramRun {
 protected:
  void SetUp() override {
    MainProgramRun::SetUp();
    for (const char* page : {"HELP.HTM", "DATA.HTM"})
      std::filesystem::copy_file(std::string(TAVOLIN_MAIN_FOLDER) + "/" + page, mainFolder + "/" + page);
    InstallStub("ABOUT");
  }
};

TEST_F(MainHelpRun, HelpPagesOpenInTheBrowserFromTheMainFolder) {
  const auto run = RunMain(WithJustExit({"form TavolinFront", "click Label1(0)", "form MyMessageBoxFrm",
                                         "equals Label1 Where is the Help page?", "answer 1", "form TavolinFront",
                                         "click Label1(2)", "equals Label2(5) How to get data", "click Label2(5)"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {mainFolder + "/HELP.HTM"}},
                                                 {"xdg-open", {mainFolder + "/DATA.HTM"}}}));
}

TEST_F(MainHelpRun, WithoutABrowserThePagesAreShownAsText) {
  const struct {
    const char* item;
    const char* row;
    const char* caption;
    const char* heading;
  } cases[] = {{"Label1(0)", nullptr, "Help", "Tavolin: how the suite is used"},
               {"Label1(2)", "Label2(5)", "How to get data", "How to get data into Tavolin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    std::vector<std::string> lines = {"form TavolinFront", std::string("click ") + c.item};
    if (c.row) lines.push_back(std::string("click ") + c.row);
    const auto run = RunMain(lines, {{"TAVOLIN_SCRIPT_NO_ASSOCIATION", "1"}, {"TAVOLIN_SCRIPT_NO_DESKTOP", "1"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("ABOUT", {work}));
    const std::string about = ReadWholeFile(work + "/ABOUT.TMP");
    EXPECT_NE(about.find(c.caption), std::string::npos) << about;
    EXPECT_NE(about.find(c.heading), std::string::npos) << about;
    EXPECT_EQ(about.find("<p>"), std::string::npos) << "text, not markup: " << about;
  }
}

}  // namespace
}  // namespace tav::test
