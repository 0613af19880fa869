// PERSALT's start: the selection of one series and its observations, and
// the two introduction forms with their pictures, which lead to the
// periodogram on the grid of cycle periods (option 1) or on a chosen number
// of frequencies (option 2).
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/persalt_files.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "num/unitroot/complex_unit_root.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "timeseries/persalt/persalt_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Prepares the selection of one series, checks the chosen observations and leads through the two
// introduction forms to the periodogram. StartPersalt registers ContinueWithSeries as the step
// after the choice of observations; that function builds the PersaltInputs which every later form
// receives by copy. The options form settles the kind of grid through gridPoints. The reading and
// deleting of the chosen cycles also live here, shared by the plot and the AR(p) form, so that
// both apply the same checks.
constexpr const char* kPersaltTitle = "Vanter's complex unit root test";

// A help picture of the main folder; one that cannot be read leaves the box empty.
void LoadHelpPicture(Control& box, const std::string& file) { (void)box.loadImage(InFolder(S().MainFolder, file)); }

// Collects the observations from first to last, both included, and goes on only with a complete,
// varying series of at least two values. A gap returns to the choice of observations, since
// another range may cure it; the other failures return to the choice of the series.
void ContinueWithSeries() {
  PersaltInputs in;
  in.seriesName = Trimmed(SelectedVariableName(1));
  const int first = Sel().FirstChosenObs;
  const int last = Sel().LastChosenObs;
  const double missing = S().MissingValueCode;
  for (int t = first; t <= last; ++t) {
    const double v = SelectedDataValue(t, 1);
    // A code of 0 means that no missing value code is in force, so zeros in the data are then
    // ordinary values. The comparison is exact.
    if (missing != 0 && v == missing) {
      ShowMessage("The series " + in.seriesName +
                      " has a missing value within the chosen observations. The test needs a complete series: "
                      "choose observations without gaps.",
                  48, kPersaltTitle);
      ShowMainForm("SELOBS");
      return;
    }
    in.y.push_back(v);
  }
  in.firstLabel = Trimmed(ObservationLabel(first));
  in.lastLabel = Trimmed(ObservationLabel(last));
  // True for an empty sample too, without touching front(); the size is therefore asked first when
  // the message is chosen.
  const bool constant = std::all_of(in.y.begin(), in.y.end(), [&](double v) { return v == in.y.front(); });
  if (in.y.size() < 2 || constant) {
    ShowMessage(in.y.size() < 2 ? "The test needs at least two observations: choose a longer sample."
                                : "The series " + in.seriesName +
                                      " is constant over the chosen observations: its periodogram is not defined.",
                48, kPersaltTitle);
    RestartVariableSelection();
    return;
  }
  ShowPersaltInfo(in);
}

class PersaltInfo : public ui::Form {
 public:
  explicit PersaltInfo(PersaltInputs in) : Form("PersaltInfo"), in_(std::move(in)) {
    move(0, 0, 9165, 6840);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9135, 255);
    Label0->setCaption(" Vanter's test for complex-conjugate unit roots");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 360, 8400, 5730);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 6120, 1500, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6240, 6120, 1500, 375);
    Command1->setCaption("Continue");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      show();
    };
    onActivate = [this] {
      // The layout depends on the loaded picture and is done once.
      if (FirstActivation()) Layout();
    };
    Command1->onClick = [this] { ShowPersaltOptions(in_); };
    Command2->onClick = [] { EndModule(); };
  }

 private:
  // Places the picture between title and buttons. The image is loaded first because all positions
  // below follow from the size the box then has.
  void Layout() {
    StyleTitleLabel(*this, *Label0);
    LoadHelpPicture(*Picture1, "PERSALT1.BMP");
    Picture1->setTop(Label0->height());
    Picture1->setLeft((width() - Picture1->width()) / 2);
    const double bottom = Picture1->top() + Picture1->height();
    // A picture that reaches past the buttons pushes them down to its lower edge.
    if (bottom > Command1->top()) {
      Command1->setTop(bottom);
      Command2->setTop(bottom);
    } else {
      // Otherwise the spare height is split evenly. With a title of 255, a picture of 5730 and
      // buttons at 6120, the gap is 135 and the top becomes 67.5 + 255 = 322.5.
      Picture1->setTop((Command1->top() - Picture1->top() - Picture1->height()) / 2 + Label0->height());
    }
    // The buttons line up with the picture's left and right edges, so this has to follow its
    // horizontal centring.
    Command2->setLeft(Picture1->left());
    Command1->setLeft(Picture1->left() + Picture1->width() - Command1->width());
  }

  PersaltInputs in_;
  Control *Label0, *Picture1, *Command2, *Command1;
};

