// The menu ARTDATA0, MOCKGEN's registry and the hand-over of a generated data
// set: staged through the suite's writer, installed through StartupDir.
#include "data/generator/generator_frame.h"

#include <Eigen/Core>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "data/generator/generator_windows.h"
#include "data/installation.h"
#include "data/staged_data_set.h"
#include "forms/command_button.h"
#include "platform/app.h"
#include "text/core/text_lines.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

using ui::Control;
using ui::Kind;

// The windows the menu offers, in the order of its options.
using WindowMaker = std::unique_ptr<ui::Form> (*)(uint32_t seed);
// The position in this table is the option's index in GeneratorMenu: Option1 opens entry 0 and
// Option5 entry 4. A new or moved entry needs the same change in that class's captions, and the
// bounds of 5 there follow the table's length. The name serves both for registering the window and
// for showing it.
const std::pair<const char*, WindowMaker> kGeneratorWindows[5] = {{"ARTDATA1", MakeRegressionWindow},
                                                                  {"ARTDATA2", MakeArimaWindow},
                                                                  {"ARTDATAVAR", MakeVarWindow},
                                                                  {"ARTDATAVECM", MakeVecmWindow},
                                                                  {"ARTDATA4", MakePanelWindow}};

// Joins an option and a seed into the making of one generator window. Loading it notes the
// start-up folder, which RestoreStartFolder later writes back, either from this menu's Cancel or
// from CancelGeneratorRun.
class GeneratorMenu : public ui::Form {
 public:
  GeneratorMenu() : Form("ARTDATA0") {
    move(0, 0, 9480, 6780);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Artificial data generator");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9135, 5895);
    Label1 = &add(Kind::Label, "Label1", 120, 240, 8895, 495, Frame1);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "Tavolin allows you to generate various types of artificial data. Select one of the following five "
        "options:");
    // Static because kCaptions keeps a pointer into this string's buffer; it has to be initialised
    // before that array and live as long.
    static const std::string kFirst =
        std::string("Linear regression data (with normal, logistic or t distributed errors),  or discrete dependent ") +
        "variables data (Logit, Probit, Poisson, Binomial Logit/Probit, or Negative Binomial Logit/Probit)";
    static const char* const kCaptions[5] = {kFirst.c_str(), "ARIMA time series data",
                                             "Stationary Vector Auto-Regression (VAR) time series data",
                                             "Cointegrated Vector Error Correction Model (VECM) time series data",
                                             "Panel data, including dynamic panel data"};
    // The rows are stacked by caption height plus a gap of 240: the first row at 960 is 735 high,
    // so the second starts at 1935, and the others follow every 615 at 2550, 3165 and 3780.
    double top = 960;
    for (int i = 0; i < 5; ++i) {
      const double height = i == 0 ? 735 : 375;
      // The captions are labels beside the buttons: the first one takes two lines.
      const std::string n = std::to_string(i + 1);
      options_[i] = &add(Kind::OptionButton, "Option" + n, 240, top, 300, 255, Frame1);
      Control* caption = &add(Kind::Label, "OptionLabel" + n, 600, top, 8295, height, Frame1);
      caption->setWordWrap(true);
      caption->setCaption(kCaptions[i]);
      // A click on the caption selects the button beside it. The index is captured by value, since
      // the loop variable is gone when the click comes.
      caption->onClick = [this, i] { options_[i]->setValue(1); };
      top += height + 240;
    }
    Command2 = &AddCommandButton(*this, "Command2", "Cancel", 240, 5280, 2055, Frame1);
    Command1 = &AddCommandButton(*this, "Command1", "Selection OK", 6840, 5280, 2055, Frame1);
    // A fresh seed to begin with; a typed one repeats the data set whose
    // comment records it.
    SeedLabel = &add(Kind::Label, "SeedLabel", 2400, 5340, 2895, 255, Frame1);
    SeedLabel->setCaption("Seed of the random numbers:");
    SeedBox = &add(Kind::TextBox, "SeedBox", 5340, 5280, 1380, 375, Frame1);
    Command1->onClick = [this] { Choose(); };
    Command2->onClick = [] {
      RestoreStartFolder(true);
      EndModule();
    };
    // The folder is remembered on loading, before a generator window can be opened from here, so
    // that a later Cancel has a value to go back to.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      RememberInitialStartFolder();
      options_[0]->setValue(1);
      SeedBox->setText(std::to_string(FreshSeed()));
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

