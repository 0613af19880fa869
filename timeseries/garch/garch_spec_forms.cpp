// GARCH0, the start form that says what the program is for, and GARCH1,
// where the user double-clicks the lags of the variance equation.
#include <algorithm>

#include <filesystem>
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/write_failure.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class Garch0 : public ui::Form {
 public:
  Garch0() : Form("GARCH0") {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 300);
    Label0->setCaption(" About GARCH models");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 5400);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Quit = &add(Kind::CommandButton, "Quit", 120, 6060, 1800, 375);
    Quit->setCaption("Cancel");
    Continue = &add(Kind::CommandButton, "Continue", 7560, 6060, 1800, 375);
    Continue->setCaption("Continue");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(Explanation());
      // The session text of this run starts empty: one that cannot be
      // cleared would carry an earlier run's lines into this run's results.
      if (!ReplaceHandOverFileContents(InDataFolder(kSessionTextFile), "")) {
        ShowMessage("File TAVOLIN.DAT/" + std::string(kSessionTextFile) + " cannot be written" +
                        WriteFailureSuffix(InDataFolder(kSessionTextFile)) + ". Tavolin cannot continue.",
                    16, "Model with GARCH errors");
        LeaveGarchProgram();
      }
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Continue->onClick = [] { ShowMainForm("SelVar1"); };
    Quit->onClick = [] { LeaveGarchProgram(); };
  }

 private:
  static std::string Explanation() {
    return std::string(
               "Let Y(t) be a stock return, observed for t = 1,...,n. The standard GARCH(p,q) model for Y(t) "
               "is Y(t) = mu + e(t).sigma(t), where e(t) is i.i.d. N(0,1) and") +
           kCrLf + kCrLf + "  sigma(t)^2 = delta + beta(1)(Y(t-1)-mu)^2 + ... + beta(p)(Y(t-p)-mu)^2" + kCrLf +
           "               + gamma(1)sigma(t-1)^2 + ... + gamma(q)sigma(t-q)^2," + kCrLf + kCrLf +
           "with delta > 0, beta(m) >= 0, gamma(k) >= 0, p a positive and q a nonnegative integer." + kCrLf + kCrLf +
           "This module is intended for financial time series, in particular stock returns. It is assumed that the "
           "time series involved is stationary. Thus, you have to test for a unit root first, via Menu > Data "
           "analysis > Unit root tests (root1), and if you find evidence of a unit root then you have to difference "
           "the data first, via Menu > Input > Transform variables > Time series transformations > Difference." +
           kCrLf + kCrLf +
           "A regression model with GARCH errors can also be estimated with the least-squares program, followed by "
           "its menu option \"Re-estimate the model with GARCH errors\", which is more general: it allows for GARCH "
           "structures with seasonal lag polynomials. This module, on the other hand, can conduct the Weighted "
           "Simulated Integrated Conditional Moment (WSICM) test of whether the GARCH specification is correct, "
           "Vanter's test of the conditional distribution of a stationary time series.";
  }

  Control *Label0, *Text1, *Quit, *Continue;
};

