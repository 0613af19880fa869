/*
 * Runs the ARIMA program's windows as a chain: order of integration, deterministic variables, ARMA
 * lags, simplex estimation and the what-next menu. A BoxfitInputs value is copied from form to
 * form and gathers the session text, while the series, regressors, flags and lags travel through
 * files in the data folder. The order matters: the estimation form loads its sample from what the
 * earlier forms wrote, so these write their files before they open the next form and end the
 * module when a write fails. StartBoxfit sets up the selection windows that lead to ARIMA1, the
 * form registered here by name.
 */
#include "timeseries/arima/boxfit_forms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/simplex_stopping.h"
#include "files/append_file.h"
#include "files/arima_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "forms/observation_label.h"
#include "forms/option_labels.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "forms/simplex_stores.h"
#include "forms/unappended_text.h"
#include "num/regression/model_terms.h"
#include "num/timeseries/series_preparation.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "regression/linear/regression_session.h"
#include "regression/postfit/postfit_windows.h"
#include "regression/postfit/series_writeback.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"
#include "text/timeseries/boxpost_text.h"
#include "timeseries/arima/arima_plot_forms.h"
#include "timeseries/arima/arima_road.h"
#include "timeseries/arima/forecast_forms.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// The returned label is kept by the form as Label0, because its onActivate handler styles it again
// with StyleTitleLabel and the estimation form also changes its caption as the run proceeds.
Control& Title(ui::Form& f, const std::string& caption) {
  Control& l = f.add(Kind::Label, "Label0", 0, 0, 9000, 255);
  l.setCaption(caption);
  return l;
}

// The user's choices for the selected series as one value: its order of
// integration and the chosen sample, read where they are made.
BoxfitInputs GatherBoxfitInputs(int d) {
  // Reads the shared session and selection settings once, so the later forms work from this value.
  // Arima1::Ok must raise FirstChosenObs for the differences before it calls here, since both the
  // sample size and the preparation's sample are taken from it.
  const int n = S().ObservationCount;
  const std::span<const double> column = SelectedDataColumn(1);
  BoxfitInputs in;
  in.seriesName = SelectedVariableName(1);
  in.d = d;
  // The season is never below 1, so a test for season > 1 is enough to tell seasonal data from
  // data without seasons.
  in.season = std::max<int>(1, S().PeriodsPerYear);
  // A code of 0 counts as not set and gives way to the default, so zeros in the data are not taken
  // for missing values.
  in.missingCode = S().MissingValueCode != 0 ? S().MissingValueCode : kDefaultMissingValueCode;
  // Both ends count: with observations 2 to 100 chosen the size is 100 - 2 + 1 = 99.
  // FillArimaLagGroups derives the number of lags on offer from this figure.
  in.sampleSize = Sel().LastChosenObs - Sel().FirstChosenObs + 1;
  SeriesPreparationInputs& p = in.preparation;
  p.series.resize(n);
  for (int t = 0; t < n; ++t) p.series(t) = column[static_cast<size_t>(t)];
  p.missingCode = in.missingCode;
  p.differencing.order = d;
  p.calendar = {in.season, S().FirstPeriod};
  p.sample = {Sel().FirstChosenObs, Sel().LastChosenObs, 0};
  return in;
}

using LagFormOpener = std::function<void(const BoxfitInputs&)>;

void ShowArima2(const BoxfitInputs& in, const LagFormOpener& next);

// --- ARIMA1: the order of integration -----------------------------------------

