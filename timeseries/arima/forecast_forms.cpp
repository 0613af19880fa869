/*
 * Shows the results of a fitted model as a chain of forms: a table of forecasts, a scatter
 * diagram, then a two-panel time plot, after which control returns to the what-next menu. A
 * differenced series goes through the scatter and the time plot a second time, for its level
 * forecasts. The plot of the fit uses the two-panel form alone. The forms share no live state:
 * each one keeps its own copy of the inputs, adds to the session text in it and hands that copy to
 * the next form. The numbers travel separately, through files in the data folder that the plots
 * read again. Before a form opens its successor it releases the write of the session text that it
 * holds for an early close.
 */
#include "timeseries/arima/forecast_forms.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/kept_on_leaving.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "platform/ui.h"
#include "regression/postfit/plot_panels.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "timeseries/arima/boxfit_forms.h"
#include "timeseries/arima/forecast_road.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// The series, residual and forecast files are all looked for beside the observation flags file, so
// the whole chain works in one folder.
fs::path Folder() { return DataFolderFile(kObservationFlagsFile).parent_path(); }

void Report(const std::string& text) { ShowMessage(text, 0, "Tavolin module BOXFIT"); }

// Which forecasts the scatter and time plot of the recursive chain show:
// those of the modelled series (FORCASTR.TMP), or for a differenced series
// the one-step or the recursive level forecasts (FORCAST2.TMP).
enum class Shown { Modelled, OneStepLevels, RecursiveLevels };

// The pictures of the forecast plots: the first free FOR number, noted in the session text.
void SaveForecastPicture(ui::Form& form, Control& title, Control& button, const Control& picture,
                         const std::string& prefix, BoxfitInputs& in) {
  // The note goes into the form's own inputs, taken by reference, so it reaches the next form with
  // the rest of the session text. The returned OutputAppend is left empty because the text is
  // carried on rather than appended here.
  SaveShownPicture(form, title, button, picture, prefix, 5, " Plot saved as ", [&in](const std::string& name) {
    in.sessionText += kCrLf + "Insert picture file " + name + kCrLf;
    return OutputAppend{};
  });
}

// Declared ahead because the table's Continue opens the scatter form, whose class comes later.
void ShowScatter(const char* name, bool oneStep, const BoxfitInputs& in, Shown shown);

// --- The tables: STEP1FORC1 and RECURSIVEFORC1 -----------------------------------

class ForecastTableForm : public ui::Form {
 public:
  // The constructor only builds the controls and sets the handlers; the forecasts are computed at
  // the first activation, once the form is on screen.
  ForecastTableForm(const char* name, bool oneStep, BoxfitInputs in)
      : Form(name), oneStep_(oneStep), in_(std::move(in)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 255);
    Label0->setCaption(oneStep ? " One-step ahead forecasting  " : " Recursive out-of-sample forecasting");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5040);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 3240, 5520, 1815, 255);
    Command2 = &ArimaButton(*this, "Command2", "Write forecasts to output", 120, 5760, 2655);
    Command1 = &ArimaButton(*this, "Command1", "Continue", 6480, 5760, 2655);
    Command1->setFontBold(true);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // This label is storage, not display: Load puts the count of known values in it as text and
      // Continue reads it back.
      Label1->setVisible(false);
      show();
    };
    // The title is styled again at each activation, but the forecasts are made only at the first,
    // so coming back to the form does not compute them again.
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      if (FirstActivation()) Load();
    };
    // The table goes into the session text exactly as displayed. The button is then disabled,
    // because a second click would add the same table again.
    Command2->onClick = [this] {
      in_.sessionText += kCrLf + Text1->text();
      Command2->setEnabled(false);
    };
    Command1->onClick = [this] { Continue(); };
    // The session text it carries, with the forecasts it wrote, as the menu's Done writes it.
    kept_.Hold([this] { WriteArimaSessionText(in_); });
  }

 private:
  // Works out the forecasts for the table. On a problem the user gets the message and lands back
  // at the menu, with the session text unchanged by this form.
  void Load() {
    setMousePointer(11);
    const ForecastChainTables t = oneStep_
                                      ? MakeOneStepForecasts(Folder(), in_.d, in_.seriesName)
                                      : MakeRecursiveForecastTables(Folder(), in_.d, in_.seriesName, in_.missingCode);
    setMousePointer(0);
    if (!t.problem.empty()) {
      Report("No forecasts can be shown: " + t.problem + ".");
      // The held write is let go before the text passes to the menu, which writes it when done;
      // still held, the same text could be written twice.
      kept_.Release();
      return ShowArimaPostfit(in_);
    }
    Text1->setText(t.text);
    Label1->setCaption(NumToText(t.known));
  }

  void Continue() {
    setMousePointer(11);
    const int known = static_cast<int>(ReadNumber(Label1->caption()).value);
    kept_.Release();
    // The plots need more than five known values: with 5 the chain ends here at the menu, with 6
    // the scatter diagram opens.
    if (known <= 5) return ShowArimaPostfit(in_);
    ShowScatter(oneStep_ ? "STEP1FORC2" : "RECURSIVEFORC2", oneStep_, in_, Shown::Modelled);
  }

  bool oneStep_;
  BoxfitInputs in_;
  Control *Label0, *Text1, *Label1, *Command2, *Command1;
  // Declared last so that it is destroyed first: the action it holds reads in_, which must still
  // exist at that moment. Keep it below in_ when adding members.
  KeptOnLeaving kept_{*this};
};

