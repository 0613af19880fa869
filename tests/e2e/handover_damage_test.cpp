// The programs that go on from an estimation, given its hand-over files
// missing, empty, a folder or a FIFO in their place, cut short, or holding a
// number that is not finite, one out of range or a line beyond the limit:
// each ends within seconds in a message that names the file and what is
// wrong with it, goes back where it came from, and leaves the data set as it
// was. The files are those of one least-squares fit of a quarterly series
// (LINFIT), damaged one at a time.
#include <Eigen/Core>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

constexpr int kN = 40;

enum class Damage {
  Missing,
  Empty,
  Folder,
  Fifo,
  HalfWithoutEnd,  // the first half of its bytes, the last line without its end
  ReplaceLine,     // one line replaced by the case's text
};

// Where the program meets the file: at its start, or once its first form is
// done with (the lags of the new model chosen, the explanation read) and the
// next one loads.
enum class Stage { Start, Estimation };

struct Case {
  const char* program;
  const char* file;
  Damage damage;
  int line;  // ReplaceLine: which line, from 1
  std::string text;
  Stage stage;
  // The message box's text: the sentence that names the file, which stands
  // on its first line, then "|" and what is wrong with the file, which the
  // box may wrap anywhere between its words: each word is looked for.
  std::string pieces;
};

std::string Replaced(const std::string& bytes, int line, const std::string& text) {
  std::istringstream in(bytes);
  std::string out, l;
  for (int i = 1; std::getline(in, l); ++i) out += (i == line ? text + "\r" : l) + "\n";
  return out;
}

class HandOverDamage : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    for (const char* p : {"LINFIT", "POSTFIT", "BOXPOST", "VOLPOST"}) InstallProgram(MainFolderProgram(p), p);
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/WSICMTEST", "WSICMTEST");
    std::string global = "3\r\n0\r\n0\r\n";
    for (int i = 4; i <= 23; ++i) global += i == 23 ? "0\r\n" : "1\r\n";
    WriteWholeFile(work + "/Global.var", global);
    WriteWholeFile(work + "/WSICMTEST.CFG", "424242\r\n1\r\n");
    Eigen::MatrixXd x(kN, 2);
    for (int t = 0; t < kN; ++t) {
      const double v = std::sin(0.7 * t);
      x.row(t) << std::round((1 + 0.5 * v + 0.3 * std::cos(1.9 * t)) * 1e4) / 1e4, std::round(v * 1e4) / 1e4;
    }
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = 4;
    h.n = kN;
    h.k = 2;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y", "x"}, "Damaged hand-over files"));
    const auto linfit = Run("LINFIT", LinfitFirstOnSecond());
    ASSERT_EQ(linfit.exitCode, 0) << linfit.err;
    // The WSICM test's files, of the same series.
    std::string series = "1 0\r\ny\r\n";
    for (int t = 0; t < kN; ++t) series += std::string(TrimBlanks(NumToText(x(t, 0)))) + "\r\n";
    WriteWholeFile(dataFolder + "/GARCHDATA.TMP", series);
    WriteWholeFile(dataFolder + "/GARCHMODEL.TMP", ".05\r\n.1\r\n1\r\n.6\r\n1\r\n.2\r\n");
    for (const auto& e : fs::directory_iterator(dataFolder)) {
      const std::string name = e.path().filename().string();
      kept_[name] = Data(name);
    }
  }

  // The data folder as the fit left it.
  void Restore() {
    for (const auto& e : fs::directory_iterator(dataFolder)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : kept_) WriteWholeFile(dataFolder + "/" + name, bytes);
    fs::remove(log);
  }

  ::testing::AssertionResult Apply(const Case& c) {
    const fs::path f = fs::path(dataFolder) / c.file;
    const std::string bytes = kept_.count(c.file) ? kept_.at(c.file) : std::string();
    if (bytes.empty()) return ::testing::AssertionFailure() << c.file << " was not handed over";
    fs::remove(f);
    switch (c.damage) {
      case Damage::Missing:
        break;
      case Damage::Empty:
        WriteWholeFile(f.string(), "");
        break;
      case Damage::Folder:
        fs::create_directory(f);
        break;
      case Damage::Fifo:
        if (::mkfifo(f.c_str(), 0600) != 0) return ::testing::AssertionFailure() << "no FIFO";
        break;
      case Damage::HalfWithoutEnd: {
        std::string half = bytes.substr(0, bytes.size() / 2);
        while (!half.empty() && (half.back() == '\n' || half.back() == '\r')) half.pop_back();
        WriteWholeFile(f.string(), half);
        break;
      }
      case Damage::ReplaceLine:
        WriteWholeFile(f.string(), Replaced(bytes, c.line, c.text));
        break;
    }
    return ::testing::AssertionSuccess();
  }

  static std::vector<std::string> Script(const Case& c) {
    const std::string program = c.program;
    std::vector<std::string> s = {"timeout 20"};
    if (program == "WSICMTEST") s.insert(s.end(), {"form WsicmTest1", "mouse-click Command1"});
    if (c.stage == Stage::Estimation) {
      if (program == "BOXPOST")
        s.insert(s.end(), {"form SARMAE1", "mouse-dblclick List2 0", "mouse-click Command1"});
      else if (program == "VOLPOST")
        s.insert(s.end(), {"form GARCH1", "mouse-dblclick List6 0", "mouse-click Command1"});
      else
        s.insert(s.end(), {"form WSICM0", "mouse-click Command1"});
    }
    s.push_back("form MyMessageBoxFrm");
    const size_t bar = c.pieces.find('|');
    s.push_back("expect Label2 " + c.pieces.substr(0, bar));
    if (bar != std::string::npos) {
      std::istringstream words(c.pieces.substr(bar + 1));
      for (std::string word; words >> word;) s.push_back("expect Label2 " + word);
    }
    s.push_back("answer 1");
    return s;
  }

  std::map<std::string, std::string> kept_;
};

