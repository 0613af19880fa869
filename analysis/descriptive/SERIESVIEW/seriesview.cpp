/*
 * Plots one to three chosen series over a chosen range of observations. StartSeriesview clears the
 * plot options and hands SetSettings to the viewing session; SetSettings connects the shared
 * selection forms and plot window to this code through callbacks. After the selection, a single
 * series goes straight to the plot, while two or three pass through PlotOptions first. The choices
 * travel in the shared PlotSubs() state, so they have to be stored before Plot1 is shown. The plot
 * window then draws through the DrawPlot hook.
 */
#include "analysis/descriptive/SERIESVIEW/seriesview.h"

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/descriptive/viewing_session.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_label.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "platform/app.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Series k takes entry k - 1; three entries suffice because SetSettings allows at most three
// series.
constexpr ui::Color kSeriesColours[3] = {ui::Rgb(0, 0, 128), ui::Rgb(128, 0, 0), ui::Rgb(0, 128, 0)};

// The series of the chosen range, or a message when a value is a missing-value code.
std::string DrawChosenSeries(ui::Control& label, ui::Control& picture) {
  const SelectionSettings& sel = Sel();
  const SeriesPlotData data = SelectedSeries(sel.FirstChosenObs, sel.LastChosenObs);
  const double code = S().MissingValueCode;
  // Goes through one series after the other and stops at the first value equal to the
  // missing-value code. A code of zero turns the check off, so zeros in the data are plotted as
  // they are. Position j counts from the start of the range: with data.t1 = 5, j = 2 is reported
  // as observation 7.
  for (size_t i = 0; i < data.values.size(); ++i)
    for (size_t j = 0; j < data.values[i].size(); ++j)
      if (code != 0 && data.values[i][j] == code)
        return "The value of " + std::string(TrimBlanks(data.names[i])) + " at observation " +
               std::string(TrimBlanks(ObservationLabel(data.t1 + static_cast<int>(j)))) +
               " is missing: choose observations without missing values to plot.";
  (void)label;
  // The drawing routine's own message is passed on; an empty string tells the DrawPlot hook that
  // there is nothing to report.
  return DrawSeriesPlot(picture, data);
}

// Has to run after PlotSubs() is reset, because it sets FixedDecimalValueLabels there.
void SetSettings() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 3;
  sel.SelVarTitle = "Select time series to be plotted";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected time series to be plotted";
  sel.SelObsNextForm = "";
  // The number of series decides the next form. A single series skips PlotOptions, so its three
  // options are cleared here; otherwise choices made for an earlier plot of two or three series
  // would still stand in PlotSubs().
  sel.ContinueAfterSelection = [] {
    if (SelectedVariableCount() == 1) {
      PlotSubs().StandardizeFlag = 0;
      PlotSubs().SeparateBoxesFlag = 0;
      PlotSubs().LineDisplayOption = 0;
      ShowMainForm("Plot1");
    } else {
      ShowMainForm("PlotOptions");
    }
  };
  PlotWindowState& w = PlotWindow();
  w.PlotCaption = "Time series plot";
  w.PictureKind = 1;
  PlotSubs().FixedDecimalValueLabels = true;
  w.Hooks.DrawPlot = [](ui::Control& label, ui::Control& picture) {
    const std::string message = DrawChosenSeries(label, picture);
    if (!message.empty()) {
      label.setCaption(" " + message);
      ShowMessage(message, 16, "Time series plot");
    }
  };
  w.Hooks.PlotDoubleClick = [](ui::Control& picture) { MarkObservation(picture); };
  w.Hooks.PlotMouseMove = [](double x, double y, ui::Control& label, ui::Control& picture) {
    ShowPointerObservation(x, y, label, picture);
  };
  w.Hooks.Done = [] { RestartVariableSelection(); };
}

