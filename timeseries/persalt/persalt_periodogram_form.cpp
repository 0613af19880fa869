// PERSALT1 and PERSALT12: the standardized periodogram on the grid of cycle
// periods, or on the number of frequencies chosen in PERSALT12 first (with
// its help picture); written to PERSALT.TMP for the plot, listed in the text
// box and, on request, in the output text.
#include <array>
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/persalt_files.h"
#include "files/write_failure.h"
#include "num/unitroot/complex_unit_root.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/unitroot/complex_root_text.h"
#include "timeseries/persalt/persalt_forms.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Computes the standardized periodogram of the series, lists it and hands it on to the plot. On
// the grid of cycles Compute runs at the first activation; on a grid of frequencies it waits until
// the number of points is confirmed. It stores the ordinates in in_ as well as in PERSALT.TMP, and
// "Continue" passes in_ to the plot, so that button stays disabled until Compute has succeeded.
constexpr int kGridChoices[] = {500, 1000, 1500, 2000, 2500, 5000};

class PersaltPeriodogram : public ui::Form {
 public:
  // The form's name is read from the parameter before it is moved, and grid_ from in_, which is
  // declared ahead of grid_ and therefore already filled. A negative gridPoints counts as a grid
  // whose size is still to be chosen.
  explicit PersaltPeriodogram(PersaltInputs in)
      : Form(in.gridPoints == 0 ? "PERSALT1" : "PERSALT12"), in_(std::move(in)), grid_(in_.gridPoints != 0) {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Periodogram function, and test for complex unit roots");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9135, 5655);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 6120, 2175, 375);
    Command4->setCaption("Write to output file");
    Command1 = &add(Kind::CommandButton, "Command1", 7080, 6120, 2175, 375);
    Command1->setCaption("Continue");
    if (grid_) {
      Picture1 = &add(Kind::PictureBox, "Picture1", 120, 360, 9135, 3735);
      Frame2 = &add(Kind::Frame, "Frame2", 120, 4200, 9135, 1695);
      Frame2->setCaption("Number of grid points");
      for (int i = 0; i < 6; ++i) {
        Control& c = add(Kind::CheckBox, "Check" + std::to_string(i + 1), 240 + 1000.0 * i, 360, 900, 375, Frame2);
        c.setCaption(std::to_string(kGridChoices[i]));
        checks_[static_cast<size_t>(i)] = &c;
      }
      checks_[0]->setValue(1);
      // The lowest choice is checked and cannot be unchecked, so there is a number of points
      // whatever the user does with the other boxes.
      checks_[0]->setEnabled(false);
      Label2 = &add(Kind::Label, "Label2", 240, 960, 4335, 375, Frame2);
      Label2->setCaption("The highest checked value counts.");
      Label2->setBackColor(kWhite);
      Label2->setBorderStyle(1);
      Command3 = &add(Kind::CommandButton, "Command3", 120, 6120, 2175, 375);
      Command3->setCaption("Cancel");
      Command2 = &add(Kind::CommandButton, "Command2", 7080, 6120, 2175, 375);
      Command2->setCaption("Gridpoints OK");
      Command3->onClick = [] { RestartVariableSelection(); };
      Command2->onClick = [this] { Compute(); };
    }
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Command4->setVisible(false);
      Command1->setEnabled(false);
      Text1->setVisible(!grid_);
      Command1->setVisible(!grid_);
      show();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      // The grid of cycles needs no choice from the user, hence no help picture either.
      if (!grid_) return Compute();
      (void)Picture1->loadImage(InFolder(S().MainFolder, "PERSALT4.BMP"));
      Picture1->setLeft((width() - Picture1->width()) / 2);
    };
    Command1->onClick = [this] {
      // Disabled first, so that a second click cannot ask for the plot again.
      Command1->setEnabled(false);
      setMousePointer(11);
      ShowPersaltPlot(in_);
    };
    Command4->onClick = [this] {
      Command4->setEnabled(false);  // the listing goes to the output text once
      (void)AppendUnitRootText(Text1->text());
    };
  }

 private:
  void Compute() {
    if (grid_) {
      // Ascending order makes the last checked box win: with 1000 and 2500 checked, gridPoints
      // goes 500, 1000, 2500. This also replaces the -1 with which the form was opened.
      in_.gridPoints = kGridChoices[0];
      for (int i = 1; i < 6; ++i)
        if (checks_[static_cast<size_t>(i)]->value() == 1) in_.gridPoints = kGridChoices[i];
      for (Control* c : {Picture1, Frame2, Command2, Command3}) c->setVisible(false);
      Text1->setVisible(true);
      Command1->setVisible(true);
    }
    setMousePointer(11);
    const StandardizedPeriodogram p = grid_ ? PeriodogramOnGrid(in_.y, in_.gridPoints) : PeriodogramOnCycles(in_.y);
    // Nothing has been stored or listed at this point, so a failure can go straight back to the
    // selection.
    if (p.status != NumericStatus::Success) {
      setMousePointer(0);
      ShowMessage("The periodogram of " + in_.seriesName +
                      " lies beyond the range of numbers: divide the series by a power of ten.",
                  48, "Periodogram");
      RestartVariableSelection();
      return;
    }
    PeriodogramFile file;
    // The file carries the number of observations for the grid of cycles, whereas in_.gridPoints
    // remains 0 there and keeps telling the two grids apart.
    file.gridPoints = grid_ ? in_.gridPoints : static_cast<int>(in_.y.size());
    file.title = "Standardized continuous periodogram 'rho hat' of Y(t)=" + in_.seriesName;
    // The computed values start at k = 1. The extra zero for k = 0 makes the index equal k on the
    // frequency grid: 500 points give 501 ordinates, at 0 to 500. On the grid of cycles the index
    // is k - 1.
    if (grid_) file.ordinate.push_back(0);
    for (double r : p.rhoHat) file.ordinate.push_back(static_cast<float>(r));
    // Set before the file is written: the plot form draws from this copy, which is why a failed
    // write ends in a message and not in a return.
    in_.ordinate = file.ordinate;
    if (!WritePeriodogramFile(DataFolderFile(kPeriodogramFile), file))
      ShowMessage("The periodogram could not be written to TAVOLIN.DAT/PERSALT.TMP" +
                      WriteFailureSuffix(DataFolderFile(kPeriodogramFile)) + "; the plot is drawn all the same.",
                  48, "Periodogram");
    const PeriodogramListingHead head{in_.seriesName, in_.firstLabel, in_.lastLabel, static_cast<int>(in_.y.size()),
                                      grid_ ? in_.gridPoints : 0};
    std::string text = PeriodogramListingHeader(head);
    // The rows come from the unrounded double values, not from the floats stored for the plot, and
    // element 0 is the row of k = 1.
    for (size_t k = 0; k < p.rhoHat.size(); ++k)
      text += PeriodogramListingRow(head, static_cast<int>(k + 1), p.radius[k], p.rhoHat[k]);
    Text1->setText(text);
    Command4->setVisible(true);
    Command1->setEnabled(true);
    setMousePointer(0);
    Command1->setFocus();
  }

  // Must stay ahead of grid_, whose initializer reads it.
  PersaltInputs in_;
  bool grid_;
  std::array<Control*, 6> checks_{};
  Control *Label0, *Text1, *Command4, *Command1;
  // Null on the grid of cycles, like checks_; code that uses them has to be reached with grid_
  // set.
  Control *Picture1 = nullptr, *Frame2 = nullptr, *Label2 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
};

}  // namespace

// Zero selects PERSALT1; a positive number and the -1 of the options form both select PERSALT12.
void ShowPersaltPeriodogram(const PersaltInputs& in) {
  ShowMainForm(in.gridPoints == 0 ? "PERSALT1" : "PERSALT12",
               [in] { return std::make_unique<PersaltPeriodogram>(in); });
}

}  // namespace tav
