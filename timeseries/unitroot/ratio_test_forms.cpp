// The forms of the HOAC and Breitung tests (UHOAC, UBreitung) and their
// families. Both write their text to the output, then lead on to the
// simulated p-values of the statistics they computed.
#include <memory>
#include <optional>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "forms/long_work.h"
#include "num/core/block_pool.h"
#include "num/unitroot/hoac_critical.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/unitroot/unitroot_families.h"
#include "timeseries/unitroot/unitroot_simulation.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class UBreitung : public ui::Form {
 public:
  UBreitung(UnitRootInputs in, int type) : Form("UBreitung"), in_(std::move(in)), type_(type) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Breitung's nonparametric unit root test");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 3600, 300);
    Label1->setCaption("Time series to be tested for a unit root:");
    Label2 = &add(Kind::Label, "Label2", 3840, 360, 5520, 300);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 780, 9240, 4920);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Command1 = &AddCommandButton(*this, "Command1", "Simulate p-values", 120, 5880, 2400);
    Command2 = &AddCommandButton(*this, "Command2", "Done", 6960, 5880, 2400);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootSimulation(in_, BreitungSimulation(type_, statistic_));
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootMenu(in_);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Label2);
    ApplyListFont(*Text1);
    Label2->setCaption(in_.seriesName);
    const int n = static_cast<int>(in_.y.size());
    std::string text = BreitungDescriptionText(type_) + "Test result for y(t) = " + in_.seriesName + kCrLf;
    const std::optional<double> b = BreitungStatistic(in_.y, type_);
    Command1->setEnabled(false);
    if (!b) {
      text += std::string(type_ == 1   ? "The series is zero throughout"
                          : type_ == 2 ? "The series is constant"
                                       : "The series is exactly linear in time") +
              ": the test statistic is not defined." + kCrLf;
      Text1->setText(text);
    } else {
      statistic_ = *b;
      text += BreitungResultText(*b, type_, n);
      Text1->setText(text);
      if (AppendUnitRootText(Trimmed(Label0->caption()) + kCrLf + kCrLf + text)) in_.outputWritten = true;
      Command1->setEnabled(true);
    }
    setMousePointer(0);
    show();
    (Command1->enabled() ? Command1 : Command2)->setFocus();
  }

  UnitRootInputs in_;
  int type_;
  double statistic_ = 0;
  Control *Label0, *Label1, *Label2, *Text1, *Command1, *Command2;
};

