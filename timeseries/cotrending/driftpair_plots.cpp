// The co-trending program's four plots: the components of F(x) and of F'(x)
// in stacked panels, and one relation or one series' nonlinear trend against
// its common-trend part as two curves in one frame. Every relation and every
// series can be shown in turn.
#include <cmath>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "forms/kept_on_leaving.h"
#include "forms/plot_window.h"
#include "platform/ui.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/cotrending/cotrending_text.h"
#include "timeseries/cotrending/driftpair_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Fraction of the picture's width. The frames' left edges and PointX both use it, so the first
// point of a curve falls exactly on the frame's left side.
constexpr double kPlotLeftMargin = 0.01;

// The horizontal place of point j of npts across the frame; one point sits
// at the left edge.
double PointX(int j, int npts, double rm) {
  // With rm 0.09 the span is 0.9: of four points, the first lies at 0.01 and the last at 0.91,
  // which is 1 - rm, the frame's right edge. The test for fewer than two points also keeps npts -
  // 1 from being a zero divisor.
  const double span = 1 - kPlotLeftMargin - rm;
  return npts < 2 ? kPlotLeftMargin : kPlotLeftMargin + span * j / (npts - 1);
}

// One panel a series, stacked from the top; values are scaled to [-1, 1]
// per series, the larger values higher.
void DrawComponentPanels(ScaledPicture& pic, const std::vector<std::string>& labels, const Eigen::MatrixXd& values,
                         const std::string& leftLabel, const std::string& rightLabel) {
  const auto k = static_cast<int>(values.cols());
  const auto npts = static_cast<int>(values.rows());
  const std::string upper = PlotAxisNumber(1), lower = PlotAxisNumber(-1);
  // The right margin must hold the axis numbers printed beside each panel, so it takes the wider
  // of the two.
  const double rm = std::max({pic.textWidth(upper), pic.textWidth(lower), 0.01});
  double tallest = std::max(pic.textHeight(leftLabel), pic.textHeight(rightLabel));
  for (const std::string& l : labels) tallest = std::max(tallest, pic.textHeight(l));
  const double h = 1.05 * tallest;
  // The height is shared by k panels, a label strip above each and one strip at the bottom for the
  // axis ends. With k = 2 and h = 0.1, P is 0.35: the panels run from 0.1 to 0.45 and from 0.55 to
  // 0.9, and the end labels start at 0.9.
  const double P = (1 - (k + 1) * h) / k;
  // When the label strips alone use up the height, nothing is drawn and the picture stays as Draw
  // cleared it.
  if (P <= 0) return;
  double y = 0;
  for (int i = 0; i < k; ++i) {
    pic.print(kPlotLeftMargin, y, labels[static_cast<size_t>(i)], kBlack);
    const double T = y + h, B = T + P;
    pic.rectangle(kPlotLeftMargin, T, 1 - rm, B, kBlack);
    // Vertical positions grow downward, hence the 1 - ...: a value of 1 lies at 5% of the panel's
    // height, 0 in the middle and -1 at 95%, so the curve never touches the border.
    auto at = [&](int j) { return T + P * (0.05 + 0.9 * (1 - (values(j, i) + 1) / 2)); };
    for (int j = 1; j < npts; ++j) pic.line(PointX(j - 1, npts, rm), at(j - 1), PointX(j, npts, rm), at(j), kBlack);
    pic.print(1 - rm, T, upper, kBlack);
    pic.print(1 - rm, B - pic.textHeight(lower), lower, kBlack);
    y = B;
  }
  y = 1 - h;
  pic.print(kPlotLeftMargin, y, leftLabel, kBlack);
  pic.print(1 - rm - pic.textWidth(rightLabel), y, rightLabel, kBlack);
}