// --- The scatter diagrams: STEP1FORC2 and RECURSIVEFORC2 -----------------------------

enum class TimePlot { OneStep, Recursive, Fit };
// Declared ahead for the scatter form's Continue; the time plots in turn open scatter forms, so
// the two kinds of form refer to each other.
void ShowTimePlot(TimePlot kind, const BoxfitInputs& in, Shown shown);

// Serves both chains. The level forecasts of the one-step chain are also shown with oneStep_
// false, because they are read from the level file in the same layout as the recursive ones; only
// shown_ then tells the two apart.
class ForecastScatterForm : public ui::Form {
 public:
  ForecastScatterForm(const char* name, bool oneStep, BoxfitInputs in, Shown shown)
      : Form(name), oneStep_(oneStep), in_(std::move(in)), shown_(shown) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 375);
    Command1 = &ArimaButton(*this, "Command1", "Save picture", 120, 480, 2655);
    Command3 = &ArimaButton(*this, "Command3", "How to print pictures", 3360, 480, 2655);
    Command2 = &ArimaButton(*this, "Command2", "Continue", 6450, 480, 2655);
    for (Control* c : {Command1, Command2, Command3}) c->setFontBold(true);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 5175);
    Picture1->setBackColor(kWhite);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      // The picture and the buttons for saving and continuing stay hidden until Draw has checked
      // the data, so an empty picture cannot be saved.
      for (Control* c : {Picture1, Command1, Command2}) c->setVisible(false);
      Label0->setCaption(Title());
      show();
    };
    onActivate = [this] {
      if (FirstActivation()) Draw();
    };
    Command1->onClick = [this] { SaveForecastPicture(*this, *Label0, *Command1, *Picture1, "FOR", in_); };
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      // A scatter of one-step level forecasts has oneStep_ false and so leads to the recursive
      // kind of time plot, with shown_ keeping the right title and legend.
      ShowTimePlot(oneStep_ ? TimePlot::OneStep : TimePlot::Recursive, in_, shown_);
    };
    Command3->onClick = [] { ShowSideFormByName("APicPrn"); };
    // The action reads in_ when it runs, not now, so notes of pictures saved in the meantime are
    // included.
    kept_.Hold([this] { WriteArimaSessionText(in_); });
  }

 private:
  std::string Title() const {
    const int d = in_.d;
    if (oneStep_)
      return std::string(" Scatter diagram of one-step ahead forecasts and realizations ") +
             (d > 0 ? "(differenced time series)" : "");
    if (shown_ == Shown::OneStepLevels) return " Scatter diagram of one-step ahead level forecasts and realizations";
    if (shown_ == Shown::RecursiveLevels) return " Scatter diagram of recursive level forecasts and realizations";
    return d > 0 ? " Scatter diagram of recursive forecasts and realizations (differenced time series)"
                 : " Scatter diagram of recursive forecasts and realizations ";
  }

  // Reads the pairs, refuses those that cannot be scaled, and only then reveals the picture and
  // draws. A refusal ends the chain at the menu instead of going on to the time plot.
  void Draw() {
    StyleTitleLabel(*this, *Label0);
    ForecastPairs p;
    if (oneStep_) {
      p = ReadOneStepForecastPairs(Folder() / kOneStepForecastFile);
      const auto y = ReadVariableFile(Folder() / kYFile);
      // The one-step pairs take their name from the last column of the series file. If that file
      // cannot be read the name is empty and the diagram is still drawn.
      p.name = y && !y->names.empty() ? y->names.back() : std::string();
    } else {
      // Both kinds of level forecast come from the same file, so shown_ separates them in the
      // title but not in the reading. The file holds what the latest table run left in it.
      p = ReadForecastPairs(Folder() / (shown_ != Shown::Modelled ? kLevelForecastFile : kRecursiveForecastFile),
                            in_.missingCode);
    }
    std::string problem = p.problem;
    // This must come before the search for extremes, which would otherwise dereference the end of
    // an empty vector.
    if (problem.empty() && p.realization.empty()) problem = "no forecast has a known realization";
    if (problem.empty()) {
      const auto [lo, hi] = std::minmax_element(p.realization.begin(), p.realization.end());
      const auto [flo, fhi] = std::minmax_element(p.forecast.begin(), p.forecast.end());
      // Both axes need a common range above zero. Realizations 2 to 5 with forecasts 2 to 4 give 5
      // > 2 and are drawn; if all are 3, then 3 > 3 fails and the plot is refused. The negated
      // form also refuses when a NaN reaches the comparison.
      if (!(std::max(*hi, *fhi) > std::min(*lo, *flo))) problem = "every forecast and realization is the same number";
    }
    if (!problem.empty()) {
      setMousePointer(0);
      Report("The scatter diagram cannot be drawn: " + problem + ".");
      kept_.Release();
      return ShowArimaPostfit(in_);
    }
    // A hidden box keeps no drawing: it is shown first.
    for (Control* c : {Picture1, Command1, Command2}) c->setVisible(true);
    ScaledPicture pic(*Picture1, 1.0, 1.1);
    DrawForecastScatter(pic, p.name, p.realization, p.forecast);
    setMousePointer(0);
  }

  bool oneStep_;
  BoxfitInputs in_;
  Shown shown_;
  Control *Label0, *Command1, *Command3, *Command2, *Picture1;
  KeptOnLeaving kept_{*this};
};