class Arima1 : public ui::Form {
 public:
  // This form does not call next itself. It hands it to ARIMA2, which calls it with the finished
  // inputs, so the form that asks for the lags can differ from one program to another.
  explicit Arima1(LagFormOpener next) : Form("ARIMA1"), next_(std::move(next)) {
    move(0, 0, 9600, 7200);
    setBackColor(kFormBackground);
    Label0 = &Title(*this, " ARIMA model: Order of integration");
    add(Kind::Label, "Label1", 120, 360, 1500, 255).setCaption("Time series:");
    Label2 = &add(Kind::Label, "Label2", 1680, 360, 7000, 255);
    Text1 = &ArimaTextBox(*this, "Text1", 120, 720, 9000, 3600);
    Control& frame = add(Kind::Frame, "Frame1", 120, 4440, 9000, 1455);
    frame.setCaption("Order of integration");
    Control& q = add(Kind::Label, "Label4", 120, 300, 6000, 615, &frame);
    q.setCaption("How many times do you want to difference this time series in order to eliminate unit roots? ");
    q.setWordWrap(true);
    IntegrationOrder = &add(Kind::Label, "IntegrationOrder", 6240, 360, 375, 255, &frame);
    IntegrationOrder->setCaption("0");
    add(Kind::Label, "Label6", 6720, 360, 615, 255, &frame).setCaption("times");
    Up = &ArimaButton(*this, "Up", "Up", 7560, 240, 1000, &frame);
    Down = &ArimaButton(*this, "Down", "Down", 7560, 780, 1000, &frame);
    // The order starts at 0 and cannot go below it. Step keeps this button in line with the order
    // from then on.
    Down->setEnabled(false);
    Command1 = &ArimaButton(*this, "Command1", "0 times OK", 120, 6120, 2500);
    Command1->setDefault(true);
    Command2 = &ArimaButton(*this, "Command2", "Cancel", 2760, 6120, 2000);
    Command4 = &ArimaButton(*this, "Command4", "Don't know", 4920, 6120, 2000);
    onLoad = [this] { Describe(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Up->onClick = [this] { Step(+1); };
    Down->onClick = [this] { Step(-1); };
    Command1->onClick = [this] { Ok(); };
    Command2->onClick = [] { EndModule(); };
    Command4->onClick = [] {
      ShowMessage("Test for a unit root first: Open Menu > Data analysis > Unit root tests (root 1).", 0,
                  "Recommendation");
      EndModule();
    };
  }

 private:
  // Gives an empty text when the label is just the observation number, so undated data do not read
  // "t = 5 (=5)". A label that differs from the number is shown in brackets after an equals sign.
  static std::string DatePart(int t) {
    const std::string label = ObservationLabel(t);
    return label == std::to_string(t) ? "" : "(=" + label + ")";
  }

  // Rebuilds the whole description from the current order, at load and after each Step. It changes
  // no setting: the raised first observation is only shown here, and Ok is what stores it.
  void Describe() {
    const SelectionSettings& sel = Sel();
    const int d = d_, n = S().ObservationCount;
    // Each difference costs one observation at the start. With data available from t = 1 and d =
    // 2, the first usable observation is t = 3, and a chosen start before that is shown as 3.
    const int F = sel.FirstAvailableObs + d, L = sel.LastAvailableObs;
    const int Fc = std::max(sel.FirstChosenObs, F), Lc = sel.LastChosenObs;
    std::string text = "Selected variable:" + kCrLf + kCrLf + SelectedVariableName(1) + kCrLf + kCrLf;
    text += "First available observation: t =" + NumToText(F) + " " + DatePart(F) + kCrLf;
    text += "Last available observation: t =" + NumToText(L) + " " + DatePart(L) + kCrLf;
    if (Fc == F && Lc == L) {
      text += "= chosen" + kCrLf;
    } else {
      text += "First chosen observation: t =" + NumToText(Fc) + " " + DatePart(Fc) + kCrLf;
      text += "Last chosen observation: t =" + NumToText(Lc) + " " + DatePart(Lc) + kCrLf;
    }
    text += kCrLf + "Number of unobserved future values:" + NumToText(n - L) + kCrLf;
    text += "Number of observed future values:" + NumToText(L - Lc) + kCrLf;
    // The order of the tests matters. Observations beyond the last available one are reported
    // first, even if some observed ones were also left out of the sample. The second test is
    // reached when n = L, so Lc < n then means that observed values follow the sample. With
    // neither there is nothing to forecast.
    if (n - L > 0)
      text += "These future values can be forecasted, where the forecasts of the" + kCrLf +
              "observed future values will be compared with their realizations." + kCrLf;
    else if (Lc < n)
      text += "The observed future values will be forecasted and compared with " + kCrLf +
              "the corresponding realizations." + kCrLf;
    else
      text += "This means that you cannot forecast. If you want to forecast " + kCrLf +
              "unobserved future values, cancel this module, and add missing" + kCrLf +
              "values to the input file, by clicking 'Menu' -> 'Input' ->" + kCrLf +
              "'Prepare time series for forecasting' on the Tavolin main window." + kCrLf;
    Text1->setText(text);
    Label2->setCaption(SelectedVariableName(1));
  }

  // Stepping up beyond 1 asks for confirmation, and an answer other than 6 sets the order to 1,
  // not to the value before the click: from 2, a refused step to 3 ends at 1. Stepping down never
  // asks. The captions, the Down button and the description are then brought in line with the new
  // order.
  void Step(int by) {
    int d = std::max(0, d_ + by);
    if (by > 0 && d > 1 &&
        ShowMessage("The need to difference a time series more than once is very rare! Are you sure that you need "
                    "to difference this time series " +
                        std::to_string(d) + " times to make it stationary?",
                    4, "Warning") != 6)
      d = 1;
    d_ = d;
    IntegrationOrder->setCaption(std::to_string(d));
    Command1->setCaption(std::to_string(d) + " times OK");
    Down->setEnabled(d > 0);
    Describe();
  }

  void Ok() {
    SelectionSettings& sel = Sel();
    const int d = d_;
    // The raised start is stored in the shared selection, so whatever reads it later sees the
    // sample without the observations lost to differencing. With data from t = 1, a chosen start
    // of 1 and d = 1 it becomes 2. A later chosen start is left alone.
    sel.FirstChosenObs = std::max(sel.FirstChosenObs, sel.FirstAvailableObs + d);
    BoxfitInputs in = GatherBoxfitInputs(d);
    // A series too short for its differences is still handed over in full:
    // the estimation form finds no sample in it and says so.
    const DifferencedSeries differenced = PrepareSeries(in.preparation).differenced;
    const std::vector<Eigen::VectorXd>& stages = differenced.stages;
    std::string name = SelectedVariableName(1);
    // The first stage is the series itself and stage k its k-th difference. An empty list makes ok
    // false here, and the short-circuit tests below then keep stages from being indexed or its
    // last element from being read.
    bool ok =
        !stages.empty() && WriteVariableFile(DataFolderPath() / DifferencedSeriesFile(0), {{name}, stages.front()});
    for (int k = 1; ok && k <= d; ++k) {
      // With d = 1 the name reads "(1-L)" before the series name. With d = 2 the two differences
      // are named with "[(1-L)^1]" and "[(1-L)^2]". After the loop, name belongs to the last
      // stage, which is what the Y file needs.
      name = (d == 1 ? "(1-L)" : "[(1-L)^" + std::to_string(k) + "]") + SelectedVariableName(1);
      ok = WriteVariableFile(DataFolderPath() / DifferencedSeriesFile(k), {{name}, stages[static_cast<size_t>(k)]});
    }
    // The model's dependent variable is the last stage: the series itself when d = 0, otherwise
    // its d-th difference. ARIMA2 shows the name from this file as Y(t), so name and values must
    // be of the same stage.
    ok = ok && WriteVariableFile(DataFolderPath() / kYFile, {{name}, stages.back()});
    if (!ok) {
      ShowMessage("Cannot write the series files in TAVOLIN.DAT", 16, "Tavolin module BOXFIT");
      EndModule();
    }
    // The session text starts with the description as the user last saw it, and the later forms
    // add to its end.
    in.sessionText = Text1->text();
    ShowArima2(in, next_);
  }

  LagFormOpener next_;
  int d_ = 0;
  Control *Label0, *Label2, *Text1, *IntegrationOrder, *Up, *Down, *Command1, *Command2, *Command4;
};

// --- ARIMA2: deterministic regressors -------------------------------------------

class Arima2 : public ui::Form {
 public:
  // Holds its own copy of the inputs and the three choices of regressors. The list box shows the
  // choices and also supplies the regressor names that Continue writes to the X file.
  Arima2(BoxfitInputs in, LagFormOpener next) : Form("ARIMA2"), in_(std::move(in)), next_(std::move(next)) {
    move(0, 0, 9600, 7200);
    setBackColor(kFormBackground);
    Label0 = &Title(*this, " Selection of the determinstic variables");
    Label2 = &add(Kind::Label, "Label2", 120, 360, 9000, 255);
    Label3 = &add(Kind::Label, "Label3", 120, 660, 9000, 255);
    add(Kind::Label, "Label1", 120, 1080, 4000, 255).setCaption("Deterministic variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 1380, 5000, 2500);
    List1->setBackColor(kWhite);
    Command1 = &ArimaButton(*this, "Command1", "Intercept", 5400, 1380, 2700);
    Command2 = &ArimaButton(*this, "Command2", "Time trend", 5400, 1900, 2700);
    Command6 = &ArimaButton(*this, "Command6", "Seasonal dummies", 5400, 2420, 2700);
    Command4 = &ArimaButton(*this, "Command4", "Continue", 120, 6120, 2000);
    Command5 = &ArimaButton(*this, "Command5", "Cancel", 2280, 6120, 2000);
    onLoad = [this] {
      const bool differenced = in_.d > 0;
      Label2->setCaption(differenced ? "Differenced time series, with L the lag operator:" : "Time series:");
      const auto y = ReadVariableFile(DataFolderPath() / kYFile);
      Label3->setCaption(y && !y->names.empty() ? y->names.back() : "");
      // Without seasons there are no seasonal dummies to choose, so dummies_ stays false and
      // Dummies() returns 0.
      if (in_.season <= 1) Command6->setEnabled(false);
      // intercept_ starts as false, so this call switches the intercept on: the form opens with
      // "1" in the list and a button that offers to remove it.
      Toggle(intercept_, Command1, "Intercept", "No intercept");
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Toggle(intercept_, Command1, "Intercept", "No intercept"); };
    Command2->onClick = [this] { Toggle(trend_, Command2, "Time trend", "No time trend"); };
    Command6->onClick = [this] { Toggle(dummies_, Command6, "Seasonal dummies", "No seasonal dummies"); };
    Command4->onClick = [this] { Continue(); };
    Command5->onClick = [] { EndModule(); };
  }

 private:
  // The caption names what the next click will do, not the present state: "No time trend" is shown
  // while the trend is in the model. The list is rebuilt after each change because the intercept
  // also affects the number of dummies.
  void Toggle(bool& on, Control* button, const char* add, const char* remove) {
    on = !on;
    button->setCaption(on ? remove : add);
    List();
  }

  // A full set of seasonal dummies adds up to 1 in every period, which is the intercept itself, so
  // with an intercept one dummy is dropped to keep the regressors linearly independent. Quarterly
  // data give 3 dummies with an intercept and 4 without.
  int Dummies() const { return dummies_ ? (intercept_ ? in_.season - 1 : in_.season) : 0; }

  // The order here is trend, dummies, intercept. Continue pairs these items by position with the
  // columns that ConstantsFormTerms and PrepareSeries produce, so a change of order on one side
  // must be made on the other, or the names would label the wrong regressors.
  void List() {
    List1->clear();
    if (trend_) List1->addItem("t (" + ObservationLabel(1) + " = 1)");
    for (int j = 1; j <= Dummies(); ++j) List1->addItem("Seasonal dummy" + NumToText(j));
    if (intercept_) List1->addItem("1");
  }

  // Prepares the series again, now with the chosen regressors, and writes the X file, the
  // observation flags and the model description. The lag form opens after that, since it appends
  // its error specification to the description file.
  void Continue() {
    const int n = static_cast<int>(in_.preparation.series.size());
    // Works on a copy, so the terms chosen now do not stay behind in in_.
    SeriesPreparationInputs preparation = in_.preparation;
    preparation.deterministic = ConstantsFormTerms({intercept_, trend_, Dummies()});
    const PreparedSeries prepared = PrepareSeries(preparation);
    SeriesSet x;
    for (int i = 0; i < List1->listCount(); ++i) x.names.push_back(List1->list(i));
    x.values = prepared.deterministic.values;
    // The observation flags: the usable range and the estimation sample. A
    // series without a usable sample hands its flags over as they are: the
    // estimation form finds no sample and says so.
    ObservationFlagsFile obs;
    for (int t = 1; t <= n; ++t) obs.labels.push_back(ObservationLabel(t));
    obs.flags = prepared.sample.flags;
    const int d = in_.d;
    std::vector<std::string> model = {d > 0 ? "Differenced time series: " : "Time series: ",
                                      "Y(t) = " + Label3->caption()};
    const int k = static_cast<int>(x.names.size());
    std::string line = "Model: Y(t) = ";
    // Two regressors give "Model: Y(t) = b(1)x(1) + b(2)x(2) + u(t),". With none the loop adds
    // nothing, the line reads "Model: Y(t) = u(t)," and the "where" line is left out.
    for (int i = 1; i <= k; ++i) line += "b(" + std::to_string(i) + ")x(" + std::to_string(i) + ") + ";
    model.push_back(line + "u(t),");
    if (k > 0) model.push_back("where");
    for (int i = 1; i <= k; ++i)
      model.push_back("x(" + std::to_string(i) + ") = " + x.names[static_cast<size_t>(i - 1)]);
    model.push_back("");
    // The parts are missing only for inputs that are never gathered here.
    const bool complete =
        prepared.deterministic.status == NumericStatus::Success && static_cast<int>(obs.flags.size()) == n;
    // The tests short-circuit: with incomplete parts no file is written, and after a failed write
    // the later files are not attempted. Either way the module ends, so the lag form does not open
    // on a partial set.
    if (!complete || !WriteVariableFile(DataFolderPath() / kXFile, x) ||
        !WriteObservationFlagsFile(DataFolderPath() / kObservationFlagsFile, obs) ||
        !WriteModelDescriptionFile(DataFolderPath() / kModelDescriptionFile, model)) {
      ShowMessage("Cannot write the model files in TAVOLIN.DAT", 16, "Tavolin module BOXFIT");
      EndModule();
    }
    // The model lines go into a copy of the inputs. The form's own session text stays as it
    // arrived, so pressing Continue again would not carry the lines twice.
    BoxfitInputs in = in_;
    for (const std::string& l : model) in.sessionText += l + kCrLf;
    next_(in);
  }

  BoxfitInputs in_;
  LagFormOpener next_;
  bool intercept_ = false, trend_ = false, dummies_ = false;
  Control *Label0, *Label2, *Label3, *List1, *Command1, *Command2, *Command6, *Command4, *Command5;
};

void ShowArima2(const BoxfitInputs& in, const LagFormOpener& next) {
  // The factory captures copies of both arguments. ARIMA1 passes a local value and its own member,
  // and the new form must not depend on either of them still existing.
  ShowMainForm("ARIMA2", [in, next] { return std::make_unique<Arima2>(in, next); });
}

// --- ARIMA4: the ARMA lags ------------------------------------------------------

void ShowArima4(const BoxfitInputs& in);
void ShowArima5(const BoxfitInputs& in);

// Lets the user build up four lists of lags by double-clicking, then freezes them on confirmation.
// The index g means the same group throughout: 0 non-seasonal AR, 1 seasonal AR, 2 non-seasonal
// MA, 3 seasonal MA. Group() and FillArimaLagGroups both rely on this order.
class Arima4 : public ui::Form {
 public:
  explicit Arima4(BoxfitInputs in) : Form("ARIMA4"), in_(std::move(in)) {
    move(0, 0, 9600, 7200);
    setBackColor(kFormBackground);
    Label0 = &Title(*this, " ARMA model specification");
    const char* names[4] = {"List1", "List2", "List3", "List4"};
    const char* chosenNames[4] = {"Chosen1", "Chosen2", "Chosen3", "Chosen4"};
    for (int g = 0; g < 4; ++g) {
      // Four columns 2160 wide with gaps of 120: the last starts at 120 + 3 * 2280 = 6960 and ends
      // at 9120, level with the right edge of the text box below.
      const double left = 120 + g * 2280;
      // Two lines: "Non-seasonal AR parameters" is wider than its list.
      captions_[g] = &add(Kind::Label, (std::string("Caption") + std::to_string(g + 1)).c_str(), left, 300, 2160, 420);
      captions_[g]->setWordWrap(true);
      lists_[g] = &add(Kind::ListBox, names[g], left, 720, 2160, 1840);
      lists_[g]->setBackColor(kWhite);
      chosen_[g] = &add(Kind::ListBox, chosenNames[g], left, 2700, 2160, 1200);
      chosen_[g]->setBackColor(kWhite);
      lists_[g]->onDblClick = [this, g] { Choose(g); };
    }
    Text2 = &ArimaTextBox(*this, "Text2", 120, 4020, 9000, 1900);
    Command1 = &ArimaButton(*this, "Command1", "Specification O.K.", 120, 6120, 2300);
    // Enabled by the first lag chosen. A chosen lag cannot be taken back singly, so a confirmed
    // specification has at least one lag.
    Command1->setEnabled(false);
    Command2 = &ArimaButton(*this, "Command2", "Oops!", 2520, 6120, 1500);
    Command3 = &ArimaButton(*this, "Command3", "Continue", 4140, 6120, 2000);
    Command3->setVisible(false);
    Command4 = &ArimaButton(*this, "Command4", "Cancel", 6240, 6120, 2000);
    onLoad = [this] {
      FillArimaLagGroups({{captions_[0], lists_[0], chosen_[0]},
                          {captions_[1], lists_[1], chosen_[1]},
                          {captions_[2], lists_[2], chosen_[2]},
                          {captions_[3], lists_[3], chosen_[3]}},
                         in_);
      Text2->setText(ArmaModelText({}, in_.season));
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Confirm(); };
    // Starting over opens a new form from the same inputs. This works because in_ is not changed
    // before Confirm, which also hides this button.
    Command2->onClick = [this] { ShowArima4(in_); };
    Command3->onClick = [this] { ShowArima5(in_); };
    Command4->onClick = [] { EndModule(); };
  }

 private:
  void Choose(int g) {
    const int i = lists_[g]->listIndex();
    if (i < 0) return;
    // The list holds the lags from 1 upwards without gaps, as FillArimaLagGroups adds them, so the
    // item at index 0 is lag 1 and the lag need not be parsed from its text.
    const int lag = i + 1;
    std::vector<int>& group = Group(g);
    // A second double-click on the same lag is ignored, so a group has no duplicates. The lags
    // stay in the order in which they were chosen, not sorted.
    if (std::find(group.begin(), group.end(), lag) != group.end()) return;
    group.push_back(lag);
    chosen_[g]->addItem(std::to_string(lag));
    Text2->setText(ArmaModelText(lags_, in_.season));
    Command1->setEnabled(true);
  }

  std::vector<int>& Group(int g) {
    return g == 0 ? lags_.ar : g == 1 ? lags_.seasonalAr : g == 2 ? lags_.ma : lags_.seasonalMa;
  }

  // Writes the lags and appends the error specification to the description file that ARIMA2 wrote.
  // The append is attempted only once the lag file is written. Afterwards the lists are disabled
  // and the confirm button hidden, so lags_ stays equal to the file and the text is added once.
  void Confirm() {
    const std::string model = "Error specification:" + kCrLf + ArmaModelText(lags_, in_.season) + kCrLf;
    if (!WriteArmaLagFile(DataFolderPath() / kArmaLagFile, lags_) ||
        !AppendToRegularFile(DataFolderPath() / kModelDescriptionFile, model + kCrLf)) {
      ShowMessage("Cannot write the model files in TAVOLIN.DAT", 16, "Tavolin module BOXFIT");
      EndModule();
    }
    in_.sessionText += model;
    Text2->setText(in_.sessionText);
    for (int g = 0; g < 4; ++g) lists_[g]->setEnabled(false);
    Command1->setVisible(false);
    Command2->setVisible(false);
    Command3->setVisible(true);
    Command3->setFocus();
  }

  BoxfitInputs in_;
  ArmaLagLists lags_;
  Control* captions_[4] = {};
  Control* lists_[4] = {};
  Control* chosen_[4] = {};
  Control *Label0, *Text2, *Command1, *Command2, *Command3, *Command4;
};

void ShowArima4(const BoxfitInputs& in) {
  ShowMainForm("ARIMA4", [in] { return std::make_unique<Arima4>(in); });
}

// --- ARIMA5: the estimation --------------------------------------------------------

std::string SignedList(const std::vector<double>& x) {
  std::string s;
  // The size is formatted without its sign and the sign put in front by hand, so that a plus is
  // shown too. A zero gets a blank in place of a sign.
  for (double v : x) {
    const std::string m = std::string(TrimBlanks(FormatNum(std::fabs(v), "00.0000000E+000")));
    s += (v > 0 ? "+" : v < 0 ? "-" : " ") + m + " ";
  }
  return s;
}

// Estimates the model and completes it. Start makes the first run, Run repeats it from the values
// in the box, and both end in Show, which stores the estimate and updates the window. Done turns
// the estimate into results and files. theta_ holds the values at full precision, and the box
// holds only a rounded view of them.
class Arima5 : public ui::Form {
 public:
  explicit Arima5(BoxfitInputs in) : Form("ARIMA5"), in_(std::move(in)) {
    move(0, 0, 9600, 7200);
    setBackColor(kFormBackground);
    Label0 = &Title(*this, " Simplex iteration");
    Text5 = &ArimaTextBox(*this, "Text5", 120, 360, 9000, 1100);
    Text1 = &ArimaTextBox(*this, "Text1", 120, 1560, 9000, 3480);
    // The estimates, rounded; the user may edit them before a restart.
    Frame1 = &add(Kind::Frame, "Frame1", 6240, 1500, 2880, 3540);
    Frame1->setCaption("Parameter values:");
    Frame1->setVisible(false);
    Frame1Txt = &add(Kind::TextBox, "Frame1Txt", 120, 300, 2640, 3120, Frame1);
    Frame1Txt->setMultiLine(true);
    Frame1Txt->setScrollBars(3);
    Frame1Txt->setBackColor(kWhite);
    Frame1Txt->setForeColor(kTextRed);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5100, 3000, 255);
    Check1->setCaption("Auto restart");
    Check1->setValue(1);
    Check1->setVisible(false);
    Check2 = &add(Kind::CheckBox, "Check2", 3240, 5100, 4500, 255);
    Check2->setCaption("Display variance matrix in output");
    Check2->setVisible(false);
    Command1 = &ArimaButton(*this, "Command1", "Start SIMPLEX iteration", 120, 6120, 2800);
    Command1->setDefault(true);
    Command2 = &ArimaButton(*this, "Command2", "Restart SIMPLEX iteration", 3000, 6120, 2800);
    Command2->setVisible(false);
    // Shares its place with the start button. Show hides that one when it brings this one up, so
    // the two are not visible together.
    Command3 = &ArimaButton(*this, "Command3", "Done with SIMPLEX iteration", 120, 6120, 2800);
    Command3->setVisible(false);
    Command4 = &ArimaButton(*this, "Command4", "Cancel", 5880, 6120, 1500);
    Command4->setVisible(false);
    Command5 =
        &ArimaButton(*this, "Command5", "Simplex method: How it works, and stopping rules options", 120, 5520, 6000);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Start(); };
    Command2->onClick = [this] { Run(false); };
    Command3->onClick = [this] { Done(); };
    Command4->onClick = [this] { Continue(); };
    Command5->onClick = [this] { ShowSimplexOptions(simplex_); };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  void Load() {
    std::string failed;
    sample_ = LoadArimaSample(DataFolderPath(), in_.missingCode, in_.season, &failed);
    if (!sample_) {
      ShowMessage("Error encountered while reading file TAVOLIN.DAT/" + failed, 16, "Tavolin module BOXFIT");
      EndModule();
    }
    Text5->setText("Error specification:" + kCrLf + ArmaModelText(sample_->data.lags, in_.season) + kCrLf);
    // The lags and the data both come from the files just read, not from in_. The start values
    // therefore have one entry for each parameter of the specification on disk.
    theta_ = ArimaStartValues(sample_->data);
    SaveParameters();
    Text1->setText(ArmaErrorPlanText(sample_->data.lags, "The start values of the ARMA parameters"));
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
  }

  // Built anew for each run, so it picks up the stopping rules and the Auto restart box as they
  // stand at that moment. The callback captures this form, which must therefore outlive the run it
  // is passed to.
  ArimaEstimationOptions Options() {
    ArimaEstimationOptions o;
    o.rules = simplex_.rules;
    o.autoRestart = Check1->value() == 1;
    // A flat start simplex has not found a minimum: never report it as converged.
    o.flatIsFailure = true;
    o.runStarted = [this](int inUse, std::span<const double> point, bool sequential) {
      RunStarted(inUse, point, sequential);
    };
    return o;
  }

  // What the run about to start begins from, shown before its start simplex is made.
  void RunStarted(int inUse, std::span<const double> point, bool sequential) {
    // Only the first inUse entries of point belong to the present run. While start values are
    // being made, this can be fewer than the full parameter vector.
    const std::vector<double> used(point.begin(), point.begin() + inUse);
    if (sequential) {
      Text1->setText("Making the start values of the parameters:" + kCrLf + SignedList(used) + kCrLf +
                     "Initial values. Wait for making start simplex.");
    } else {
      std::vector<double> work;
      // The objective at the starting point is computed here just for display, as the iteration 0
      // line. The run's result does not use it.
      const double f0 = ConditionalRss(sample_->data, point, inUse, work);
      Text1->setText("Iteration " + FormatNum(0, "####0") + " Objective function: " + FormatNum(f0, "00.000000E+000") +
                     " Parameters:  " + (restarting_ ? "" : kCrLf) + SignedList(used) + kCrLf +
                     "Restart. Wait for making start simplex.");
    }
    // The estimation runs inside the button's click handler, so the text is redrawn at once
    // instead of waiting for the handler to return.
    Text1->refresh();
  }

  // The parameter file follows every vector the form shows.
  void SaveParameters() {
    // A failed write is a warning and no more: the runs and the completion use theta_ in memory,
    // not this file.
    std::string cause;
    if (!WriteArimaParameterFile(DataFolderPath() / kArimaParameterFile, theta_, &cause))
      ShowMessage("Cannot write TAVOLIN.DAT/" + std::string(kArimaParameterFile) + (cause.empty() ? "" : ": " + cause),
                  48, "Tavolin module BOXFIT");
  }

  // Takes over the estimate of a run and makes the window match it. The previous RSS is read
  // before lastRss_ is overwritten, because the improvement is the difference of the two: 12.5
  // before and 12.1 now gives 0.4.
  void Show(const ArimaEstimate& e, bool restart) {
    const double before = lastRss_;
    estimate_ = e;
    theta_ = e.theta;
    lastRss_ = e.rss;
    std::string text = "Results" + kCrLf + "Objective function (=RSS): " + FormatNum(e.rss, "00.000000E+000") +
                       " Parameters:  " + kCrLf + SignedList(e.theta) + kCrLf + kCrLf;
    // kArimaRejected stands for "no earlier RSS to compare with". Run sets it after an edited
    // start, and the improvement line is then left out.
    if (restart && before < kArimaRejected)
      text += "Improvement of the objective function: " + FormatNum(before - e.rss, "00.0000000E+000 ") + kCrLf;
    // A run that did not converge says so, whatever the title reads.
    const std::string warning = IterationEndingText(e.ending, EndingWording::ArimaWarning);
    if (!warning.empty()) text += warning + kCrLf;
    Text1->setText(text + ArmaErrorAdviceText(Command2->caption(), "the objective function (RSS)"));
    Label0->setCaption(warning.empty() ? " SIMPLEX ITERATION RESULTS" : " SIMPLEX ITERATION RESULTS (NOT CONVERGED)");
    std::string box;
    // Six decimals are for reading only: 0.123456789 appears as 0.123457, while theta_ keeps all
    // digits.
    for (double v : e.theta) box += FormatNum(v, "##########0.000000") + kCrLf;
    Frame1Txt->setText(box);
    // Read back from the control, so that Run compares the box with exactly what the control held
    // and not with the string handed to it. If the two differ, the user has edited the values.
    shownParameters_ = Frame1Txt->text();
    SaveParameters();
    // The results text makes room for the parameter frame: from 9000 wide it shrinks to 6240 - 120
    // - 120 = 6000, which leaves a gap of 120. Later runs compute the same width again.
    Text1->setWidth(Frame1->left() - 120 - Text1->left());
    Command1->setVisible(false);
    for (Control* c : {Command2, Command3, Command4, Check1, Check2, Frame1}) c->setVisible(true);
    // With a failed evaluation there is nothing to complete, so only a restart or Cancel remains.
    Command3->setEnabled(e.ending != IterationEnding::EvaluationFailed);
  }

  void Start() {
    setMousePointer(11);
    // The stopping rules cannot be opened while a run that uses them is under way.
    Command5->setEnabled(false);
    restarting_ = false;
    Show(EstimateArimaCls(sample_->data, theta_, Options()), false);
    Command5->setEnabled(true);
    setMousePointer(0);
  }

  // The estimates at full precision, unless the user edited the box.
  void Run(bool) {
    // No result means that the box does not hold one number for each parameter. The run is then
    // refused before any state or button has changed, so the user can correct the text and try
    // again.
    const auto start = EditedParameterValues(Frame1Txt->text(), shownParameters_, theta_);
    if (!start) {
      ShowMessage("The parameter values must be numbers, one a line, one for each of the " +
                      std::to_string(theta_.size()) + " parameters. Correct them and restart.",
                  48, "Tavolin module BOXFIT");
      return;
    }
    setMousePointer(11);
    for (Control* c : {Command2, Command3, Command4, Command5}) c->setEnabled(false);
    Label0->setCaption(" SIMPLEX RESTART");
    // Set before the estimation is called, because RunStarted reads it from within that call.
    restarting_ = true;
    // An edited start has no RSS of its own to improve on.
    const double last = *start == theta_ ? lastRss_ : kArimaRejected;
    ArimaEstimate e = RestartArimaCls(sample_->data, *start, last, Options());
    if (last >= kArimaRejected) lastRss_ = kArimaRejected;
    // Once a restart has converged, the box is cleared, and the next restart runs without
    // automatic repeats unless the user ticks it again. The options of the run just finished were
    // read earlier and are not affected.
    if (e.ending == IterationEnding::Converged && Check1->value() == 1) Check1->setValue(0);
    Show(e, true);
    // The Done button is missing from this list on purpose: Show has just decided from the ending
    // whether it may be used.
    for (Control* c : {Command2, Command4, Command5}) c->setEnabled(true);
    setMousePointer(0);
  }

  // Computes and hands over the results, then sorts out how that ended. The constant series and
  // the values without convergence are tested before the general failure test, because ok() is
  // false for them too and they need their own treatment. On success Command4 turns into
  // "Continue"; after the failures that leave the form open it reads "Cancel", and Continue() acts
  // on that caption.
  void Done() {
    setMousePointer(11);
    for (Control* c : {Command2, Check1, Check2, Frame1, Command5}) c->setVisible(false);
    Command3->setEnabled(false);
    ArimaCompletionOptions o;
    o.showVariance = Check2->value() == 1;
    // An empty text means that the minimisation converged. Otherwise notConverged is set, and the
    // completion returns the values without handing over any files of this model.
    if (std::string why = IterationEndingText(estimate_.ending, EndingWording::ArimaNotConverged); !why.empty())
      o.notConverged = std::move(why);
    const ArimaCompletion c = CompleteArimaEstimation(DataFolderPath(), *sample_, theta_, o);
    std::string text;
    for (const std::string& l : c.progressLines) text += l + kCrLf;
    setMousePointer(0);
    if (c.stage == ArimaCompletionStage::ConstantSeries) {
      ShowMessage("The time series is constant! Module BOXFIT will be terminated.", 16, "Error in module BOXFIT");
      KeepSessionText(text);
      EndModule();
    }
    if (c.stage == ArimaCompletionStage::NotAnEstimate) {
      // The values are shown and kept in the session text; they go to no
      // post-estimation test.
      std::string results;
      for (const std::string& l : c.sessionLines) results += l + kCrLf;
      Text1->setText(text + "Done" + kCrLf + results);
      // The results are passed along separately and not added to in_.sessionText, which on this
      // path goes to no further form.
      KeepSessionText(results);
      Command3->setVisible(false);
      Command4->setCaption("Cancel");
      return;
    }
    if (!c.ok()) {
      // Nothing of this model was handed over: the run can only end.
      if (!c.handOverFailure.empty()) ShowMessage(c.handOverFailure, 16, "Tavolin module BOXFIT");
      Text1->setText(text + "Error");
      KeepSessionText(Text1->text());
      Command3->setVisible(false);
      Command4->setCaption("Cancel");
      return;
    }
    // On success the session text is not written here. It travels with in_ to the menu, which
    // writes it when the user is done.
    for (const std::string& l : c.sessionLines) in_.sessionText += l + kCrLf;
    Text1->setText(text + "Done");
    Command4->setCaption("Continue");
    // Command4 takes over the place of the Done button, so the way forward stays where the user
    // last clicked.
    Command4->setLeft(Command3->left());
    Command3->setVisible(false);
    Command4->setFocus();
  }

  // The session text is not lost when the run ends on a failure: what
  // cannot go to the output text is kept beside it, and the user is told.
  void KeepSessionText(const std::string& progress) const {
    const OutputAppend kept = AppendArimaSessionText(DataFolderFile(kOutputTextFile), in_.sessionText, progress);
    SayUnappendedText(kept, "The text", "Module " + ProgramName());
  }

  void Continue() {
    // The caption carries the state of the form. It reads "Continue" only after a completion in
    // which every stage succeeded, so in all other cases, before Done as well as after a failure,
    // the button ends the module.
    if (Command4->caption() != "Continue") EndModule();
    // The route went with the model's files.
    ShowArimaPostfit(in_);
  }

  BoxfitInputs in_;
  std::optional<ArimaSample> sample_;
  std::vector<double> theta_;
  double lastRss_ = kArimaRejected;
  bool restarting_ = false;  // the run under way was started by Restart
  ArimaEstimate estimate_;
  std::string shownParameters_;
  Control *Label0, *Text5, *Text1, *Frame1, *Frame1Txt, *Check1, *Check2, *Command1, *Command2, *Command3, *Command4,
      *Command5;
};

void ShowArima5(const BoxfitInputs& in) {
  ShowMainForm("ARIMA5", [in] { return std::make_unique<Arima5>(in); });
}

// --- ARIMAPOSTFIT: the what-next menu --------------------------------------------

bool Present(const char* name) {
  // The error code makes a missing or unreadable file answer false instead of throwing. An empty
  // file counts as absent as well, so its option is not offered.
  std::error_code ec;
  const fs::path p = DataFolderPath() / name;
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
}

// The recursive forecasts hold at least one forecast.
bool RecursiveForecastsAvailable() {
  const auto file = ReadForecastPairsFile(DataFolderPath() / kRecursiveForecastFile);
  return file && !file->pairs.empty();
}

// The forecast function has at least five coefficients.
bool ForecastCoefficientsAvailable() {
  const auto a = ReadForecastCoefficientFile(DataFolderPath() / kForecastCoefficientFile);
  return a && a->size() >= 5;
}

// The Wald test returns to the menu with its transcript in the session text.
void ShowArimaWaldTest(const BoxfitInputs& in) {
  // The three callbacks share one copy of the inputs. What the Wald form appends to the session
  // text is therefore seen both by the return to the menu and by the write on leaving. With
  // separate copies the transcript would be lost to the other two.
  const auto back = std::make_shared<BoxfitInputs>(in);
  WaldFormOptions wald;
  wald.olderForm = true;
  wald.showMenu = [back] { ShowArimaPostfit(*back); };
  wald.appendSessionText = [back](const std::string& text) { back->sessionText += text; };
  wald.keepOnLeaving = [back] { WriteArimaSessionText(*back); };
  ShowMainForm(wald.formName, [wald] { return MakeWaldTestForm(wald); });
}

constexpr int kMenuLabels = 11;  // the header, the separator and nine options

// The centre of the time after estimation: an option opens another form with a copy of in_, and
// coming back builds a new menu from the copy returned. State that must survive such a trip, such
// as the session text, the output choice and the mark that the residuals were written, therefore
// belongs in BoxfitInputs and not in members of this form.
class ArimaPostfit : public ui::Form {
 public:
  explicit ArimaPostfit(BoxfitInputs in) : Form("ARIMAPOSTFIT"), in_(std::move(in)) {
    move(0, 0, 9510, 6315);
    setBackColor(kFormBackground);
    Label0 = &Title(*this, " What to do next?");
    Text1 = &ArimaTextBox(*this, "Text1", 120, 480, 9000, 4935);
    Text1->setScrollBars(3);
    Command4 = &ArimaButton(*this, "Command4", "Options", 120, 5640, 1455);
    Check1 = &add(Kind::CheckBox, "Check1", 1680, 5640, 5535, 375);
    Check1->setCaption("Write output to TAVOLIN.DAT/OUTPUT.TXT when done");
    Check1->setValue(1);
    Command3 = &ArimaButton(*this, "Command3", "Done", 7680, 5640, 1455);
    Frame1 = &add(Kind::Frame, "Frame1", 5640, 4560, 3495, 1575);
    Frame1->setCaption("Are you sure that you are done?");
    Frame1->setForeColor(kTextRed);
    Frame1->setVisible(false);
    Control& question = add(Kind::Label, "Label1", 120, 360, 3255, 615, Frame1);
    question.setCaption("Have you used all the options that you were planning to use?");
    question.setWordWrap(true);
    question.setBorderStyle(1);
    question.setBackColor(kWhite);
    question.setForeColor(kTextRed);
    Command1 = &ArimaButton(*this, "Command1", "Yes, I am done", 120, 1080, 1575, Frame1);
    Command2 = &ArimaButton(*this, "Command2", "Oops!", 1800, 1080, 1575, Frame1);
    // The options on offer as a panel of labels, in menu order; a click on one runs it.
    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 3000, 3000, 255.0 * kMenuLabels);
    Picture1->setBackColor(kWhite);
    Picture1->setVisible(false);
    AddOptionLabels(*this, *Picture1, kMenuLabels, 3000, 255, [this](int i) { RunMenuLabel(i); });
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command4->onClick = [this] { OpenOptions(); };
    // The confirmation stands on "Done", which stays where the pointer is:
    // lower down it would cover the end of the check box's caption.
    Command3->onClick = [this] {
      CloseOptions();
      PlaceOnTopOf(*Frame1, *Command3);
      Frame1->setVisible(true);
    };
    Command2->onClick = [this] { Frame1->setVisible(false); };
    Command1->onClick = [this] { Finish(); };
    // Moving the pointer over the text, the check box or the bare form closes both the option list
    // and the confirmation. The list and the frame have no such handler, so they stay open while
    // the pointer is on them.
    const auto close = [this](int, int, double, double) {
      CloseOptions();
      Frame1->setVisible(false);
    };
    for (Control* c : {Text1, Check1}) c->onMouseMove = close;
    onMouseMove = close;
  }

 private:
  struct MenuOption {
    std::string caption;
    std::function<bool()> offered;
    std::function<void()> run;
  };

  // One line an item, in the order of the menu: caption, whether it is
  // offered (asked each time the list opens), what it does.
  std::vector<MenuOption> Options() {
    // Residuals can go to the input file once per model: the residualsWritten mark withdraws the
    // option after a success and travels with in_, so it still holds when the menu is opened
    // again.
    return {
        {" Write residuals to the input file",
         [this] { return Present(kResidualFile) && Present(kObservationFlagsFile) && !in_.residualsWritten; },
         [this] { WriteResiduals(); }},
        {" Test parameter restrictions", [] { return Present(kWaldFileName) && Present(kResidualFile); },
         [this] { ShowArimaWaldTest(in_); }},
        {" Plot the fit", [] { return true; }, [this] { OpenFitPlot(in_); }},
        {" One-step ahead forecasts", RecursiveForecastsAvailable, [this] { OpenOneStepForecasts(in_); }},
        {" Recursive forecasts", RecursiveForecastsAvailable, [this] { OpenRecursiveForecasts(in_); }},
        {" Plot one-step ahead forecast coefficients", ForecastCoefficientsAvailable,
         [this] { ShowForecastCoefficients(in_); }},
        {" Kernel estimate of the error density", [] { return Present(kWaldFileName); },
         [this] {
           if (Present(kWaldFileName) && Present(kResidualFile)) ShowArimaErrorDensity(in_);
         }},
        {" About the Akaike, Hannan-Quinn and Schwarz information criteria", [] { return true; },
         [this] { OpenWithBrowser(this, ui::JoinPath(S().MainFolder, "INFCRIT.PDF")); }},
    };
  }

  // The session text as Finish writes it, by the frame's close too; an
  // option's form carries it on and comes back here with it.
  void HoldSessionText() {
    kept_.Hold([this] {
      // The check box is read when the callback runs, not when it is set up, so a change made just
      // before leaving still counts.
      in_.writeOutput = Check1->value() == 1;
      WriteArimaSessionText(in_);
    });
  }

  void Load() {
    // The constructor ticks the box; this puts back the choice the user made before visiting
    // another form.
    Check1->setValue(in_.writeOutput ? 1 : 0);
    HoldSessionText();
    Text1->setText(in_.sessionText);
    // Each visit starts the density from the default window: c = 1, s the standard error.
    if (!WriteDensitySettings(DataFolderPath(), {}))
      ShowMessage("Cannot write TAVOLIN.DAT/" + std::string(kDensitySettingsFile), 48, "Tavolin module BOXFIT");
  }

  void OpenOptions() {
    // The options on offer are kept as they were when the list opened. RunMenuLabel looks a click
    // up in this snapshot, so a file that appears or disappears meanwhile cannot shift the labels
    // against the options.
    offered_.clear();
    std::vector<std::string> captions;
    for (const MenuOption& o : Options())
      if (o.offered()) {
        offered_.push_back(o);
        captions.push_back(o.caption);
      }
    BuildOptionLabels(*this, captions, kMenuLabels);
    Command4->setVisible(false);
    Picture1->setVisible(true);
  }

  void CloseOptions() {
    Picture1->setVisible(false);
    Command4->setVisible(true);
  }

  // Matched by caption, as the labels show them.
  void RunMenuLabel(int i) {
    const std::string chosen = UpperCase(ChosenOptionCaption(*this, i, static_cast<int>(offered_.size())));
    if (chosen.empty()) return;
    CloseOptions();
    for (const MenuOption& o : offered_)
      if (UpperCase(std::string(TrimBlanks(o.caption))) == chosen) {
        // Runs a copy, so the callable does not depend on offered_ while another form is being
        // opened from it.
        const auto run = o.run;
        // The option's form carries the box on, for its own close.
        in_.writeOutput = Check1->value() == 1;
        // The hold is given up before the option runs, as the option's form now carries the text
        // and keeps it on its own close. With both holding it, the same text could be written
        // twice. An option that stays in this window, such as writing the residuals, gets the hold
        // back right after.
        kept_.Release();
        run();
        // Still here when the option showed no form of its own.
        HoldSessionText();
        return;
      }
  }

  void Finish() {
    // Keeping the text must come before EndModule, while the form and its check box can still be
    // read.
    kept_.Keep();
    EndModule();
  }

  // Written and Pending both count as success: the note joins the session text, the option is
  // withdrawn, and a message that comes with them is shown as a warning. On any other status
  // nothing is marked, so the user can try again.
  void WriteResiduals() {
    const WriteBackResult r = WriteSeriesToDataSet(SeriesKind::Residuals, DataFolderPath(), fs::current_path());
    if (r.status == WriteBackStatus::Written || r.status == WriteBackStatus::Pending) {
      in_.sessionText += WriteBackNote(SeriesKind::Residuals, r.names);
      in_.residualsWritten = true;
      Text1->setText(in_.sessionText);
      if (!r.message.empty()) ShowMessage(r.message, 48, "Tavolin module BOXFIT");
    } else {
      ShowMessage(r.message.empty() ? "Error encountered while reading file " + r.failedFile : r.message, 16,
                  "Tavolin module BOXFIT");
    }
  }

  BoxfitInputs in_;
  std::vector<MenuOption> offered_;
  Control *Label0, *Text1, *Command4, *Check1, *Command3, *Frame1, *Command1, *Command2, *Picture1;
  // Declared last, so it is destroyed first, while in_, which the held callback reads, still
  // exists.
  KeptOnLeaving kept_{*this};
};

}  // namespace