// Asks how two or three series are to be drawn. The check boxes update PlotSubs() at every click,
// while the line option is stored only when the plots are requested.
class PlotOptions : public ui::Form {
 public:
  PlotOptions() : Form("PlotOptions") {
    move(0, 0, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 255);
    Label0->setCaption(" Display options");
    Label1 = &add(Kind::Label, "Label1", 120, 600, 9000, 1695);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(ui::Rgb(192, 0, 0));
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 2400, 1815, 375);
    Check1->setCaption("Standardize");
    Check2 = &add(Kind::CheckBox, "Check2", 2280, 2400, 2775, 375);
    Check2->setCaption("All plots in separate boxes");
    Command2 = &add(Kind::CommandButton, "Command2", 5400, 2400, 1695, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7400, 2400, 1695, 375);
    Command1->setCaption("Make plots");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 2880, 9000, 2175);
    Frame1->setCaption("Line display options");
    Picture1 = &add(Kind::PictureBox, "Picture1", 240, 360, 2175, 1215, Frame1);
    Picture1->setBackColor(kWhite);
    Picture2 = &add(Kind::PictureBox, "Picture2", 2880, 360, 2295, 1215, Frame1);
    Picture2->setBackColor(kWhite);
    Option1 = &add(Kind::OptionButton, "Option1", 240, 1680, 1215, 255, Frame1);
    Option1->setCaption("Option1");
    Option2 = &add(Kind::OptionButton, "Option2", 2880, 1680, 1215, 255, Frame1);
    Option2->setCaption("Option2");
    Option2->setValue(1);
    Label2 = &add(Kind::Label, "Label2", 5400, 360, 3375, 1575, Frame1);
    Label2->setCaption(
        "These options only apply if you display all plots in one box. Option 1 is useful if you want to print the "
        "plots without color.");
    Label2->setWordWrap(true);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label1->setCaption(
          "When plotting more than one time series, it is advisable to standardize the time series so that they get "
          "the same minimum and maximum values, as otherwise some plots may look like straight horizontal lines "
          "sticked to the bottom or the top of the picture. Only if the series have similar scales one may plot them "
          "the way they are.\r\n\r\nAlso, you have the option of displaying all plots in one picture box, or in "
          "different picture boxes.");
      // Copies the starting state of the boxes into the flags, so that the flags are right even if
      // the user clicks neither box.
      PlotSubs().SeparateBoxesFlag = Check2->value() == 1 ? 1 : 0;
      Frame1->setVisible(Check2->value() != 1);
      PlotSubs().StandardizeFlag = Check1->value() == 1 ? 1 : 0;
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      DrawLineOptionSamples(SelectedVariableCount());
      show();
    };
    Check1->onClick = [this] { PlotSubs().StandardizeFlag = Check1->value() == 1 ? 1 : 0; };
    Check2->onClick = [this] {
      PlotSubs().SeparateBoxesFlag = Check2->value() == 1 ? 1 : 0;
      Frame1->setVisible(Check2->value() != 1);
    };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      // The frame is hidden while separate boxes are chosen, so its visibility decides here:
      // hidden gives 0, visible gives 1 with Option1 and 2 otherwise.
      PlotSubs().LineDisplayOption = !Frame1->visible() ? 0 : (Option1->value() == 1 ? 1 : 2);
      ShowMainForm("Plot1");
    };
    // Back to the choice of observations for the same series.
    Command2->onClick = [this] {
      Command2->setEnabled(false);
      ShowMainForm("SELOBS");
    };
  }

 private:
  // Draws one sample line per series at height k / (n + 1), which spaces them evenly: two series
  // lie at 1/3 and 2/3, three at 0.25, 0.5 and 0.75.
  void DrawLineOptionSamples(int n) {
    for (Control* p : {Picture1, Picture2}) {
      ScaledPicture pic(*p, 1.0, 1.0);
      pic.clear();
      for (int k = 1; k <= n && k <= 3; ++k) {
        const double y = static_cast<double>(k) / (n + 1);
        pic.line(0, y, 1, y, kSeriesColours[k - 1]);
        // Picture2 keeps plain coloured lines; the markers that tell the series apart without
        // colour go into Picture1 alone.
        if (p != Picture1) continue;
        // Half sizes as fractions of the picture: w = 0.025, h = 0.06 and r = 0.0275. Heights
        // carry the factor 2.4 because the picture is wider than it is tall.
        const double w = 0.025, h = 2.4 * w, r = 1.1 * w;
        for (double x : {0.25, 0.5, 0.75}) {
          if (k == 2) pic.fillRectangle(x - w, y - h, x + w, y + h, kSeriesColours[1]);
          if (k == 3) {
            // The disc is a polygon with 16 corners, 22.5 degrees apart. It is filled on the
            // control itself and not through pic, so the fractions are first multiplied by the
            // control's width and height.
            std::vector<std::pair<double, double>> disc;
            for (int i = 0; i < 16; ++i) {
              const double a = 2 * 3.14159265358979323846 * i / 16;
              disc.emplace_back(p->width() * (x + r * std::cos(a)), p->height() * (y + 2.4 * r * std::sin(a)));
            }
            p->fillPolygon(disc, kSeriesColours[2]);
          }
        }
      }
      p->setVisible(true);
    }
  }

  Control *Label0, *Label1, *Check1, *Check2, *Command2, *Command1, *Frame1, *Picture1, *Picture2, *Option1, *Option2,
      *Label2;
};

}  // namespace

// The reset comes first: done after SetSettings it would wipe out FixedDecimalValueLabels again.
void StartSeriesview() {
  PlotSubs() = PlotSubsState{};
  StartViewingProgram([] {
    // Its own clean picture only: the other programs' files in the data folder stay.
    DeleteCleanPicture();
    SetSettings();
  });
}

// The name given here has to match the one that ContinueAfterSelection shows.
void RegisterSeriesviewForms() {
  RegisterSelectionForms();
  RegisterPlotWindow();
  ui::RegisterForm("PlotOptions", [] { return std::make_unique<PlotOptions>(); });
}

}  // namespace tav