// --- The two-panel time plots: STEP1FORC3, RECURSIVEFORC3 and FPLOTFIT -----------------

class TwoPanelForm : public ui::Form {
 public:
  // One class for three forms: kind chooses the button layout, the data source, the hint text and
  // the prefix of the saved pictures.
  TwoPanelForm(const char* name, TimePlot kind, BoxfitInputs in, Shown shown)
      : Form(name), kind_(kind), name_(name), in_(std::move(in)), shown_(shown) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 255);
    if (kind == TimePlot::Fit) {
      // The names the post-estimation menu's plot of the fit has.
      Save = &ArimaButton(*this, "Command1", "Save this picture", 120, 480, 2055);
      Print = &ArimaButton(*this, "Command3", "How to print pictures", 2280, 480, 2535);
      Next = &ArimaButton(*this, "Command2", "Continue", 4920, 480, 2055);
      Restore = &ArimaButton(*this, "Command4", "Restore picture", 7080, 480, 2055);
    } else {
      // In the forecast plots Command3 restores and Command4 explains printing, the reverse of the
      // fit plot. The handlers below are tied to the pointers, not to these names, so they serve
      // both layouts.
      Save = &ArimaButton(*this, "Command1", "Save this picture", 120, 480, 2055);
      Print = &ArimaButton(*this, "Command4", "How to print pictures", 2400, 480, 2415);
      Restore = &ArimaButton(*this, "Command3", "Restore picture", 4920, 480, 2055);
      Next = &ArimaButton(*this, "Command2", "Continue", 7080, 480, 2055);
    }
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 4695);
    Picture1->setBackColor(kWhite);
    // These two lists are never shown to the user. They keep the observation labels and the frame
    // margins of the finished drawing for the mouse handlers.
    ObsList = &add(Kind::ListBox, "ObsList", 3960, 720, 1575, 225, Picture1);
    MarginsList = &add(Kind::ListBox, "MarginsList", 6000, 720, 1335, 225, Picture1);
    Label1 = &add(Kind::Label, "Label1", 120, 5760, 9015, 495);
    Label1->setCaption(kind == TimePlot::Fit
                           ? "Move the mousepointer over the picture in order to see the observation. "
                             "Double click the picture to print the observation"
                           : "Move the mousepointer over the picture to see the observation. Double "
                             "click the picture to print the observation.");
    Label1->setWordWrap(true);
    Label1->setBackColor(kFormBackground);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ObsList->setVisible(false);
      MarginsList->setVisible(false);
      // There is nothing to restore until a double click has marked the picture; Mark enables the
      // button.
      Restore->setEnabled(false);
      Label1->setVisible(kind_ != TimePlot::Fit);  // the fit's hint comes with its drawing
      Label0->setCaption(Title());
      show();
    };
    onActivate = [this] {
      if (FirstActivation()) Draw();
    };
    // Moving off the picture onto the form puts the title back, since Readout uses the same label
    // for the observation under the pointer.
    onMouseMove = [this](int, int, double, double) { Label0->setCaption(title_); };
    Picture1->onMouseMove = [this](int, int, double x, double) { Readout(x); };
    Picture1->onDblClick = [this] { Mark(); };
    Save->onClick = [this] {
      SaveForecastPicture(*this, *Label0, *Save, *Picture1, kind_ == TimePlot::Fit ? "FIT" : "FOR", in_);
    };
    Print->onClick = [] { ShowSideFormByName("APicPrn"); };
    // Restoring opens the same form afresh and draws from the files again, which drops the printed
    // marks. The session text goes along, so notes of saved pictures are kept.
    Restore->onClick = [this] {
      kept_.Release();
      ShowTimePlot(kind_, in_, shown_);
    };
    Next->onClick = [this] { Continue(); };
    kept_.Hold([this] { WriteArimaSessionText(in_); });
  }

 private:
  std::string Title() const {
    const int d = in_.d;
    switch (kind_) {
      case TimePlot::Fit:
        return " Plot of the model fit and the residuals";
      case TimePlot::OneStep:
        return std::string(" Plot of one-step ahead forecasts, realizations, and forecast errors ") +
               (d > 0 ? "(differenced time series)" : "");
      case TimePlot::Recursive:
        if (shown_ == Shown::OneStepLevels)
          return " Plot of one-step ahead level forecasts, realizations, and forecast errors";
        if (shown_ == Shown::RecursiveLevels)
          return " Plot of recursive level forecasts, realizations, and forecast errors";
        return std::string(" Plot of recursive forecasts, realizations, and forecast errors") +
               (d > 0 ? " (differenced time series)" : "");
    }
    return {};
  }

  // The fit over the estimation sample: the series, the fit y - u and the residuals u.
  std::string FitPlot(TwoPanelPlot& plot) {
    // The flags file sets the number of rows, n, and the series and residual files are read
    // against it, so row t means the same observation in all three. A problem comes back as text;
    // an empty string means the plot can be drawn.
    const auto obs = ReadObservationFlagsFile(Folder() / kObservationFlagsFile);
    if (!obs) return "TAVOLIN.DAT/" + std::string(kObservationFlagsFile) + " is missing or damaged";
    const int n = static_cast<int>(obs->flags.size());
    const auto y = ReadVariableFile(Folder() / kYFile, n);
    const auto u = ReadVariableFile(Folder() / kResidualFile, n);
    const auto unfit = [](const char* file) {
      return "TAVOLIN.DAT/" + std::string(file) + " is missing, damaged or does not fit " + kObservationFlagsFile;
    };
    if (!y || y->values.cols() < 1) return unfit(kYFile);
    if (!u || u->values.cols() < 1) return unfit(kResidualFile);
    plot.yName = std::string(TrimBlanks(y->names.back()));
    plot.firstLegend = "Solid line: " + plot.yName;
    plot.secondLegend = "Dotted line: Model";
    plot.bottomCaption = std::string(TrimBlanks(u->names.back()));
    for (int t = 0; t < n; ++t) {
      // A skipped row is left out of the labels and both panels alike, so the three vectors stay
      // equally long: 5 rows with 2 skipped give 3 points in each.
      if (obs->flags[static_cast<size_t>(t)].c != 1) continue;
      plot.labels.push_back(obs->labels[static_cast<size_t>(t)]);
      // The last column is the one plotted, matching the name taken from the back of the names.
      // Only the series and the residuals are handed over; the fit follows from them as their
      // difference.
      plot.top.push_back(static_cast<float>(y->values(t, y->values.cols() - 1)));
      plot.bottom.push_back(static_cast<float>(u->values(t, u->values.cols() - 1)));
    }
    return PlotProblem(plot);
  }

  // Fills the plot from the same files as the scatter diagram, and returns the problem as text,
  // empty when there is none.
  std::string ForecastPlot(ForecastTimePlot& plot) {
    ForecastPairs p;
    if (kind_ == TimePlot::OneStep) {
      p = ReadOneStepForecastPairs(Folder() / kOneStepForecastFile);
      const auto y = ReadVariableFile(Folder() / kYFile);
      p.name = y && !y->names.empty() ? y->names.back() : std::string();
      plot.secondLegend = "Dotted line: Forecast";
    } else {
      p = ReadForecastPairs(Folder() / (shown_ != Shown::Modelled ? kLevelForecastFile : kRecursiveForecastFile),
                            in_.missingCode);
      plot.secondLegend = shown_ == Shown::OneStepLevels ? "Dotted line: One-step ahead out-of-sample level forecast"
                                                         : "Dotted line: Recursive out-of-sample forecast";
      // Set for the recursive and level forecasts alike; only the one-step plot leaves the flag at
      // its default.
      plot.withoutStandardErrors = true;
    }
    if (!p.problem.empty()) return p.problem;
    plot.route = "BOXFIT";
    plot.yName = std::string(TrimBlanks(p.name));
    plot.labels = p.labels;
    plot.realizations = p.realization;
    plot.standardErrors = p.standardError;
    // The error is realization minus forecast: 105 against a forecast of 100 gives +5, so a
    // positive error means the forecast was too low. The loop relies on both vectors having the
    // same length.
    for (size_t i = 0; i < p.realization.size(); ++i) plot.errors.push_back(p.realization[i] - p.forecast[i]);
    return ForecastPlotProblem(plot);
  }

  void Draw() {
    StyleTitleLabel(*this, *Label0);
    Label0->setCaption(Title());
    // Readout and Mark build their picture with these same two factors. They must be changed
    // together, or the stored margins and the pointer position would be in different units.
    ScaledPicture pic(*Picture1, 1.0, 2.2);
    std::string problem;
    std::vector<std::string> labels;
    PlotMargins margins;
    if (kind_ == TimePlot::Fit) {
      TwoPanelPlot plot;
      problem = FitPlot(plot);
      if (problem.empty()) {
        labels = plot.labels;
        margins = DrawTwoPanelPlot(pic, plot);
      }
    } else {
      ForecastTimePlot plot;
      problem = ForecastPlot(plot);
      if (problem.empty()) {
        labels = plot.labels;
        margins = DrawForecastTimePlot(pic, plot);
      }
    }
    if (!problem.empty()) {
      setMousePointer(0);
      Report("The plot cannot be drawn: " + problem + ".");
      kept_.Release();
      return ShowArimaPostfit(in_);
    }
    // Filled only after a successful drawing. Empty lists are how Readout and Mark know that there
    // is no picture to read from.
    ObsList->clear();
    for (const std::string& l : labels) ObsList->addItem(l);
    MarginsList->clear();
    // The order is a contract with the handlers, which fetch left, right and bottom by the indexes
    // 0, 1 and 2.
    for (double v : {margins.xLeft, margins.xRight, margins.bottom}) MarginsList->addItem(NumToText(v));
    // Kept so that the title can return after Readout has overwritten the label.
    title_ = Label0->caption();
    Label1->setVisible(true);
    Picture1->setVisible(true);
    setMousePointer(0);
  }

  // Turns the pointer position into picture units and names the observation there. The position is
  // also stored, because the double click handler receives no coordinates and Mark depends on the
  // last move.
  void Readout(double xTwips) {
    if (MarginsList->listCount() < 3 || ObsList->listCount() == 0) return;
    ScaledPicture pic(*Picture1, 1.0, 2.2);
    currentX_ = pic.UnitsX(xTwips);
    const int i = ObservationUnderPointer(currentX_, ReadNumber(MarginsList->list(0)).value,
                                          ReadNumber(MarginsList->list(1)).value, ObsList->listCount());
    Label0->setCaption(" Mousepointer = observation " + ObsList->list(i));
  }

  void Mark() {
    Restore->setEnabled(true);
    if (MarginsList->listCount() < 3 || ObsList->listCount() == 0) return;
    ScaledPicture pic(*Picture1, 1.0, 2.2);
    const double left = ReadNumber(MarginsList->list(0)).value, right = ReadNumber(MarginsList->list(1)).value,
                 bottom = ReadNumber(MarginsList->list(2)).value;
    const std::string label = ObsList->list(ObservationUnderPointer(currentX_, left, right, ObsList->listCount()));
    // Only positions strictly inside the frame are marked: with margins 0.1 and 0.9, a pointer at
    // 0.1 prints nothing and one at 0.11 prints its label.
    if (!(currentX_ > left && currentX_ < right)) return;
    MarkUnderFrame(pic, currentX_, bottom, label);
  }

  // Decides whether a second round follows. With d = 1 the one-step plot leads to its level
  // forecasts and the recursive plot of the modelled series to the recursive levels; with d = 0
  // both go to the menu. A plot of levels no longer has shown_ at Modelled, so it ends the chain
  // and the rounds cannot repeat.
  void Continue() {
    setMousePointer(11);
    kept_.Release();
    const int d = in_.d;
    if (kind_ == TimePlot::OneStep && d > 0) return ShowScatter("RECURSIVEFORC2", false, in_, Shown::OneStepLevels);
    if (kind_ == TimePlot::Recursive && shown_ == Shown::Modelled && d > 0)
      return ShowScatter("RECURSIVEFORC2", false, in_, Shown::RecursiveLevels);
    ShowArimaPostfit(in_);
  }

  TimePlot kind_;
  std::string name_, title_;
  BoxfitInputs in_;
  Shown shown_;
  // The last pointer position over the picture, in picture units rather than twips.
  double currentX_ = 0.0;
  Control *Label0, *Save, *Print, *Restore, *Next, *Picture1, *ObsList, *MarginsList, *Label1;
  // Last for the same reason as in the table form: it must go before the inputs that its held
  // action reads.
  KeptOnLeaving kept_{*this};
};