// Curve 1 solid black, curve 2 dark red with up to 30 heavy dots, under a
// legend of two lines; one range for both. Constant curves lie in the middle.
void DrawTwoCurvePlot(ScaledPicture& pic, const std::string& label1, const std::string& label2,
                      const Eigen::MatrixXd& curves, const std::string& leftLabel, const std::string& rightLabel) {
  const auto npts = static_cast<int>(curves.rows());
  // Both columns share these limits, so the curves can be compared by height. The matrix needs at
  // least one row, as the minimum of an empty one is undefined.
  const double lo = curves.minCoeff(), hi = curves.maxCoeff();
  const std::string upper = PlotAxisNumber(hi), lower = PlotAxisNumber(lo);
  const double rm = std::max(pic.textWidth(upper.size() >= lower.size() ? upper : lower), 0.01);
  const std::string line1 = "Solid line: " + Trimmed(label1), line2 = "Dotted line: " + Trimmed(label2);
  pic.print(kPlotLeftMargin, 0, line1, kBlack);
  pic.print(kPlotLeftMargin, pic.textHeight(line1), line2, kDarkRed);
  const double F = pic.textHeight(line1) + pic.textHeight(line2), D = 1 - F;
  pic.rectangle(kPlotLeftMargin, F, 1 - rm, 1, kBlack);
  // With lo = 2 and hi = 6, a value of 3 lies at 0.05 + 0.9 * 0.75 = 0.725 of the frame's height.
  // Equal limits take the fixed 0.5 and so avoid a division by zero.
  auto at = [&](double v) { return F + D * (0.05 + 0.9 * (hi > lo ? 1 - (v - lo) / (hi - lo) : 0.5)); };
  for (int t = 1; t < npts; ++t)
    pic.line(PointX(t - 1, npts, rm), at(curves(t - 1, 0)), PointX(t, npts, rm), at(curves(t, 0)), kBlack);
  double c = 0;
  for (int t = 1; t < npts; ++t) {
    pic.line(PointX(t - 1, npts, rm), at(curves(t - 1, 1)), PointX(t, npts, rm), at(curves(t, 1)), kDarkRed);
    if (npts <= 2) continue;  // no inner point to mark
    // g rises from 0 at the first point to 30 at the last inner one, and a dot is set where it
    // passes the last value kept in c. With 122 points it grows by 0.25 a step, so the first dot
    // is on point 3; with 5 points each of the three inner ones is marked. The two end points get
    // no dot.
    const double g = std::nearbyint((t - 1) * 30.0 / (npts - 2));
    if (g > c) {
      pic.dot(PointX(t - 1, npts, rm), at(curves(t - 1, 1)), kDarkRed, 3);
      c = g;
    }
  }
  pic.print(1 - rm, F, upper, kBlack);
  pic.print(1 - rm, 1 - pic.textHeight(lower), lower, kBlack);
  pic.print(kPlotLeftMargin, 1, leftLabel, kBlack);
  pic.print(1 - rm - pic.textWidth(rightLabel), 1, rightLabel, kBlack);
}

