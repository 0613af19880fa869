// The suite installed under a prefix, as a distribution package puts it, and
// started from there by a new user: the installed main folder cannot be
// written, the home folder is fresh and holds no settings. The main program
// keeps its session in the user's data home and offers the home folder as
// the start-up folder. The desktop's menu entry and the icon come along.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/support/run_program.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// The unprivileged account a run as root drops to: root writes wherever it
// likes, so only another user meets the read-only main folder.
constexpr uid_t kNobody = 65534;

bool Root() { return ::geteuid() == 0; }

void OpenToAll(const std::string& path) {
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

// Width and height of a PNG file.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto big = [&bytes](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

// The documents of the main folder that the programs open: the names of
// PDF and HTM files that the programs' sources join to the main folder
// (the other names are pages under the suite's home address).
std::set<std::string> DocumentsTheProgramsOpen() {
  static const std::regex name("\"([A-Z0-9_]+\\.(PDF|HTM))\"");
  std::set<std::string> names;
  const fs::path root = TAVOLIN_SOURCE_DIR;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string top = it->path().lexically_relative(root).begin()->string();
    if (it->is_directory() && (top == "tests" || top.rfind("build", 0) == 0 || top.front() == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(it->path());
    for (std::string line; std::getline(in, line);) {
      if (line.find("MainFolder") == std::string::npos && line.find("InFolderOfMain") == std::string::npos) continue;
      for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m) names.insert((*m)[1]);
    }
  }
  return names;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempFolder("install");
    OpenToAll(root);
    prefix = root + "/prefix";
    const ProgramRun install = RunProgram(TAVOLIN_CMAKE, {"--install", TAVOLIN_BUILD_DIR, "--prefix", prefix}, {}, 120);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    mainFolder = prefix + "/lib/tavolin";
    home = root + "/home";
    fs::create_directories(home);
    if (Root()) {
      ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    } else {
      // Another user's installation: not ours to write.
      fs::permissions(mainFolder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(mainFolder, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  // Runs the installed main program through the command-line link, as the
  // user (nobody, when the test runs as root), with a fresh home and no
  // settings of the desktop's data and configuration folders.
  ProgramRun RunInstalled(const std::string& scriptText) {
    const std::string script = root + "/script.txt";
    WriteWholeFile(script, scriptText);
    OpenToAll(script);
    std::map<std::string, std::string> env = {{"HOME", home},
                                              {"XDG_DATA_HOME", ""},
                                              {"XDG_CONFIG_HOME", ""},
                                              {"TAVOLIN_SCRIPT", script},
                                              {"TAVOLIN_SCRIPT_LOG", home + "/starts.log"}};
    const std::string program = prefix + "/bin/tavolin";
    if (!Root()) return RunProgram(program, {}, env, 60);
    return RunProgram(
        "/usr/bin/setpriv",
        {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups", program}, env,
        60);
  }

  std::string root, prefix, mainFolder, home;
};

TEST_F(Installed, StartsFromAReadOnlyMainFolderWithTheHomeFolderOffered) {
  ASSERT_TRUE(fs::is_symlink(prefix + "/bin/tavolin"));
  EXPECT_EQ(ReadWholeFile(mainFolder + "/TAVOLIN.SYS"), "\"" + mainFolder + "\"\r\n");
  for (const char* f : {"TAVOLIN",
                        "LINFIT",
                        "POSTFIT",
                        "ABOUT",
                        "TLXCURRENT.TXT",
                        "COMPDATE.TXT",
                        "HELP.HTM",
                        "DATA.HTM",
                        "INFCRIT.PDF",
                        "NLTRANS.PDF",
                        "SHAPETST.PDF",
                        "MISCELLANEOUS.TXT",
                        "MISCELLANEOUSPROGS.TXT",
                        "TAVOLIN.DB1",
                        "TAVOLIN.DB2",
                        "TAVOLIN.DB3",
                        "TAVOLIN.DB4",
                        "PERSALT1.BMP",
                        "PERSALT2.BMP",
                        "PERSALT3.BMP",
                        "PERSALT4.BMP",
                        "DEDICATION.BMP",
                        "UPDATEKEY.PEM"})
    EXPECT_TRUE(fs::is_regular_file(mainFolder + "/" + f)) << f;
  // Every document a program opens from its main folder is installed.
  const std::set<std::string> documents = DocumentsTheProgramsOpen();
  EXPECT_TRUE(documents.count("SHAPETST.PDF") && documents.count("HELP.HTM")) << "the scan finds the documents";
  for (const std::string& document : documents)
    EXPECT_TRUE(fs::is_regular_file(mainFolder + "/" + document)) << document;
  // The programs are installed stripped: no symbol table, no debug
  // information.
  const char* readelf = "/usr/bin/readelf";
  ASSERT_TRUE(fs::exists(readelf)) << "binutils, which the compiler needs, has readelf";
  for (const char* program : {"TAVOLIN", "LINFIT", "FLEXMEAN"}) {
    const ProgramRun sections = RunProgram(readelf, {"-S", "-W", mainFolder + "/" + program}, {}, 30);
    ASSERT_EQ(sections.exitCode, 0) << sections.err;
    EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << program;
    EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << program;
  }
  // Every program and document the build writes into its main folder is
  // installed with it (the build's programs are its executable files).
  for (const auto& entry : fs::directory_iterator(TAVOLIN_MAIN_FOLDER)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    const bool program =
        entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (program || ext == ".PDF" || ext == ".HTM") {
      EXPECT_TRUE(fs::is_regular_file(mainFolder + "/" + name)) << name;
    }
  }

  const auto run = RunInstalled(
      "form MyMessageBoxFrm\n"
      "expect Label2 The current start-up folder is\n"
      "expect Label2 " +
      home +
      "/\n"
      "expect Label2 which does not contain a sub-folder TAVOLIN.DAT\n"
      "answer 6\n"
      "form TavolinFront\n"
      "shot " +
      home +
      "/front.png\n"
      "click Label1(7)\n"
      "click Label2(2)\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_GT(PngSize(home + "/front.png").first, 0);

  // The session lives in the user's data home; nothing was written beside
  // the programs.
  const std::string work = home + "/.local/share/tavolin/TEMP";
  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_EQ(ReadWholeFile(work + "/STARTDIR"), "\"" + home + "\"\r\n");
  EXPECT_FALSE(fs::exists(mainFolder + "/TEMP"));
  // A Documents folder, where the user has one, is offered instead.
  fs::create_directories(home + "/Documents");
  if (Root()) {
    ASSERT_EQ(::chown((home + "/Documents").c_str(), kNobody, kNobody), 0);
  }
  fs::remove(work + "/STARTDIR");
  const auto again = RunInstalled("form MyMessageBoxFrm\nexpect Label2 " + home +
                                  "/Documents/\nanswer 6\nform TavolinFront\nclick Label1(7)\nclick Label2(2)\n");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
}

TEST_F(Installed, TheDesktopEntryAndTheIconAreThere) {
  const std::string entry = prefix + "/share/applications/tavolin.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry));
  const std::string text = ReadWholeFile(entry);
  EXPECT_NE(text.find("\nExec=" + prefix + "/bin/tavolin\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=tavolin\n"), std::string::npos) << text;
  const char* validator = "/usr/bin/desktop-file-validate";
  ASSERT_TRUE(fs::exists(validator)) << "scripts/setup.sh installs desktop-file-utils";
  const ProgramRun valid = RunProgram(validator, {entry}, {}, 30);
  EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
  EXPECT_EQ(valid.out + valid.err, "") << "no warnings either";

  const std::string icons = prefix + "/share/icons/hicolor";
  EXPECT_NE(ReadWholeFile(icons + "/scalable/apps/tavolin.svg").find("<svg"), std::string::npos);
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string png = icons + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/tavolin.png";
    EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
  }
}

}  // namespace
}  // namespace tav::test