TEST_F(HandOverDamage, EveryDamagedFileEndsInAMessageThatNamesItWithTheDataSetUnchanged) {
  const std::string longLine(70000, '7');
  const std::vector<Case> cases = {
      {"BOXPOST", "OUTPUT.TMP", Damage::Missing, 0, "", Stage::Start,
       "File TAVOLIN.DAT/OUTPUT.TMP is missing. Tavolin cannot continue."},
      {"BOXPOST", "OUTPUT.TMP", Damage::Folder, 0, "", Stage::Start,
       "File TAVOLIN.DAT/OUTPUT.TMP cannot be used|a folder, not a file"},
      {"BOXPOST", "U.TMP", Damage::Empty, 0, "", Stage::Start,
       "File TAVOLIN.DAT/U.TMP cannot be used|the file is empty"},
      {"BOXPOST", "U.TMP", Damage::Fifo, 0, "", Stage::Start,
       "File TAVOLIN.DAT/U.TMP cannot be used|not a regular file"},
      {"BOXPOST", "WALDT.TMP", Damage::Missing, 0, "", Stage::Start,
       "File TAVOLIN.DAT/WALDT.TMP is missing. Tavolin cannot continue."},
      {"BOXPOST", "WALDT.TMP", Damage::Folder, 0, "", Stage::Start,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|a folder, not a file"},
      {"BOXPOST", "OBS.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Start,
       "File TAVOLIN.DAT/OBS.TMP cannot be used|the last line is cut short"},
      {"BOXPOST", "OBS.TMP", Damage::ReplaceLine, 1, "41", Stage::Start,
       "File TAVOLIN.DAT/OBS.TMP cannot be used|it does not hold four lines for each of its 41 observations"},
      {"BOXPOST", "ROUTE.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Estimation,
       "File TAVOLIN.DAT/ROUTE.TMP cannot be used|the file is cut short"},
      // Line 4 holds the first estimate (the sample size and count, then two labels).
      {"BOXPOST", "WALDT.TMP", Damage::ReplaceLine, 4, "NaN", Stage::Estimation,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|line 4 holds a number that is not finite"},
      {"BOXPOST", "WALDT.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Estimation,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|the file is cut short"},
      {"BOXPOST", "WALDT.TMP", Damage::ReplaceLine, 1, "40,3", Stage::Estimation,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|the file is cut short"},
      {"BOXPOST", "Y.TMP", Damage::ReplaceLine, 5, "-Inf", Stage::Estimation,
       "File TAVOLIN.DAT/Y.TMP cannot be used|line 5 holds a number that is not finite"},
      {"BOXPOST", "Y.TMP", Damage::ReplaceLine, 6, "1E+400", Stage::Estimation,
       "File TAVOLIN.DAT/Y.TMP cannot be used|line 6 holds a number out of range"},
      {"BOXPOST", "X.TMP", Damage::ReplaceLine, 7, longLine, Stage::Estimation,
       "File TAVOLIN.DAT/X.TMP cannot be used|line 7 is longer than 65536 characters"},
      {"VOLPOST", "OUTPUT.TMP", Damage::Empty, 0, "", Stage::Start,
       "File TAVOLIN.DAT/OUTPUT.TMP cannot be used|the file is empty"},
      {"VOLPOST", "ROUTE.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Start,
       "File TAVOLIN.DAT/ROUTE.TMP cannot be used|the file is cut short"},
      {"VOLPOST", "ROUTE.TMP", Damage::Missing, 0, "", Stage::Start,
       "File TAVOLIN.DAT/ROUTE.TMP is missing. Tavolin cannot continue."},
      {"VOLPOST", "U.TMP", Damage::Folder, 0, "", Stage::Start,
       "File TAVOLIN.DAT/U.TMP cannot be used|a folder, not a file"},
      {"VOLPOST", "WALDT.TMP", Damage::Fifo, 0, "", Stage::Start,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|not a regular file"},
      {"VOLPOST", "OBS.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Start,
       "File TAVOLIN.DAT/OBS.TMP cannot be used|the last line is cut short"},
      {"VOLPOST", "WALDT.TMP", Damage::ReplaceLine, 5, "inf", Stage::Estimation,
       "File TAVOLIN.DAT/WALDT.TMP cannot be used|line 5 holds a number that is not finite"},
      {"VOLPOST", "U.TMP", Damage::ReplaceLine, 4, "nan", Stage::Estimation,
       "File TAVOLIN.DAT/U.TMP cannot be used|line 4 holds a number that is not finite"},
      {"WSICMTEST", "GARCHDATA.TMP", Damage::HalfWithoutEnd, 0, "", Stage::Estimation,
       "File TAVOLIN.DAT/GARCHDATA.TMP is absent or invalid!|the file is cut short"},
      {"WSICMTEST", "GARCHDATA.TMP", Damage::ReplaceLine, 5, "NaN", Stage::Estimation,
       "File TAVOLIN.DAT/GARCHDATA.TMP is absent or invalid!|line 5 holds a number that is not finite"},
      {"WSICMTEST", "GARCHMODEL.TMP", Damage::ReplaceLine, 2, longLine, Stage::Start,
       "File TAVOLIN.DAT/GARCHMODEL.TMP is absent or invalid!|line 2 is longer than 65536 characters"},
  };
  const std::string values = Data("INPUT1.RAN"), names = Data("INPUT2.RAN");
  for (const Case& c : cases) {
    const std::string what = std::string(c.program) + ", " + c.file + ": " + c.pieces;
    Restore();
    ASSERT_TRUE(Apply(c)) << what;
    const auto run = Run(c.program, Script(c));
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.err;
    EXPECT_EQ(Starts(), Started(std::string(c.program) == "WSICMTEST" ? "TAVOLIN" : "POSTFIT", {work})) << what;
    EXPECT_EQ(Data("INPUT1.RAN"), values) << what;
    EXPECT_EQ(Data("INPUT2.RAN"), names) << what;
  }
}

}  // namespace
}  // namespace tav::test
