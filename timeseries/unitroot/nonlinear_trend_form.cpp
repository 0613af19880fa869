// UNLADFT: the unit root tests against nonlinear trend stationarity. The
// form describes the tests, proposes p by three information criteria, lets
// the user move p and m within what the formulas serve for the series, runs
// the tests, writes their text to the output, and leads on to the simulated
// p-values of the four statistics.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "platform/ui.h"
#include "text/unitroot/nonlinear_trend_text.h"
#include "timeseries/unitroot/unitroot_families.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

const std::string kCrLf = "\r\n";

class UNLADFT : public ui::Form {
 public:
  explicit UNLADFT(UnitRootInputs in) : Form("UNLADFT"), in_(std::move(in)) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Vanter's nonlinear ADF tests and nonparametric test");
    Label1 = &add(Kind::Label, "Label1", 120, 500, 7215, 255);
    Label1->setCaption("Time series to be tested  for a unit root:");
    Label6 = &add(Kind::Label, "Label6", 120, 840, 9000, 375);
    Label6->setBackColor(kWhite);
    Label6->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1320, 9000, 3615);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Label2 = &add(Kind::Label, "Label2", 240, 5160, 360, 300);
    Label2->setCaption("p =");
    Label4 = &add(Kind::Label, "Label4", 600, 5160, 600, 300);
    Label3 = &add(Kind::Label, "Label3", 240, 5520, 360, 300);
    Label3->setCaption("m =");
    Label5 = &add(Kind::Label, "Label5", 600, 5520, 600, 300);
    auto button = [this](const char* name, const std::string& caption, double left, double top, double width) {
      Control& b = add(Kind::CommandButton, name, left, top, width, 375);
      b.setCaption(caption);
      return &b;
    };
    Command1 = button("Command1", "p up", 2640, 5040, 975);
    Command2 = button("Command2", "p down", 3720, 5040, 975);
    Command3 = button("Command3", "m up", 2640, 5520, 975);
    Command4 = button("Command4", "m down", 3720, 5520, 975);
    Command5 = button("Command5", "p and m O.K.", 5040, 5040, 1935);
    Command9 = button("Command9", "Cancel", 5040, 5520, 1935);
    Command6 = button("Command6", "Simulate p-values", 5040, 5520, 1935);
    Command8 = button("Command8", "Other p and/or m", 7200, 5040, 1935);
    Command7 = button("Command7", "Done", 7200, 5520, 1935);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { SetP(p_ + 1); };
    Command2->onClick = [this] { SetP(p_ - 1); };
    Command3->onClick = [this] { SetM(m_ + 1); };
    Command4->onClick = [this] { SetM(m_ - 1); };
    Command5->onClick = [this] { Conduct(); };
    Command6->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootSimulation(in_, NonlinearTrendSimulation(p_, m_, *tests_));
    };
    Command8->onClick = [this] { ShowNonlinearTrendForm(in_); };
    for (Control* c : {Command7, Command9}) c->onClick = [this] { ShowUnitRootMenu(in_); };
  }

  static void ShowNonlinearTrendForm(const UnitRootInputs& in) {
    ShowMainForm("UNLADFT", [in] { return std::make_unique<UNLADFT>(in); });
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Label6);
    Label6->setCaption(in_.seriesName);
    Command6->setVisible(false);
    Command8->setEnabled(false);
    if (LargestNonlinearTrendLag(N()) < 0) {
      // The polynomials need 22 observations beyond the lags and the level.
      Text1->setText("The tests against nonlinear trend stationarity need at least 23 observations; the series has " +
                     std::to_string(N()) + "." + kCrLf);
      for (Control* c : {Command1, Command2, Command3, Command4, Command5}) c->setEnabled(false);
    } else {
      std::optional<int> proposals[3];
      for (int c = 1; c <= 3; ++c) proposals[c - 1] = ProposedNullLagOrder(in_.y, c);
      Text1->setText(NonlinearTrendDescriptionText(proposals));
      m_ = 2;
      SetP(proposals[0].value_or(1));
      SetM(2);
    }
    setMousePointer(0);
    show();
  }

  // p and m stay where the tests' formulas serve them: every observation
  // count the buttons allow leaves the polynomials 22 observations and the
  // auxiliary regression a residual degree of freedom.
  void SetP(int p) {
    p_ = std::max(0, std::min(p, LargestNonlinearTrendLag(N())));
    Label4->setCaption(std::to_string(p_));
    SetM(m_);
  }
  void SetM(int m) {
    m_ = std::max(2, std::min(m, LargestNonlinearTrendOrder(N(), p_)));
    Label5->setCaption(std::to_string(m_));
  }

  void Conduct() {
    for (Control* c : {Command1, Command2, Command3, Command4, Command5}) c->setEnabled(false);
    setMousePointer(11);
    const NonlinearTrendTests r = RunNonlinearTrendTests(in_.y, p_, m_);
    setMousePointer(0);
    Command8->setEnabled(true);
    if (r.failure != NonlinearTrendFailure::None) {
      Text1->setText(Text1->text() + kCrLf + "p =" + std::to_string(p_) + ", m =" + std::to_string(m_) + ": " +
                     (r.failure == NonlinearTrendFailure::Singular
                          ? "the regressors are (nearly) collinear; the tests cannot be computed."
                          : "too few observations for these p and m.") +
                     kCrLf);
      Command8->setFocus();
      return;
    }
    tests_ = r;
    Text1->setText(Text1->text() + NonlinearTrendResultText(r, p_, m_));
    if (AppendUnitRootText(Text1->text())) in_.outputWritten = true;
    Command9->setVisible(false);
    Command6->setVisible(true);
    Command6->setFocus();
  }

  UnitRootInputs in_;
  int p_ = 1, m_ = 2;
  std::optional<NonlinearTrendTests> tests_;
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Text1;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9;
};

}  // namespace

UnitRootFamily NonlinearTrendFamily() {
  UnitRootFamily f;
  f.button = "Vanter NL trend";
  f.description = "Vanter's  unit root tests against nonlinear trend stationarity";
  f.researchOnly = true;
  f.menuForm = "UnitRMenuVNL";
  f.menuTitle = " Vanter's unit root tests against nonlinear trend stationarity";
  f.referencesCaption = "Reference";
  f.testTypeHead = false;
  f.rows = {{"Vanter NLtrend", "Unit root with drift", "Nonlinear trend stationarity"}};
  f.open = [](const UnitRootInputs& in, int) { UNLADFT::ShowNonlinearTrendForm(in); };
  return f;
}

}  // namespace tav