class UHoac : public ui::Form {
 public:
  UHoac(UnitRootInputs in, bool detrended) : Form("UHOAC"), in_(std::move(in)), detrended_(detrended) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Vanter's unit root tests based on higher-order sample autocorrelations");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 3600, 300);
    Label1->setCaption("Time series to be tested for a unit root:");
    Label7 = &add(Kind::Label, "Label7", 3840, 360, 5520, 300);
    Label7->setBackColor(kWhite);
    Label7->setBorderStyle(1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 780, 9240, 3540);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Label2 = &add(Kind::Label, "Label2", 120, 4380, 9240, 495);
    Label2->setWordWrap(true);
    Label3 = &add(Kind::Label, "Label3", 120, 4920, 6600, 495);
    Label3->setWordWrap(true);
    Label3->setCaption("Do you want to change Mu, Alpha and/or Delta?");
    Command2 = &AddCommandButton(*this, "Command2", "Yes", 6960, 4920, 1080);
    Command1 = &AddCommandButton(*this, "Command1", "No", 8160, 4920, 1200);
    Label4 = &add(Kind::Label, "Label4", 120, 5520, 1200, 300);
    Label4->setCaption("Change Mu:");
    Text2 = &add(Kind::TextBox, "Text2", 1320, 5490, 900, 330);
    Label5 = &add(Kind::Label, "Label5", 2400, 5520, 1300, 300);
    Label5->setCaption("Change Alpha:");
    Text3 = &add(Kind::TextBox, "Text3", 3720, 5490, 900, 330);
    Label6 = &add(Kind::Label, "Label6", 4800, 5520, 1300, 300);
    Label6->setCaption("Change Delta:");
    Text4 = &add(Kind::TextBox, "Text4", 6120, 5490, 900, 330);
    Command3 = &AddCommandButton(*this, "Command3", "Accept changes ", 7200, 5490, 2160);
    Command5 = &AddCommandButton(*this, "Command5", "Continue", 7200, 5490, 2160);
    Command6 = &AddCommandButton(*this, "Command6", "Cancel", 7200, 5940, 2160);
    Command7 = &AddCommandButton(*this, "Command7", "Done", 7200, 5940, 2160);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { KeepDefaults(); };
    Command2->onClick = [this] { AskParameters(); };
    Command3->onClick = [this] { AcceptChanges(); };
    Command5->onClick = [this] { Conduct(); };
    Command6->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootMenu(in_);
    };
    Command7->onClick = [this] {
      setMousePointer(11);
      ShowUnitRootSimulation(in_, HoacSimulation(detrended_, parameters_, r11_.value, r22_.value));
    };
  }

 private:
  int N() const { return static_cast<int>(in_.y.size()); }

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Label7);
    Label7->setCaption(in_.seriesName);
    const std::string lag = HoacLagLine(N(), parameters_, ", ");
    const std::string with = HoacParameterLine(N(), parameters_);
    Text1->setText(HoacDescriptionText(detrended_) + kCrLf + "Default lag length:" + kCrLf + lag + kCrLf + with +
                   kCrLf);
    Label2->setCaption("Default lag length: " + lag + with);
    Text2->setText("2");
    Text3->setText("5");
    Text4->setText(".5");
    for (Control* c : {Label4, Label5, Label6, Text2, Text3, Text4, Command3, Command5, Command6, Command7})
      c->setVisible(false);
    Command1->setDefault(true);
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  void Append(const std::string& s) { Text1->setText(Text1->text() + s); }

  // The text box grows over the parameter lines once they are settled.
  void Ready() {
    Text1->setHeight(Label3->top() + Label3->height() - Text1->top());
    Label2->setVisible(false);
    Label3->setVisible(false);
    refresh();
    Command5->setVisible(true);
    Command6->setVisible(true);
    Command5->setDefault(true);
    Command5->setFocus();
  }

  void KeepDefaults() {
    Command1->setVisible(false);
    Command2->setVisible(false);
    const std::string adopted = "The default values for Mu, Alpha and Delta have been adopted.";
    Label3->setCaption(adopted);
    Append(adopted + kCrLf);
    Ready();
  }

  void AskParameters() {
    Command1->setVisible(false);
    Command2->setVisible(false);
    Label3->setCaption("Change Mu, Alpha and/or Delta:");
    for (Control* c : {Label4, Label5, Label6, Text2, Text3, Text4, Command3}) c->setVisible(true);
    Command3->setDefault(true);
    Text2->setFocus();
  }

  double Read(Control* box) {
    std::string t = box->text();
    const NumberEntry v = TextToNum(t);
    if (v.cancelled) EndModule();
    box->setText(Trimmed(NumToText(v.value)));
    return v.value;
  }

  void AcceptChanges() {
    Label3->setCaption("");
    HoacParameters p{Read(Text2), Read(Text3), Read(Text4)};
    if (!(p.mu > 0)) {
      Text2->setText("2");
      Label3->setCaption("Mu was out of range. ");
      return;
    }
    if (!(p.alpha > 0)) {
      Text3->setText("5");
      Label3->setCaption("Alpha was out of range. ");
      return;
    }
    if (!(p.delta > 0 && p.delta < 1)) {
      Text4->setText(".5");
      Label3->setCaption("Delta was out of range. ");
      return;
    }
    // A lag the series cannot serve is refused here, before any test runs.
    if (HoacLagLength(N(), p) + 2 > N()) {
      Label3->setCaption("With these values the lag length p = " + Whole(HoacLagLength(N(), p)) + " needs at least " +
                         Whole(HoacLagLength(N(), p) + 2.0) + " observations. ");
      return;
    }
    parameters_ = p;
    const std::string lag = HoacLagLine(N(), p, ",");
    const std::string with = HoacParameterLine(N(), p);
    Append("Actual lag length: " + kCrLf + lag + kCrLf + with + kCrLf);
    Label3->setCaption("Actual lag length: " + lag + with);
    for (Control* c : {Label4, Label5, Label6, Text2, Text3, Text4, Command3}) c->setVisible(false);
    Ready();
  }

  void Conduct() {
    Command5->setVisible(false);
    r11_ = HoacStatistic(in_.y, 1, 1, parameters_, detrended_);
    r22_ = HoacStatistic(in_.y, 2, 2, parameters_, detrended_);
    Append(kCrLf);
    const HoacFailure failure = r11_.failure != HoacFailure::None ? r11_.failure : r22_.failure;
    if (failure != HoacFailure::None) {
      const std::string why =
          failure == HoacFailure::TooShort
              ? "The series is too short for the lag length p = " + Whole(HoacLagLength(N(), parameters_)) + "."
              : std::string(detrended_ ? "The detrended series has no variation left at lag p"
                                       : "The series has no variation left at lag p") +
                    ": the test statistics are not defined.";
      Append(why + kCrLf);
      Label3->setCaption(why);
      Command6->setFocus();
      return;
    }
    if (auto surface = HoacSurfaceCriticalValues(N(), parameters_)) {
      Report(*surface);
      return;
    }
    // No table covers these parameters at this n: the critical values are
    // simulated at n, off the window's thread.
    const std::string note = "Simulating the critical values at n =" + NumToText(N()) + "...";
    // The text box has grown over Label3's own place; the note takes the row
    // that Continue has just left.
    Label3->setTop(Command5->top());
    Label3->setVisible(true);
    Label3->setCaption(note);
    setMousePointer(11);
    work_.Start({Command7},
                [n = N(), parameters = parameters_](Work::Task& task) {
                  return HoacCriticalValuesAt(n, parameters, BlockPool::DefaultWorkers(16), task.cancelFlag());
                },
                {.progress = {}, .beat = {}, .finished = [this](std::optional<HoacCriticalValues4>&& values) {
                   setMousePointer(0);
                   Label3->setVisible(false);
                   if (values) Report(*values);
                 }});
  }

  void Report(const HoacCriticalValues4& critical) {
    Append(HoacResultText(r11_, r22_, detrended_, N(), critical));
    if (AppendUnitRootText(Text1->text())) in_.outputWritten = true;
    Command6->setVisible(false);
    Command7->setVisible(true);
    Command7->setDefault(true);
    Command7->setFocus();
  }

  UnitRootInputs in_;
  bool detrended_;
  HoacParameters parameters_;
  HoacResult r11_, r22_;
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Text1, *Text2, *Text3, *Text4;
  Control *Command1, *Command2, *Command3, *Command5, *Command6, *Command7;
  using Work = LongWork<std::optional<HoacCriticalValues4>>;
  Work work_;  // last: a form that goes away takes its work with it
};

}  // namespace

