// SUITEPATCH and WALKPATCH run as a user runs them, against the test's HTTPS
// server: a good update lands whole with its listed dates; a tampered file
// leaves the main folder as it was; a read-only main folder is left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "files/update_dates.h"
#include "platform/update/file_times.h"
#include "tests/support/run_program.h"
#include "tests/update/update_fixture.h"

namespace tav::update {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class UpdaterRun : public UpdateServerTest {
 protected:
  void SetUp() override {
    UpdateServerTest::SetUp();
    main_ = folder_ + "/main";
    fs::create_directories(main_ + "/TEMP");
    for (const char* program : {"SUITEPATCH", "WALKPATCH"}) {
      fs::copy_file(test::MainFolderProgram(program), main_ + "/" + program);
    }
    test::WriteWholeFile(main_ + "/URLNWT.TXT", "\"" + server_->origin() + "/\"\r\n");
    test::WriteWholeFile(main_ + "/UPDATEKEY.PEM", key_.publicPem);
    test::WriteWholeFile(main_ + "/HELP.HTM", "old help");
    ui::SetLastWriteTime(main_ + "/HELP.HTM", *LocalMidnight({2014, 6, 4}));
    test::WriteWholeFile(main_ + "/LINFIT", "old program");
    ui::SetLastWriteTime(main_ + "/LINFIT", *LocalMidnight({2014, 6, 4}));
    test::WriteWholeFile(main_ + "/TAVOLIN.DB1", "my own data");
    ui::SetLastWriteTime(main_ + "/TAVOLIN.DB1", *LocalMidnight({2015, 1, 1}));
  }