// The inputs are captured by value, since the caller's reference points into a form that is being
// left. The name is captured as a bare pointer, so it has to be a string literal or live as long
// as one.
void ShowScatter(const char* name, bool oneStep, const BoxfitInputs& in, Shown shown) {
  ShowMainForm(name,
               [name, oneStep, in, shown] { return std::make_unique<ForecastScatterForm>(name, oneStep, in, shown); });
}

void ShowTimePlot(TimePlot kind, const BoxfitInputs& in, Shown shown) {
  const char* name = kind == TimePlot::Fit ? "FPLOTFIT" : kind == TimePlot::OneStep ? "STEP1FORC3" : "RECURSIVEFORC3";
  ShowMainForm(name, [name, kind, in, shown] { return std::make_unique<TwoPanelForm>(name, kind, in, shown); });
}

}  // namespace

// The flag true selects the one-step calculation and its chain of plots; the recursive entry below
// passes false to the same form class.
void OpenOneStepForecasts(const BoxfitInputs& in) {
  ShowMainForm("STEP1FORC1", [in] { return std::make_unique<ForecastTableForm>("STEP1FORC1", true, in); });
}

void OpenRecursiveForecasts(const BoxfitInputs& in) {
  ShowMainForm("RECURSIVEFORC1", [in] { return std::make_unique<ForecastTableForm>("RECURSIVEFORC1", false, in); });
}

// The fit has no table or scatter before it and returns straight to the menu. Its plot ignores the
// last argument, which is passed only to complete the call.
void OpenFitPlot(const BoxfitInputs& in) { ShowTimePlot(TimePlot::Fit, in, Shown::Modelled); }

}  // namespace tav