  // Also the restore of every Cancel: the start-up folder of program start,
  // STARTDIR naming it.
  static void RestoreStartFolder(bool sayWhenNotWritten) {
    // With no remembered folder the session's present one is used, so the lines below never write
    // an empty name in place of a known folder. Session, STARTDIR file and current directory are
    // then all given the same folder.
    const std::string folder = InitialStartFolder().empty() ? S().StartFolder : InitialStartFolder();
    S().StartFolder = folder;
    S().StartDrive = DriveOf(folder);
    if (sayWhenNotWritten) {
      WriteStartDirFileOrSay(folder);
    } else {
      // CancelGeneratorRun comes this way: a failed write is passed over without a message, and
      // the menu still appears.
      static_cast<void>(WriteStartDirFile(folder));
    }
    // The error code keeps a folder that has vanished from throwing; the current directory then
    // stays where it was.
    std::error_code ec;
    fs::current_path(folder, ec);
  }

 private:
  // The seed is checked before the options are looked at, so a text that does not read as a seed
  // opens no window and leaves the user in the seed box.
  void Choose() {
    const std::optional<uint32_t> seed = ReadSeedText(SeedBox->text());
    if (!seed) {
      ShowMessage(kSeedRangeMessage, 0, "Oops");
      SeedBox->setFocus();
      return;
    }
    for (int i = 0; i < 5; ++i) {
      if (options_[i]->value() != 0) {
        const WindowMaker make = kGeneratorWindows[i].second;
        // The window is made by this function and not by the registered one, because only this one
        // carries the typed seed. Both values are copied into it, so it does not depend on the
        // menu's controls.
        ShowMainForm(kGeneratorWindows[i].first, [make, s = *seed] { return make(s); });
        return;
      }
    }
  }

  Control *Label0, *Frame1, *Label1, *Command1, *Command2, *SeedLabel, *SeedBox;
  Control* options_[5] = {};
};