UnitRootFamily HoacFamily() {
  UnitRootFamily f;
  f.button = "Vanter HOAC";
  f.description = "Vanter's tests on the basis of Higher-Order AutoCorrelations (HOAC)";
  f.researchOnly = true;
  f.menuForm = "UnitRMenuHOAC";
  f.menuTitle = " Vanter's tests based on Higher-Order AutoCorrelations (HOAC)";
  f.referencesCaption = "About the tests";
  f.references = {"Tests based on higher-order sample autocorrelations of the series."};
  f.rows = {{"Vanter HOAC", "Unit root", "Stationarity "},
            {"Vanter DHOAC", "Unit root with drift", "Trend stationarity"}};
  f.open = [](const UnitRootInputs& in, int test) {
    ShowMainForm("UHOAC", [in, test] { return std::make_unique<UHoac>(in, test == 2); });
  };
  return f;
}

UnitRootFamily BreitungFamily() {
  UnitRootFamily f;
  f.button = "Breitung";
  f.description = "Breitung's nonparametric unit root tests";
  f.menuForm = "UnitRMenuBreitung";
  f.menuTitle = " Breitung's nonparametric unit root tests";
  f.referencesCaption = "About the tests";
  f.references = {"Variance ratios of the series and its partial sums, with no model of the dynamics."};
  f.zeroMeanNote = true;
  f.rows = {{"Breitung 1", "Unit root", "Zero-mean stationarity (*)"},
            {"Breitung 2", "Unit root", "Stationarity "},
            {"Breitung 3", "Unit root with drift", "Trend stationarity"}};
  f.open = [](const UnitRootInputs& in, int type) {
    ShowMainForm("UBreitung", [in, type] { return std::make_unique<UBreitung>(in, type); });
  };
  return f;
}

}  // namespace tav
