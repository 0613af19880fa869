/*
 * Shows two plot windows reached from the menu that follows an ARMA estimation, and hands the
 * menu's inputs back to it afterwards. The coefficient window reads the forecast coefficients from
 * the data folder on its first activation, lists them and draws them through the shared plot
 * state. The density window is made elsewhere and is given its behaviour through callbacks. In
 * both, a saved picture adds a line to the session text in the window's own copy of the inputs, so
 * that copy, not the caller's, must travel on to the menu.
 */
#include "timeseries/arima/arima_plot_forms.h"

#include <memory>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/kept_on_leaving.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "platform/ui.h"
#include "regression/postfit/error_density_form.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/timeseries/forecast_coefficient_text.h"
#include "timeseries/arima/arima_road.h"
#include "timeseries/arima/boxfit_forms.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

using ui::Control;
using ui::Kind;

// A saved picture goes into the session text of the run, not the output file.
OutputAppend NoteInSession(BoxfitInputs& in, const std::string& name) {
  // No file is touched here, hence the default-constructed result; the line waits in memory until
  // the session text is written.
  in.sessionText += kCrLf + "Insert picture file " + name + kCrLf;
  return {};
}

// --- ForCoefficients: the one-step-ahead forecast coefficients -------------------

class ForCoefficients : public ui::Form {
 public:
  explicit ForCoefficients(BoxfitInputs in) : Form("ForCoefficients"), in_(std::move(in)) {
    move(0, 0, 9480, 6615);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Plot of the one-step ahead forecast coefficients a(j)");
    Command1 = &ArimaButton(*this, "Command1", "Save this picture", 120, 480, 2055);
    Command3 = &ArimaButton(*this, "Command3", "How to print pictures", 2400, 480, 2295);
    Command2 = &ArimaButton(*this, "Command2", "Continue", 4800, 480, 2055);
    Command4 = &ArimaButton(*this, "Command4", "Restore picture", 7050, 480, 2055);
    // Stays off until a double click has marked the picture, since there is nothing to restore
    // before that.
    Command4->setEnabled(false);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 3615);
    Picture1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 4680, 9240, 255);
    Label1->setCaption(
        "Move the mousepointer over the picture to see the index j of a(j). Double click the picture to print j.");
    Label1->setVisible(false);
    Label2 = &add(Kind::Label, "Label2", 120, 5040, 5775, 1335);
    Label2->setCaption(
        "The best linear one-step ahead forecast of y(t+1) takes the form: a(0)y(t) + a(1)y(t-1) + a(2)y(t-2) "
        "+............ plus a constant. The picture plots the coefficients a(j). They are also listed at the right.");
    Label2->setWordWrap(true);
    Label2->setBorderStyle(1);
    Label2->setBackColor(kWhite);
    Label2->setForeColor(kTextRed);
    List1 = &add(Kind::ListBox, "List1", 6000, 5040, 3120, 1335);
    List1->setBackColor(kWhite);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
    };
    // A form can be activated repeatedly. The test lets Draw run once; a second run would add the
    // coefficients to the list again.
    onActivate = [this] {
      if (FirstActivation()) Draw();
    };
    Command1->onClick = [this] {
      SaveShownPicture(*this, *Label0, *Command1, *Picture1, "INR", 5, " Plot saved as ",
                       [this](const std::string& name) { return NoteInSession(in_, name); });
    };
    Command3->onClick = [] { ShowSideFormByName("APicPrn"); };
    Command2->onClick = [this] {
      // From here on the menu carries the session text, so the hold that would write it on leaving
      // is released first; otherwise the same text could be written twice.
      FinishPlot(*Command2, [this] {
        kept_.Release();
        ShowArimaPostfit(in_);
      });
    };
    Command4->onClick = [this] { RestoreShownPicture(*this, *Command4, *Picture1); };
    Picture1->onMouseMove = [this](int, int, double x, double y) {
      ShowPointerObservation(x, y, *Label0, *Picture1);
      // The pointer's place is passed as a fraction of the plot's width: with LeftX 10, RightX 110
      // and x 60 it is 0.5. The range test below guards the list against an offset outside it, as
      // when it is still empty.
      const int j =
          ObservationOffset((x - PlotSubs().Geometry.LeftX) / (PlotSubs().Geometry.RightX - PlotSubs().Geometry.LeftX),
                            List1->listCount() - 1);
      if (j >= 0 && j < List1->listCount()) List1->setListIndex(j);
    };
    Picture1->onDblClick = [this] {
      MarkObservation(*Picture1);
      Command4->setEnabled(true);
    };
    // The session text it carries, with the pictures it saved, as the menu's Done writes it.
    kept_.Hold([this] { WriteArimaSessionText(in_); });
  }

 private:
  void Draw() {
    StyleTitleLabel(*this, *Label0);
    const auto read = ReadForecastCoefficientFile(DataFolderPath() / kForecastCoefficientFile);
    // An unreadable file becomes an empty vector, so it shares the exit for too few coefficients;
    // read itself then decides which message is shown.
    const std::vector<double> a = read.value_or({});
    const int J = ShownForecastCoefficientCount(a);
    if (J < 2) {
      const std::string file = "TAVOLIN.DAT/" + std::string(kForecastCoefficientFile);
      ShowMessage(read ? file + " holds too few forecast coefficients to plot."
                       : file + " cannot be read: " + read.failure().cause + ".",
                  48, "Tavolin module BOXFIT");
      kept_.Release();
      ShowArimaPostfit(in_);
      return;
    }
    std::string name = "y";
    // The name serves the plot title only, so an unreadable series file is no error: the title
    // then says "y".
    if (const auto y = ReadVariableFile(DataFolderPath() / kYFile); y && !y->names.empty()) name = y->names.back();
    for (const std::string& l : ForecastCoefficientLines(a, J)) List1->addItem(l);
    List1->setListIndex(0);
    // The index j of a(j) stands where the plot module writes observation labels.
    PlotSubsState& p = PlotSubs();
    p.SeparateBoxesFlag = 1;
    p.StandardizeFlag = 0;
    // Plot positions run from 1 to J while j starts at 0: position 1 is labelled "0" and position
    // 5 "4".
    p.Label = [](int t) { return std::to_string(t - 1); };
    SeriesPlotData data;
    data.names = {"One-step ahead forecast coefficients of " + name};
    data.values = {std::vector<double>(a.begin(), a.begin() + J)};
    data.t1 = 1;
    data.t2 = J;
    const PlotMessage m = DrawSeriesPlot(*Picture1, data);
    // A failed plot, unlike a failed read, leaves the window open with its list filled; the
    // pointer hint stays hidden.
    if (!m.empty()) {
      ShowMessage(m, 48, "Tavolin module BOXFIT");
      return;
    }
    Label1->setVisible(true);
  }

  BoxfitInputs in_;
  Control *Label0, *Command1, *Command3, *Command2, *Command4, *Picture1, *Label1, *Label2, *List1;
  // Declared after in_ and therefore destroyed before it, so the inputs its callback writes still
  // exist as long as it does.
  KeptOnLeaving kept_{*this};
};

}  // namespace

// The factory captures the inputs by value, so it does not depend on how long the caller's object
// lives.
void ShowForecastCoefficients(const BoxfitInputs& in) {
  ShowMainForm(kForecastCoefficientsForm, [in] { return std::make_unique<ForCoefficients>(in); });
}

void ShowArimaErrorDensity(const BoxfitInputs& in) {
  // The callbacks share one copy through the pointer. A line added by notePicture is therefore
  // seen by showMenu and keepOnLeaving; separate copies would lose it.
  const auto back = std::make_shared<BoxfitInputs>(in);
  ErrorDensityFormOptions density;
  density.programName = "BOXFIT";
  density.showMenu = [back] { ShowArimaPostfit(*back); };
  density.notePicture = [back](const std::string& name) { return NoteInSession(*back, name); };
  density.keepOnLeaving = [back] { WriteArimaSessionText(*back); };
  ShowMainForm(kErrorDensityForm, [density] { return MakeErrorDensityForm(density); });
}

}  // namespace tav