class PersaltOptions : public ui::Form {
 public:
  explicit PersaltOptions(PersaltInputs in) : Form("PersaltOptions"), in_(std::move(in)) {
    move(0, 0, 8730, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 8775, 255);
    Label0->setCaption(" Display options");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 480, 8400, 4500);
    Option1 = &add(Kind::OptionButton, "Option1", 120, 5280, 2895, 375);
    Option1->setCaption("Option 1 (Recommended!)");
    Option2 = &add(Kind::OptionButton, "Option2", 6240, 5280, 1335, 375);
    Option2->setCaption("Option 2");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5760, 2295, 375);
    Command3->setCaption("Previous window");
    Command2 = &add(Kind::CommandButton, "Command2", 2880, 5760, 2295, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6240, 5760, 2295, 375);
    Command1->setCaption("Continue");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      // Matches the initial false of onGrid_, so "Continue" works without a click on either
      // option.
      Option1->setValue(1);
      show();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      LoadHelpPicture(*Picture1, "PERSALT2.BMP");
      Picture1->setLeft((width() - Picture1->width()) / 2);
    };
    Command1->onClick = [this] {
      PersaltInputs next = in_;
      // Here -1 stands for a frequency grid whose number of points is still open; the periodogram
      // form asks for it. 0 selects the grid of cycles. The change is made on a copy and leaves
      // in_ as it was.
      next.gridPoints = onGrid_ ? -1 : 0;
      ShowPersaltPeriodogram(next);
    };
    Option1->onClick = [this] { onGrid_ = false; };
    Option2->onClick = [this] { onGrid_ = true; };
    Command2->onClick = [] { RestartVariableSelection(); };
    Command3->onClick = [this] { ShowPersaltInfo(in_); };
  }

 private:
  PersaltInputs in_;
  bool onGrid_ = false;
  Control *Label0, *Picture1, *Option1, *Option2, *Command3, *Command2, *Command1;
};

}  // namespace

void ShowPersaltInfo(const PersaltInputs& in) {
  ShowMainForm("PersaltInfo", [in] { return std::make_unique<PersaltInfo>(in); });
}
void ShowPersaltOptions(const PersaltInputs& in) {
  ShowMainForm("PersaltOptions", [in] { return std::make_unique<PersaltOptions>(in); });
}

// True means that periods holds at least one cycle and no more than the limit. On a failed read or
// too long a list the caller's vector is left untouched.
bool ReadPersaltCycles(std::vector<double>& periods, const std::string& title) {
  const auto read = ReadChosenCycles(DataFolderFile(kChosenCyclesFile));
  if (!read) {
    // A missing file just means that no cycle has been chosen, so it gives false without a
    // message.
    if (!read.failure().missing())
      ShowMessage("The chosen cycles in TAVOLIN.DAT/PERSALTC.TMP cannot be read: " + read.failure().cause +
                      ". Correct them in the list of clicked cycles.",
                  48, title);
    return false;
  }
  // The limit on clicks in the plot does not cover this case, because more periods can be typed
  // into the side form.
  if (read->size() > static_cast<size_t>(kMaxComplexRootCycles)) {
    ShowMessage("The maximum number of cycles that can be jointly tested is 20. You have chosen" +
                    NumToText(static_cast<double>(read->size())) + " cycles. Remove some of them first.",
                48, title);
    return false;
  }
  periods = *read;
  return !periods.empty();
}

void DeletePersaltCycles() {
  std::error_code ec;
  // The overload with an error code does not throw for file system errors, so callers may delete
  // the list whether or not it exists.
  std::filesystem::remove(DataFolderFile(kChosenCyclesFile), ec);
}

void RegisterPersaltForms() {
  RegisterSelectionForms();
  RegisterPersaltCyclesForm();
}

// Fills in the settings of the shared selection forms and opens nothing itself. Equal minimum and
// maximum demand exactly one series, which is why ContinueWithSeries reads variable 1 alone.
void StartPersalt() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = sel.SelVarMaximum = 1;
  sel.SelVarTitle = "Select the time series to be tested for complex unit roots";
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Select a subset of observations";
  sel.SelObsContinue = ContinueWithSeries;
}

}  // namespace tav