ui::Control& ArimaButton(ui::Form& f, const char* name, const std::string& caption, double left, double top,
                         double width, ui::Control* container) {
  ui::Control& b = f.add(ui::Kind::CommandButton, name, left, top, width, 375, container);
  b.setCaption(caption);
  return b;
}

// For output only: the box is locked, so the user can scroll and read but not type. The editable
// parameter box of the estimation form is for that reason not made here.
ui::Control& ArimaTextBox(ui::Form& f, const char* name, double left, double top, double width, double height) {
  ui::Control& t = f.add(ui::Kind::TextBox, name, left, top, width, height);
  t.setMultiLine(true);
  t.setScrollBars(2);
  t.setLocked(true);
  return t;
}

// Labels the four groups and fills their candidate lists, in the fixed order non-seasonal AR,
// seasonal AR, non-seasonal MA, seasonal MA. Taking the array by reference makes the compiler
// insist on exactly four groups.
void FillArimaLagGroups(const ArimaLagGroupControls (&groups)[4], const BoxfitInputs& in) {
  const bool seasons = in.season > 1;
  // The size is the sample after differencing. By the rule stated at OfferedArimaLags, 99
  // quarterly observations offer lags 1 to 25 (24.75 rounded) and seasonal lags 1 to 12 (12.375
  // rounded). With 20 monthly ones, the minimum gives 3 seasonal lags.
  const ArimaLagOffer offer = OfferedArimaLags(in.sampleSize, in.season);
  struct Group {
    const char* caption;
    const char* item;  // the parameter's name up to its lag
    bool seasonal;
  };
  const Group kinds[4] = {{seasons ? "Non-seasonal AR parameters" : "AR parameters", "a(1,", false},
                          {"Seasonal AR parameters", "c(1,", true},
                          {seasons ? "Non-seasonal MA parameters" : "MA parameters", "a(2,", false},
                          {"Seasonal MA parameters", "c(2,", true}};
  for (int g = 0; g < 4; ++g) {
    const ArimaLagGroupControls& c = groups[g];
    if (kinds[g].seasonal && !seasons) {
      // Without seasons the seasonal groups are hidden and left empty, so no seasonal lag can be
      // chosen. Missing controls are tolerated on this path only; for a group that is shown, the
      // caption and the candidate list must exist.
      for (ui::Control* control : {c.caption, c.candidates, c.chosen})
        if (control) control->setVisible(false);
      continue;
    }
    c.caption->setCaption(kinds[g].caption);
    const int offered = kinds[g].seasonal ? offer.seasonal : offer.nonSeasonal;
    // Items read like "a(1,3)" for lag 3. They must start at 1 and have no gaps, as Arima4::Choose
    // takes the lag from the position in the list.
    for (int j = 1; j <= offered; ++j) c.candidates->addItem(kinds[g].item + std::to_string(j) + ")");
  }
}