// One class serves all four plots, with kind_ choosing the captions, the drawing and the next
// form. It works on its own copy of the pass: saving a picture adds to the results text in it, and
// Next hands a copy on.
class DriftpairPlot : public ui::Form {
 public:
  DriftpairPlot(DriftpairPass pass, int kind)
      : Form("VDRIFTPAIRPlot" + std::to_string(kind)), pass_(std::move(pass)), kind_(kind) {
    move(0, 0, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 500, 2775, 375);
    Command1->setCaption("Save this picture");
    const bool panels = kind_ <= 2;
    Help = &add(Kind::CommandButton, panels ? "Command6" : "Command3", panels ? 3120 : 3000, 500, panels ? 3015 : 3135,
                375);
    Help->setCaption("How to print pictures");
    Command2 = &add(Kind::CommandButton, "Command2", 6360, 500, 2775, 375);
    Command2->setCaption(kind_ == 1 ? "Continue" : kind_ == 2 ? "Done" : "Next plot");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 5000);
    Picture1->setBackColor(kWhite);
    onLoad = [this] { ApplyStandardFontToForm(*this); };
    // The picture is drawn on the first activation only, so coming back from another window does
    // not draw it again.
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      Draw();
      setMousePointer(0);
    };
    Command1->onClick = [this] {
      SaveShownPicture(*this, *Label0, *Command1, *Picture1, "CT" + std::to_string(kind_), 5, " Plot saved as ",
                       [this](const std::string& name) {
                         // The reference to the picture joins the results carried by the pass, so
                         // it is written with them later; the append returned here is left empty.
                         pass_.resultsText += "Insert picture file " + name + kCrLf;
                         return OutputAppend{};
                       });
    };
    Help->onClick = [] { ShowSideForm("APicPrn"); };
    Command2->onClick = [this] { Next(); };
    // Next goes on with the pass; the frame's close writes it.
    kept_.Hold([this] { WriteDriftpairResults(pass_.resultsText); });
  }

 private:
  std::string Suffix() const { return pass_.analysis.detrended ? " (detrended variables)" : " (demeaned variables)"; }

  void Draw() {
    const CotrendingAnalysis& a = pass_.analysis;
    // The extra 0.1 of height is for the two-curve plots, which print their end labels at 1, below
    // the frame. The stacked panels stay within 1.
    ScaledPicture pic(*Picture1, 1, 1.1);
    pic.clear();
    std::vector<std::string> labels;
    switch (kind_) {
      case 1:
      case 2: {
        Label0->setCaption(kind_ == 1 ? " Vector function F(x)" : " Vector function F'(x)");
        for (const std::string& n : pass_.names)
          labels.push_back("Component " + PlotSeriesName(n) + (kind_ == 1 ? " of F(x)" : " of F'(x)"));
        // The columns must follow the order of pass_.names, because the panels pair label i with
        // column i.
        const Eigen::MatrixXd v = kind_ == 1 ? ScaledCumulativeTrends(a.x) : ScaledMovingMeans(a.x, a.m);
        DrawComponentPanels(pic, labels, v, "0", "1");
        break;
      }
      case 3: {
        // A relation's row is not its series: rel.order translates it. If order starts with 2, the
        // first relation is drawn for pass_.names[2].
        const int j = pass_.current - 1;
        const TrendRelations& rel = pass_.relations;
        Label0->setCaption(" Plot of the nonlinear co-trending relation" + Suffix());
        DrawTwoCurvePlot(pic, PlotSeriesName(pass_.names[static_cast<size_t>(rel.order[static_cast<size_t>(j)])]),
                         RelationLegend(rel, j, pass_.names), RelationCurves(a.x, rel, j), pass_.firstLabel,
                         pass_.lastLabel);
        break;
      }
      default: {
        // In this kind current counts the series themselves, so it indexes the names directly.
        const int s = pass_.current - 1;
        Label0->setCaption(" Plot of the nonlinear trend" + Suffix());
        DrawTwoCurvePlot(pic, "Component of F' corresponding to " + pass_.names[static_cast<size_t>(s)],
                         CommonTrendLegend(a.vectorsM2, pass_.rank, s),
                         NonlinearTrendCurves(a.x, a.m, a.vectorsM2, pass_.rank, s), "0", "1");
        if (pass_.current >= a.k) Command2->setCaption("Done");
        break;
      }
    }
  }

  // The hold is released before anything is shown; otherwise closing this frame would write
  // results that the next form still carries.
  void Next() {
    setMousePointer(11);
    kept_.Release();
    DriftpairPass p = pass_;
    switch (kind_) {
      case 1:
        ShowDriftpairPlot(p, 2);
        return;
      case 2:
        ShowDriftpairMenu(p);
        return;
      case 3:
        // Each relation in turn, then each series' nonlinear trend.
        if (p.current < static_cast<int>(p.relations.C.rows())) {
          ++p.current;
          ShowDriftpairPlot(p, 3);
        } else {
          // The counter changes its meaning here, from relations to series, so it must start again
          // at 1. With two relations and three series the user sees five plots before the menu.
          p.current = 1;
          ShowDriftpairPlot(p, 4);
        }
        return;
      default:
        if (p.current >= p.analysis.k) {
          ShowDriftpairMenu(p);
        } else {
          ++p.current;
          ShowDriftpairPlot(p, 4);
        }
    }
  }

  DriftpairPass pass_;
  int kind_;
  Control *Label0, *Command1, *Help, *Command2, *Picture1;
  // Declared after pass_, so it is destroyed before the pass that its held action reads.
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowDriftpairPlot(const DriftpairPass& pass, int kind) {
  // This name must equal the one the constructor builds. The pass is captured by value, so making
  // the form does not depend on the caller's object.
  ShowMainForm("VDRIFTPAIRPlot" + std::to_string(kind),
               [pass, kind] { return std::make_unique<DriftpairPlot>(pass, kind); });
}

}  // namespace tav