// A placeholder under any name and title. Its one button goes through CancelGeneratorRun, so
// leaving it also removes work files and staged data.
class WindowNotBuilt : public ui::Form {
 public:
  WindowNotBuilt(const std::string& name, const std::string& title) : Form(name) {
    move(0, 0, 9480, 6780);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(title);
    Label1 = &add(Kind::Label, "Label1", 120, 720, 9135, 495);
    Label1->setCaption("This generator is not built yet.");
    Cancelme = &AddCommandButton(*this, "Cancelme", "Cancel", 120, 6240, 2055);
    Cancelme->onClick = [] { CancelGeneratorRun(); };
    onLoad = [this] { ApplyStandardFontToForm(*this); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  Control *Label0, *Label1, *Cancelme;
};

}  // namespace

void RegisterGeneratorForms() {
  RegisterInstallationForms();
  ui::RegisterForm("ARTDATA0", [] { return std::make_unique<GeneratorMenu>(); });
  for (const auto& window : kGeneratorWindows) {
    const WindowMaker make = window.second;
    // The seed is drawn when the window is made, not at registration, so each window made by name
    // alone starts from a seed of its own.
    ui::RegisterForm(window.first, [make] { return make(FreshSeed()); });
  }
}

void SetGeneratorRestart() {
  SetInstallationRestart([] { ShowFormByName("ARTDATA0"); });
}

std::vector<std::string> RegressionVariableNames(int m) {
  std::vector<std::string> names{"Y"};
  // A single regressor goes without an index: m = 1 gives Y, X and m = 3 gives Y, X(1), X(2),
  // X(3). With m = 0 only Y is left.
  if (m == 1) {
    names.emplace_back("X");
  } else {
    for (int j = 1; j <= m; ++j) names.push_back("X(" + std::to_string(j) + ")");
  }
  return names;
}

void AppendModelTextLines(const std::vector<std::string>& lines, bool fresh) {
  std::string text;
  for (const std::string& l : lines) text += l + kCrLf;
  // Binary mode keeps the CR LF pairs as they are; text mode on Windows would write CR CR LF and
  // upset the byte lengths that CutModelText works with.
  std::ofstream out(InFolder(S().WorkFolder, kGeneratorModelTextFile),
                    std::ios::binary | (fresh ? std::ios::trunc : std::ios::app));
  out << text;
}

std::string TakeModelText() {
  const std::string path = InFolder(S().WorkFolder, kGeneratorModelTextFile);
  std::string text;
  {
    // The inner block closes the stream before the file is removed, since Windows does not delete
    // a file held open this way. A missing file simply reads as empty text.
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  while (text.ends_with(kCrLf)) text.erase(text.size() - 2);
  std::error_code ec;
  fs::remove(path, ec);
  return text;
}

std::uintmax_t ModelTextLength() {
  std::error_code ec;
  // On failure file_size returns the largest possible value, not 0, hence the test of the error
  // code: a file not yet begun counts as length 0.
  const std::uintmax_t length = fs::file_size(InFolder(S().WorkFolder, kGeneratorModelTextFile), ec);
  return ec ? 0 : length;
}

void CutModelText(std::uintmax_t length) {
  std::error_code ec;
  // Only a longer file is cut, because resize_file would otherwise pad it with zero bytes. A
  // length of 120 noted before a step that brings the text to 180 takes it back to 120.
  if (ModelTextLength() > length) fs::resize_file(InFolder(S().WorkFolder, kGeneratorModelTextFile), length, ec);
}

bool StageGeneratedDataSet(ui::Form& form, ui::Control& progressLabel, const GeneratedDataSet& data) {
  DataSetHeader h;
  h.dataType = data.dataType;
  h.firstYear = 1;
  h.firstPeriod = 0;
  h.periodsPerYear = 1;
  // The header counts in 16 bits, so n and k must not exceed 32767.
  h.n = static_cast<int16_t>(data.n);
  h.k = static_cast<int16_t>(data.k);
  h.missingCode = 0;
  // A view without a copy, column by column as Eigen stores by default: with n = 50, observation 3
  // of variable 2, both counted from 0, is values[103]. The vector must hold at least n * k
  // numbers.
  const Eigen::Map<const Eigen::MatrixXd> values(data.values.data(), data.n, data.k);
  const std::string caption = progressLabel.caption();
  // The progress callback runs DoEvents, which lets waiting clicks through; disabling the form
  // keeps them from starting a second run in the middle of this one.
  form.setEnabled(false);
  form.setMousePointer(11);
  std::string why;
  NewStagedDataSet staged(S().WorkFolder);
  const bool written = staged.Write(
      h, values, data.names, data.modelText,
      [&](int percent) {
        progressLabel.setCaption(" Writing the data to random access files: Done " + std::to_string(percent) + "%");
        ui::DoEvents();
      },
      why);
  // Staging is tried only after a complete write. A failed write counts as Unchanged and so shares
  // the second message below, with its reason in why.
  const ReplaceOutcome outcome = written ? staged.Stage(why) : ReplaceOutcome::Unchanged;
  progressLabel.setCaption(caption);
  form.setEnabled(true);
  form.setMousePointer(0);
  if (outcome == ReplaceOutcome::Replaced) return true;
  ShowMessage(outcome == ReplaceOutcome::Pending ? PendingCommitMessage(S().WorkFolder, why, "new data set")
                                                 : "The new data set cannot be written in folder " + S().WorkFolder +
                                                       (why.empty() ? std::string(".") : " (" + why + ").") +
                                                       " The files staged there before are as they were.",
              0, "Artificial data generator");
  return false;
}

void CleanGeneratorFiles() {
  std::error_code ec;
  // With the error code, a work folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(S().WorkFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (IsGeneratorWorkFile(entry.path().filename().string())) fs::remove(entry.path(), ec);
  }
}

void FinishGeneratorRun() {
  CleanGeneratorFiles();
  ShowFormByName("StartupDir");
}

void CancelGeneratorRun() {
  // Unlike FinishGeneratorRun, which leaves the staged files for StartupDir, this drops them too
  // before the menu returns.
  CleanGeneratorFiles();
  DeleteStagedFiles();
  GeneratorMenu::RestoreStartFolder(false);
  ShowFormByName("ARTDATA0");
}

std::unique_ptr<ui::Form> MakeWindowNotBuilt(const std::string& name, const std::string& title) {
  return std::make_unique<WindowNotBuilt>(name, title);
}

}  // namespace tav