class Garch1 : public ui::Form {
 public:
  explicit Garch1(GarchRole role) : Form("GARCH1"), role_(role) {
    move(0, 0, 9480, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 300);
    Label0->setCaption(" GARCH error structure specification");
    Label2 = &add(Kind::Label, "Label2", 120, 400, 9240, 1260);
    Label2->setWordWrap(true);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    const char* names[4] = {"List2", "List4", "List6", "List8"};
    const char* hidden[4] = {"List1", "List3", "List5", "List7"};
    const char* labels[4] = {"Label1", "Label3", "Label4", "Label5"};
    const char* captions[4] = {"Non-seasonal GARCH parameters", "Seasonal GARCH parameters",
                               "Non-seasonal ARCH parameters", "Seasonal ARCH parameters"};
    for (int g = 0; g < 4; ++g) {
      const double left = 120 + 2340.0 * g;
      Heads[g] = &add(Kind::Label, labels[g], left, 1720, 2220, 480);
      Heads[g]->setWordWrap(true);
      Heads[g]->setCaption(captions[g]);
      Offered[g] = &add(Kind::ListBox, names[g], left, 2240, 2220, 1800);
      Offered[g]->setBackColor(kWhite);
      Chosen[g] = &add(Kind::ListBox, hidden[g], left, 4100, 600, 255);
      Chosen[g]->setVisible(false);
      Offered[g]->onDblClick = [this, g] { AddChosenLag(g); };
    }
    Label7 = &add(Kind::Label, "Label7", 120, 4100, 9240, 480);
    Label7->setWordWrap(true);
    Label7->setCaption(
        "Double-click to select the parameters in the GARCH model. You have to select at least one ARCH parameter!");
    Text2 = &add(Kind::TextBox, "Text2", 120, 4640, 9240, 1260);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Text2->setLocked(true);
    Text2->setBackColor(kWhite);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 6060, 1800, 375);
    Command3->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 3840, 6060, 1800, 375);
    Command2->setCaption("Oops!");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 6060, 2160, 375);
    Command1->setCaption("Specification O.K.");

    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { SpecificationOk(); };
    Command2->onClick = [this] { ShowGarch1(role_); };
    Command3->onClick = [] { LeaveGarchProgram(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    Command1->setEnabled(false);
    Text2->setText("");
    if (role_ == GarchRole::RegressionErrors) {
      LoadForRegression();
      return;
    }
    for (const char* f : {kResidualFile, kWaldFileName, kModelProgramFile})
      if (const auto unusable = UnusableFile(InDataFolder(f))) {
        ShowMessage(HandOverFileRefusal(*unusable), 16, "Model with GARCH errors");
        EndModule();
      }
    const auto sample = GarchEstimationSampleSize(kDataFolder);
    if (!sample) {
      ShowMessage(HandOverFileRefusal(sample.failure()), 16, "Model with GARCH errors");
      EndModule();
    }
    backups_ = MakeGarchBackups(kDataFolder);
    const int n = *sample;
    if (n < 1) {
      // No observation to estimate from: the divisions of the estimation would be by zero.
      ShowMessage("The estimation sample is empty. Tavolin cannot continue.", 16, "Model with GARCH errors");
      RestoreGarchBackupsOrSay(backups_);
      EndModule();
    }
    int L = GarchLargestOfferedLag(n);
    if (L < 1) {
      const int answer =
          MessageBox("The effective sample size (=" + Trimmed(NumToText(n)) +
                         ") is actually too small to conduct (G)ARCH estimation! Do you want to continue?",
                     52, "Warning");
      if (answer == 7) EndModule();
      L = 1;
    }
    Label2->setCaption(std::string("General GARCH error structure: ") +
                       "[1 - gamma(1)L - gamma(2)L^2 - gamma(3)L^3 -....]" +
                       "V(t) = d + [beta(1)L + beta(2)L^2 + beta(3)L^3 + ....]" + "u(t)^2, where u(t) = Y(t) - mu, " +
                       "V(t) is its conditional variance, d is a constant, and L is the lag operator. " + kCrLf +
                       "You have to choose at least one beta(i)!");
    Heads[0]->setCaption("GARCH parameters");
    Heads[2]->setCaption("ARCH parameters");
    for (int g : {1, 3}) {
      Heads[g]->setVisible(false);
      Offered[g]->setVisible(false);
    }
    std::vector<std::string> gammas, betas;
    for (int j = 1; j <= L; ++j) {
      gammas.push_back("gamma(" + Whole(j) + ")");
      betas.push_back("beta(" + Whole(j) + ")");
    }
    Offered[0]->addItems(gammas);
    Offered[2]->addItems(betas);
    show();
    Command1->setDefault(true);
  }

  // The lags of a regression's errors: seasonal groups beside the ordinary
  // ones. Everything that can refuse the model is checked before the
  // back-ups, so that a refusal leaves the regression's files as they were.
  void LoadForRegression() {
    const Session& s = S();
    const GarchRegressionStart start = CheckGarchRegressionStart(kDataFolder, s.DataType);
    if (start.refusal != GarchRegressionRefusal::None) {
      ShowMessage(GarchRegressionRefusalText(start), 16, "Model with GARCH errors");
      EndModule();
    }
    backups_ = MakeGarchBackups(kDataFolder);
    // The start check has read OBS.TMP.
    const int n = GarchEstimationSampleSize(kDataFolder).value_or(0);
    int L = GarchLargestOfferedLag(n);
    if (L < 1) {
      const int answer =
          MessageBox("The effective sample size (=" + NumToText(n) +
                         ") is actually too small to conduct (G)ARCH estimation! Do you want to continue?",
                     52, "Warning");
      if (answer == 7) EndModule();
      L = 1;
    }
    season_ = std::max<int>(1, s.PeriodsPerYear);
    const bool annual = s.DataType == 1;
    const int Ls = annual ? 0 : GarchLargestSeasonalLag(n, season_, s.DataType);
    route_ = "LINFIT";
    if (auto r = ReadModelRoute(InDataFolder(kRouteFileName))) route_ = UpperCase(std::string(TrimBlanks(r.value())));
    const bool arma = (std::string(4, ' ') + route_).substr(route_.size()) == "ARMA";
    const std::string S = Whole(season_);
    std::string general = "General GARCH error structure: [1 - r(1,1)L - r(1,2)L^2 - r(1,3)L^3 -....]";
    if (s.DataType > 1)
      general +=
          "[1 - s(1,1)L^" + S + "-s(1,2)L^" + Whole(2 * season_) + " - s(1,3)L^" + Whole(3 * season_) + " -....]";
    general += "V(t) = d + [r(2,1)L + r(2,2)L^2 + r(2,3)L^3 + ....]";
    if (s.DataType > 1)
      general +=
          "[1 + s(2,1)L^" + S + " + s(2,2)L^" + Whole(2 * season_) + " + s(2,3)L^" + Whole(3 * season_) + " -....]";
    general += std::string(arma ? "e(t)^2, where e(t) " : "u(t)^2, where u(t) ") + "is the error of the " + route_ +
               " conditional expectation model, V(t) is its conditional variance, d is a constant, and L is the lag "
               "operator. " +
               kCrLf + "You have to choose at least one r(2,i)" + (annual ? "!" : " or s(2,i)!");
    Label2->setCaption(general);
    if (annual) {
      Heads[0]->setCaption("GARCH parameters");
      Heads[2]->setCaption("ARCH parameters");
      for (int g : {1, 3}) {
        Heads[g]->setVisible(false);
        Offered[g]->setVisible(false);
      }
    }
    for (int g = 0; g < 4; ++g) {
      const bool seasonal = g == 1 || g == 3;
      std::vector<std::string> items;
      for (int j = 1; j <= (seasonal ? Ls : L); ++j)
        items.push_back(std::string(seasonal ? "s(" : "r(") + (g < 2 ? "1," : "2,") + Whole(j) + ")");
      Offered[g]->addItems(items);
    }
    show();
    Command1->setDefault(true);
  }

  void AddChosenLag(int g) {
    if (!ChooseOfferedLag(*Offered[g], *Chosen[g], chosen_.groups[static_cast<size_t>(g)])) return;
    if (role_ == GarchRole::RegressionErrors) {
      Text2->setText(RegressionGarchChoiceText(chosen_, season_, route_));
      if (g == 2 || g == 3) Command1->setEnabled(true);
      return;
    }
    Text2->setText(ModelText());
    if (g == 2) Command1->setEnabled(true);
  }

  std::string ModelText() const {
    std::string s;
    const auto term = [](const char* name, int j) {
      return std::string(name) + "(" + Whole(j) + ")L" + (j == 1 ? "" : "^" + Whole(j));
    };
    const auto& garch = chosen_.groups[GarchLags::Garch];
    const auto& arch = chosen_.groups[GarchLags::Arch];
    if (!garch.empty()) {
      s = "[1";
      for (int j : garch) s += " - " + term("gamma", j);
      s += "]";
    }
    s += "V(t) = d + ";
    if (!arch.empty()) {
      s += "[";
      for (size_t i = 0; i < arch.size(); ++i) s += (i ? " + " : "") + term("beta", arch[i]);
      s += "]";
    }
    return s +
           "u(t)^2, where u(t) = Y(t) - mu,  V(t) is its conditional variance, d is a constant, and L is the lag "
           "operator. All the parameters in V(t) are non-negative.";
  }

  void SpecificationOk() {
    if (!WriteGarchLagFile(InDataFolder(kGarchLagFile), chosen_)) {
      ShowMessage("File TAVOLIN.DAT/" + std::string(kGarchLagFile) + " cannot be written" +
                      WriteFailureSuffix(InDataFolder(kGarchLagFile)) + ".",
                  16, "Model with GARCH errors");
      return;
    }
    ShowGarch2({role_, backups_, chosen_});
  }

  GarchRole role_;
  GarchBackups backups_;  // this run's, from the load
  GarchLags chosen_;
  int season_ = 1;
  std::string route_;
  Control *Label0, *Label2, *Label7, *Text2, *Command1, *Command2, *Command3;
  Control *Heads[4], *Offered[4], *Chosen[4];
};

}  // namespace

bool ChooseOfferedLag(Control& offered, Control& chosen, std::vector<int>& lags) {
  const int row = offered.listIndex();
  if (row < 0) return false;
  const int lag = row + 1;
  if (std::find(lags.begin(), lags.end(), lag) != lags.end()) return false;
  lags.push_back(lag);
  std::sort(lags.begin(), lags.end());
  chosen.clear();
  for (int l : lags) chosen.addItem(NumToText(l));
  return true;
}

std::unique_ptr<ui::Form> MakeGarch0() { return std::make_unique<Garch0>(); }
std::unique_ptr<ui::Form> MakeGarch1(GarchRole role) { return std::make_unique<Garch1>(role); }
void ShowGarch1(GarchRole role) {
  ShowMainForm("GARCH1", [role] { return MakeGarch1(role); });
}

}  // namespace tav
