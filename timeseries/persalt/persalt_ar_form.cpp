// PERSALT4: the tests of the stationary AR(p) hypothesis on the periodogram
// ordinates at the chosen cycles, jointly and for each cycle, for one order
// p or for all orders up to it. The order stays within what the
// observations allow (n - 2(p + 1) > 0); an order whose moment matrix is
// singular stops the tests with a message and leaves the form as it was.
#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "num/unitroot/complex_unit_root.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/unitroot/complex_root_text.h"
#include "timeseries/persalt/persalt_forms.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Tests AR models of increasing order against the chosen series at the cycles kept in
// PERSALTC.TMP. SetOrder picks the order p; Conduct then reads the cycles, fits the orders asked
// for, gathers the statistics in one report and puts its text where the picture was. From then on
// done_ changes the role of the right-hand button: "More" opens the form again with the same
// inputs, while "Done" ends as "Cancel" does. The cycles file stays in place until that last
// button deletes it, so "More" finds the same cycles.
constexpr const char* kArTitle = "Test of the stationary AR(p) hypothesis";

class Persalt4 : public ui::Form {
 public:
  explicit Persalt4(PersaltInputs in) : Form("PERSALT4"), in_(std::move(in)) {
    move(0, 0, 9480, 6915);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Test of the stationary AR(p) hypothesis");
    Picture1 = &add(Kind::PictureBox, "Picture1", 480, 240, 8250, 5400);
    Text2 = &add(Kind::TextBox, "Text2", 120, 360, 9000, 5295);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(3);
    Text1 = &add(Kind::TextBox, "Text1", 120, 5760, 2415, 615);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Label1 = &add(Kind::Label, "Label1", 2640, 5760, 450, 255);
    Label1->setCaption("p =");
    p_label = &add(Kind::Label, "p_label", 3120, 5760, 600, 255);
    p_label->setCaption("1");
    Check1 = &add(Kind::CheckBox, "Check1", 3960, 5640, 4335, 300);
    Check1->setCaption("All AR(p) models up to p = 1");
    Check1->setValue(1);
    Command1 = &AddCommandButton(*this, "Command1", "p up", 2640, 6000, 1215);
    Command2 = &AddCommandButton(*this, "Command2", "p down", 3960, 6000, 1215);
    Command3 = &AddCommandButton(*this, "Command3", "Cancel", 5400, 6000, 1815);
    Command4 = &AddCommandButton(*this, "Command4", "Conduct tests", 7320, 6000, 1815);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      Text2->setVisible(false);
      std::string list;
      // The list shows frequencies, not periods: a cycle of 12 appears as 2 pi / 12 = 0.52360.
      // When the read fails, periods_ stays empty and the test button is disabled below.
      if (ReadPersaltCycles(periods_, kArTitle))
        for (double p : periods_) list += Trimmed(FormatNum(2 * 3.14159265358979323846 / p, "###0.00000")) + "\r\n";
      Text1->setText(list);
      Command4->setEnabled(!periods_.empty());
      SetOrder(std::min(1, MaxAutoregressionOrder(static_cast<int>(in_.y.size()))));
      show();
    };
    onActivate = [this] {
      // A form can be activated many times; the picture is loaded and placed on the first
      // activation alone.
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      (void)Picture1->loadImage(InFolder(S().MainFolder, "PERSALT3.BMP"));
      Picture1->setTop(Label0->height());
      // Centred after the loading, from the width the box has by then.
      Picture1->setLeft((width() - Picture1->width()) / 2);
    };
    Command1->onClick = [this] { SetOrder(p_ + 1); };
    Command2->onClick = [this] { SetOrder(p_ - 1); };
    Command3->onClick = [] {
      DeletePersaltCycles();
      RestartVariableSelection();
    };
    Command4->onClick = [this] {
      if (done_) return ShowPersaltArTests(in_);
      Conduct();
    };
  }

 private:
  void SetOrder(int p) {
    const int most = MaxAutoregressionOrder(static_cast<int>(in_.y.size()));
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds. With most = 3, a call with 4 leaves p at 3 and disables "p up"; a call with 0
    // disables "p down".
    p_ = std::clamp(p, 0, std::max(most, 0));
    p_label->setCaption(Whole(p_));
    Command2->setEnabled(p_ > 0);
    Command1->setEnabled(p_ < most);
    Check1->setCaption("All AR(p) models up to p =" + NumToText(p_));
  }

  void Conduct() {
    // Read again rather than taken from periods_, so that the test uses what the file holds at the
    // click.
    std::vector<double> periods;
    if (!ReadPersaltCycles(periods, kArTitle)) return;
    // With the box checked and p = 2 the loop runs over 0, 1 and 2; unchecked it fits order 2
    // alone.
    const int from = Check1->value() == 1 ? 0 : p_;
    ArCycleTestReport r;
    r.periods = periods;
    r.pFrom = from;
    r.pMax = p_;
    // One row for each cycle, filled with one statistic per order. A single cycle gets no rows,
    // because the joint test is then already the test of that cycle.
    if (periods.size() > 1) r.separate.assign(periods.size(), {});
    setMousePointer(11);
    for (int p = from; p <= p_; ++p) {
      const AutoregressionFit fit = FitAutoregression(in_.y, p);
      if (fit.status != NumericStatus::Success) {
        setMousePointer(0);
        Label0->setCaption(" X'X is (near) singular!");
        ShowMessage("The AR(" + Whole(p) + ") model cannot be fitted: its moment matrix X'X is (near) singular" +
                        (fit.failure == ComplexRootFailure::ConstantSeries ? " or it fits the series exactly" : "") +
                        ". Choose a lower order p, or Cancel.",
                    48, kArTitle);
        // The report is local and done_ is still false, so orders already fitted are dropped and
        // the user can lower p and try again.
        return;
      }
      // The joint test and the single-cycle tests of an order share one fit; they differ in the
      // periods passed.
      const ArCycleTest joint = ArTestAtCycles(in_.y, fit, periods);
      r.joint.push_back(joint.statistic);
      for (size_t j = 0; j < r.separate.size(); ++j)
        r.separate[j].push_back(ArTestAtCycles(in_.y, fit, std::span<const double>(&periods[j], 1)).statistic);
    }
    Text2->setText(ArCycleTestsText(r));
    (void)AppendUnitRootText(Text2->text());
    done_ = true;
    Command3->setCaption("Done");
    Command4->setCaption("More");
    for (Control* c : {Check1, Picture1, Command1, Command2, Label1, p_label, Text1}) c->setVisible(false);
    Text2->setVisible(true);
    setMousePointer(0);
  }

  PersaltInputs in_;
  // Serves the list and the enabling of the test button; Conduct works on its own reading.
  std::vector<double> periods_;
  int p_ = 1;
  bool done_ = false;
  Control *Label0, *Picture1, *Text2, *Text1, *Label1, *p_label, *Check1, *Command1, *Command2, *Command3, *Command4;
};

}  // namespace

// The factory captures a copy, as the reference may be to a member of the very form whose button
// was clicked.
void ShowPersaltArTests(const PersaltInputs& in) {
  ShowMainForm("PERSALT4", [in] { return std::make_unique<Persalt4>(in); });
}

}  // namespace tav