// Registers the selection forms and ARIMA1. The caller supplies the form that follows ARIMA2, so
// these first two steps can be shared by programs with different lag forms.
void RegisterArimaSpecificationForms(const std::function<void(const BoxfitInputs&)>& showLagForm) {
  RegisterSelectionForms();
  ui::RegisterForm("ARIMA1", [showLagForm] { return std::make_unique<Arima1>(showLagForm); });
}

void RegisterBoxfitForms() { RegisterArimaSpecificationForms(ShowArima4); }

void ShowArimaPostfit(const BoxfitInputs& in) {
  ShowMainForm("ARIMAPOSTFIT", [in] { return std::make_unique<ArimaPostfit>(in); });
}

void WriteArimaSessionText(const BoxfitInputs& in) {
  // The user's choice on the menu decides: with the box unticked nothing is appended and nothing
  // is reported.
  if (!in.writeOutput) return;
  const OutputAppend a = AppendSessionText("\r\n" + in.sessionText);
  SayUnappendedText(a, "The session text", "Tavolin module BOXFIT", 16);
}

void StartBoxfit() {
  SelectionSettings& sel = Sel();
  // Equal limits force the choice of exactly one variable, which is why the forms can speak of
  // selected variable 1 as the series.
  sel.SelVarMinimum = sel.SelVarMaximum = 1;
  sel.SelVarTitle = "Select a time series";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected time series";
  // The next forms are found by name, so this must match the name under which
  // RegisterArimaSpecificationForms registers the first form.
  sel.SelObsNextForm = "ARIMA1";
}

void StartBoxfitSession() { StartRegressionSession(); }

}  // namespace tav