  // Runs the program while this process's event loop serves its requests.
  // As root, asUser runs it as nobody, for whom a folder without write
  // permission is one.
  test::ProgramRun Run(const std::string& program, const std::vector<std::string>& script, bool asUser = false) {
    std::string text;
    for (const auto& l : script) text += l + "\n";
    const std::string home = folder_ + "/home";
    fs::create_directories(home);
    test::WriteWholeFile(home + "/script.txt", text);
    const bool drop = asUser && ::geteuid() == 0;
    if (drop) {
      ::chmod(folder_.c_str(), 0755);
      EXPECT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    }
    auto run = std::async(std::launch::async, [&] {
      const std::map<std::string, std::string> env = {
          {"TAVOLIN_SCRIPT", home + "/script.txt"}, {"TAVOLIN_SCRIPT_LOG", home + "/log"}, {"HOME", home}};
      const std::string exe = main_ + "/" + program;
      if (!drop) return test::RunProgram(exe, {}, env, 60);
      return test::RunProgram(
          "/usr/bin/setpriv",
          {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups", exe}, env, 60);
    });
    while (run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return run.get();
  }

  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(main_)) {
      if (e.path().filename() == "TEMP") continue;
      if (e.is_regular_file()) files[fs::relative(e.path(), main_).string()] = test::ReadWholeFile(e.path().string());
    }
    return files;
  }

  std::string main_;
};

TEST_F(UpdaterRun, AGoodSuiteUpdateIsAppliedWholeAndATamperedOneLeavesTheFolderAsItWas) {
  const std::map<std::string, std::string> update = {
      {"TLXCURRENT.TXT",
       "2014,6,4,0,\"LINFIT\"\r\n2016,3,1,0,\"HELP.HTM\"\r\n2016,3,1,0,\"NEW.PDF\"\r\n2014,1,1,0,\"TAVOLIN.DB1\"\r\n"},
      {"HELP.HTM", "new help\n"},
      {"NEW.PDF", std::string("%PDF\r\n\x00\xff", 8)},
      {"TAVOLIN.DB1", "shipped data"}};
  // A file longer than the signed one is said as changed after signing,
  // which trying again does not mend; a server's failure as one it may.
  const struct {
    test::LocalAnswer answer;
    const char* says;
  } failures[] = {
      {{200, "%PDF altered"},
       "The file NEW.PDF on the web is not the one the signed file list names: it was changed after the release was "
       "signed, so nothing was copied. Trying again does not help until the web site is mended."},
      {{503, "busy"},
       "The web site answered the request for the file NEW.PDF with no file (HTTP 503). Please try "
       "again later."},
  };
  const auto before = Files();
  test::ProgramRun run;
  for (const auto& f : failures) {
    SCOPED_TRACE(f.says);
    Publish(update);
    server_->answers()["/TavolinUpgrade/NEW.PDF"] = f.answer;
    run = Run("SUITEPATCH", {"form TLXUPGRADEFORM", "expect Label1 differ from yours or are missing. You changed",
                             "mouse-click Command1", std::string("equals Label1 ") + f.says, "check Check1 0",
                             "mouse-click Command2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Files(), before);
  }

  Publish(update);
  run = Run("SUITEPATCH", {"form TLXUPGRADEFORM", "expect Label1 You changed a database file", "mouse-click Command1",
                           "expect Label1 Every file has been downloaded", "mouse-click Command1",
                           "expect Label1 have been copied", "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  auto after = before;
  after["HELP.HTM"] = "new help\r\n";
  after["NEW.PDF"] = update.at("NEW.PDF");
  after["UPGRADE.REL"] = "1,2016,3,1\r\n";  // the release installed
  EXPECT_EQ(Files(), after);                // the user's database stays without the box ticked
  EXPECT_EQ(*ui::LastWriteTime(main_ + "/NEW.PDF"), *LocalMidnight({2016, 3, 1}));

  // The changed database is offered again, and replaced once the user says so.
  run =
      Run("SUITEPATCH", {"form TLXUPGRADEFORM", "expect Label1 You changed a database file", "check Check2 1",
                         "mouse-click Command1", "expect Label1 Every file has been downloaded", "mouse-click Command1",
                         "expect Label1 have been copied", "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  after["TAVOLIN.DB1"] = "shipped data";
  EXPECT_EQ(Files(), after);
  // Up to date now: nothing more to fetch. Left with its box ticked, the
  // updater starts the main program without an argument.
  test::WriteWholeFile(main_ + "/TAVOLIN", "#!/bin/sh\n");
  ::chmod((main_ + "/TAVOLIN").c_str(), 0755);
  run = Run("SUITEPATCH", {"form TLXUPGRADEFORM", "expect Label1 up-to-date", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(test::ParseStartLog(test::ReadWholeFile(folder_ + "/home/log")),
            (std::vector<test::ProgramStart>{{"TAVOLIN", {}}}));
}

// An older release served again is refused as such; the release installed
// brings back only a file that went missing, never one the user has in
// another date, and a file of the user's dated after the list goes only
// when asked.
TEST_F(UpdaterRun, AnOlderReleaseIsRefusedAndTheInstalledOneOnlyRestoresWhatIsMissing) {
  const std::map<std::string, std::string> update = {
      {"TLXCURRENT.TXT", "2016,3,1,0,\"HELP.HTM\"\r\n2016,3,1,0,\"LINFIT\"\r\n2016,3,1,0,\"NEW.PDF\"\r\n"},
      {"HELP.HTM", "new help"},
      {"LINFIT", "new program"},
      {"NEW.PDF", "%PDF"}};
  test::WriteWholeFile(main_ + "/UPGRADE.REL", "5,2016,3,1\r\n");
  Publish(update, {4, {2016, 6, 1}});
  const auto before = Files();
  auto run = Run("SUITEPATCH", {"form TLXUPGRADEFORM",
                                "expect Label1 The update on the web is release 4 of June 01, 2016, older than the "
                                "installed release 5 of March 01, 2016",
                                "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Files(), before);

  Publish(update, {5, {2016, 3, 1}});
  run = Run("SUITEPATCH", {"form TLXUPGRADEFORM", "expect Label1 newer than yours or missing.",
                           "equals Files NEW.PDF [New: March 01, 2016]", "visible Check2 0", "mouse-click Command1",
                           "expect Label1 Every file has been downloaded", "mouse-click Command1",
                           "expect Label1 have been copied", "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  auto after = before;
  after["NEW.PDF"] = "%PDF";
  EXPECT_EQ(Files(), after);

  // A newer release: the program dated after the list stays unless asked,
  // and the files are not told as newer than the user's.
  ui::SetLastWriteTime(main_ + "/LINFIT", *LocalMidnight({2017, 1, 1}));
  Publish(update, {6, {2016, 3, 1}});
  run =
      Run("SUITEPATCH", {"form TLXUPGRADEFORM",
                         "equals Label1 These files on the web differ from yours. Some of yours are dated after the "
                         "ones on the web: they are replaced only when you tick the box below.",
                         "equals Check2 Replace your files that are dated after the ones on the web",
                         "mouse-click Command1", "expect Label1 Every file has been downloaded", "mouse-click Command1",
                         "expect Label1 have been copied", "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  after["HELP.HTM"] = "new help\r\n";
  after["UPGRADE.REL"] = "6,2016,3,1\r\n";
  EXPECT_EQ(Files(), after);
}

TEST_F(UpdaterRun, OnlyTheChosenToursArriveWithTheirPicturesAndAReadOnlyFolderIsLeftAlone) {
  Publish({{"TLX_ALL_TOURS.TXT",
            "2016,3,1,1\r\nLINFIT.HTM\r\nLINFIT_Tourfiles\\pic 1.jpg\r\n"
            "2016,4,2,2\r\nPROBIT.HTM\r\nPROBIT_Tourfiles\\a.jpg\r\nPROBIT_Tourfiles\\b.csv\r\n"},
           {"LINFIT.HTM", "<html>tour</html>"},
           {"LINFIT_Tourfiles\\pic 1.jpg", "JPEG"},
           {"PROBIT.HTM", "<html>probit</html>"},
           {"PROBIT_Tourfiles\\a.jpg", "JPEG a"},
           {"PROBIT_Tourfiles\\b.csv", "1,2"}});
  std::map<std::string, test::LocalAnswer> tours;
  for (auto& [path, answer] : server_->answers()) tours["/TavolinTours" + path.substr(15)] = answer;
  server_->answers() = tours;
  // A tour struck off is neither fetched nor installed; once the file list
  // shows, a double click removes nothing.
  auto run =
      Run("WALKPATCH", {"form TLXUPGRADEFORM", "expect Label1 newer than yours", "visible Frame4 1",
                        "equals Tours LINFIT.HTM [New: March 01, 2016]", "mouse-dblclick Tours 0",
                        "mouse-click Command8", "equals Frame4 Download these guided tours files",
                        "equals Tours PROBIT_Tourfiles\\b.csv", "mouse-dblclick Tours 0", "equals Tours PROBIT.HTM",
                        "mouse-click Command10", "expect Label1 Every file has been downloaded", "mouse-click Command1",
                        "expect Label1 have been copied", "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(main_ + "/LINFIT.HTM"));
  EXPECT_FALSE(fs::exists(main_ + "/LINFIT_Tourfiles"));
  EXPECT_EQ(test::ReadWholeFile(main_ + "/PROBIT.HTM"), "<html>probit</html>\r\n");
  EXPECT_EQ(test::ReadWholeFile(main_ + "/PROBIT_Tourfiles/a.jpg"), "JPEG a");
  EXPECT_EQ(test::ReadWholeFile(main_ + "/PROBIT_Tourfiles/b.csv"), "1,2\r\n");  // a text
  for (const char* file : {"PROBIT.HTM", "PROBIT_Tourfiles/a.jpg", "PROBIT_Tourfiles/b.csv"}) {
    EXPECT_EQ(*ui::LastWriteTime(main_ + "/" + file), *LocalMidnight({2016, 4, 2})) << file;
  }

  // Enter on a chosen tour strikes it off as a double click does; with every
  // tour struck off there is nothing to go on with.
  run = Run("WALKPATCH", {"form TLXUPGRADEFORM", "equals Tours LINFIT.HTM [New: March 01, 2016]", "mouse-click Tours 0",
                          "press Enter", "expect Frame4 from the list: NOTING TO DO!", "visible Command8 0",
                          "check Check1 0", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(main_ + "/LINFIT.HTM"));

  const auto before = Files();
  ::chmod(main_.c_str(), 0555);
  run = Run("SUITEPATCH",
            {"form TLXUPGRADEFORM", "expect Label1 package manager", "check Check1 0", "mouse-click Command2"}, true);
  ::chmod(main_.c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Files(), before);
}

TEST_F(UpdaterRun, OpensFullSizeWhenTheMainProgramWasAndSaysWhyItCannotCheck) {
  fs::remove(main_ + "/UPDATEKEY.PEM");
  const std::vector<std::string> script = {"form TLXUPGRADEFORM", "expect Label1 update key UPDATEKEY.PEM is missing",
                                           "shot " + folder_ + "/shot.png", "check Check1 0", "mouse-click Command2"};
  test::WriteWholeFile(main_ + "/TEMP/FULLSIZE.TXT", "0\r\n");
  auto run = Run("SUITEPATCH", script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QImage normal(QString::fromStdString(folder_ + "/shot.png"));
  test::WriteWholeFile(main_ + "/TEMP/FULLSIZE.TXT", "1\r\n");
  run = Run("SUITEPATCH", script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const QImage full(QString::fromStdString(folder_ + "/shot.png"));
  ASSERT_FALSE(normal.isNull());
  EXPECT_GT(full.width(), normal.width());
  EXPECT_GT(full.height(), normal.height());
  // The file list grows with the window: the same place of both pictures
  // lies inside it.
  for (const QImage* shot : {&normal, &full}) {
    EXPECT_EQ(shot->pixelColor(shot->width() * 9 / 10, shot->height() / 2), QColor(Qt::white));
  }
}

}  // namespace
}  // namespace tav::update
