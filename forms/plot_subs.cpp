/*
 * Draws data series or a function into a picture box and turns mouse positions back into
 * observations and values. The draw functions check their input, draw through ScaledPicture and
 * leave the frame in the one state behind PlotSubs(). ShowPointerObservation reads that state to
 * fill a label and remembers the pointer, and MarkObservation then marks the remembered place
 * under the frame. Both do nothing while Drawn is false, so a plot has to succeed first. Plot
 * coordinates are 1.0 wide and grow downward from the top.
 */
#include "forms/plot_subs.h"

#include <algorithm>
#include <cmath>

#include "common/plot_picture.h"
#include "common/selection_stores.h"
#include "forms/function_plot.h"
#include "forms/observation_label.h"
#include "forms/plot_window.h"
#include "num/core/power_of_two_scale.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

// One state for the whole program, created at the first call; changes made through the reference
// are seen by every later call.
PlotSubsState& PlotSubs() {
  static PlotSubsState state;
  return state;
}

namespace {

// Indexed by series number minus 1, which limits a shared box to three series.
constexpr ui::Color kSeriesColours[3] = {ui::Rgb(0, 0, 128), ui::Rgb(128, 0, 0), ui::Rgb(0, 128, 0)};

// A Label function set by the caller takes precedence over the data set's own observation labels.
std::string LabelOf(int t) {
  const PlotSubsState& p = PlotSubs();
  if (p.Label) return p.Label(t);
  return std::string(TrimBlanks(ObservationLabel(t)));
}

// Values whose fixed patterns would write hundreds of digits, or "0" at both
// ends of a scale that is not, are written with an exponent instead.
bool NeedsExponent(double top, double bottom) {
  const double largest = std::max(std::fabs(top), std::fabs(bottom));
  // The larger magnitude decides for both ends: 0.00002 and 0 would both read "0" with four
  // decimals and so get exponents, while a scale of nothing but zeros does not.
  return largest >= 1e16 || (largest > 0 && largest < 1e-4);
}

std::string ExponentText(double v) {
  std::string text = Trimmed(FormatNum(v, "0.###E+00"));
  // A mantissa without decimals reads "1E+300", not "1.E+300".
  if (const std::size_t mark = text.find(".E"); mark != std::string::npos) text.erase(mark, 1);
  return text;
}

// The caller decides once on the exponent and passes it for both ends, so the two labels of a
// scale share one style.
std::string ValueLabel(double v, bool exponent) {
  if (exponent) return PlotSubs().FixedDecimalValueLabels ? " " + ExponentText(v) : ExponentText(v);
  if (PlotSubs().FixedDecimalValueLabels) return " " + Trimmed(FormatNum(v, "###############0.000"));
  // The pattern leaves a bare decimal mark behind a whole number and nothing
  // of a zero: the labels read "100" and "0".
  std::string text = Trimmed(FormatNum(v, "################.####"));
  if (!text.empty() && text.back() == '.') text.pop_back();
  // Tested after the decimal mark is dropped, so a tiny negative value that left "-." has become
  // "-" here and also reads "0".
  if (text.empty() || text == "-") text = "0";
  return text;
}

// A filled disc of radius r across and ry down (plot units), the marker of series 3.
void Disc(const ScaledPicture& pic, double x, double y, double r, double ry, ui::Color c) {
  // These are the width and height of the box in plot units; dividing by them and multiplying by
  // the box size turns plot units into the twips that fillPolygon takes.
  const double sw = pic.UnitsX(pic.box().width()), sh = pic.UnitsY(pic.box().height());
  std::vector<std::pair<double, double>> twips;
  // Sixteen points at steps of 22.5 degrees stand in for the circle.
  for (int i = 0; i < 16; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / 16.0;
    twips.emplace_back(pic.box().width() * (x + r * std::cos(a)) / sw,
                       pic.box().height() * (y + ry * std::sin(a)) / sh);
  }
  pic.box().fillPolygon(twips, c);
}

// Series 2 gets a filled rectangle and series 3 a disc one tenth larger in radius; series 1 gets
// none and is told apart by its plain line.
void Marker(const ScaledPicture& pic, int series, double x, double y, double d, double dy) {
  if (series == 2) pic.fillRectangle(x - d, y - dy, x + d, y + dy, kSeriesColours[1]);
  if (series == 3) Disc(pic, x, y, 1.1 * d, 1.1 * dy, kSeriesColours[2]);
}

// The series in drawable form: one row per series, with names ready to print and the extremes over
// all series in data units.
struct Scaled {
  std::vector<std::vector<double>> Y;  // fraction of the box height from the top
  std::vector<std::string> names;
  double overallMax = 0, overallMin = 0;
};

// Scales the series and also writes the value range into the shared geometry. Each series must
// hold at least one value because the extremes are dereferenced unchecked; DrawSeriesPlot sees to
// that.
Scaled Prepare(const SeriesPlotData& data) {
  PlotSubsState& p = PlotSubs();
  Scaled s;
  const size_t k = data.values.size();
  // A series without a name gets an empty one, so names may be shorter than values.
  for (size_t i = 0; i < k; ++i) s.names.push_back(Trimmed(i < data.names.size() ? data.names[i] : std::string()));
  std::vector<double> lo(k), hi(k);
  for (size_t i = 0; i < k; ++i) {
    const auto& v = data.values[i];
    lo[i] = *std::min_element(v.begin(), v.end());
    hi[i] = *std::max_element(v.begin(), v.end());
  }
  s.overallMax = *std::max_element(hi.begin(), hi.end());
  s.overallMin = *std::min_element(lo.begin(), lo.end());
  if (p.StandardizeFlag != 0) {
    p.Geometry.TopValue = 1;
    p.Geometry.BottomValue = 0;
  } else {
    p.Geometry.TopValue = s.overallMax;
    p.Geometry.BottomValue = s.overallMin;
  }
  for (size_t i = 0; i < k; ++i) {
    if (p.StandardizeFlag == 1) s.names[i] += " (standardized)";
    // Standardized series use their own extremes and each fill the height; otherwise all share the
    // overall range and stay comparable. With a range of 2 to 6 the value 5 becomes 1 - 0.75 =
    // 0.25, a quarter of the way down.
    const double low = p.StandardizeFlag == 1 ? lo[i] : s.overallMin;
    const double high = p.StandardizeFlag == 1 ? hi[i] : s.overallMax;
    std::vector<double> row;
    row.reserve(data.values[i].size());
    // Values without a spread lie in the middle of the box, inside it.
    for (double v : data.values[i]) row.push_back(high > low ? 1.0 - FractionOfRange(v, low, high) : 0.5);
    s.Y.push_back(std::move(row));
  }
  return s;
}

// Room around the frame in plot units: x0 on the left, e on the right and lineHeight for a row of
// text. The value labels stay empty for standardized series, so printing them draws nothing.
struct Margins {
  double x0 = 0, e = 0, lineHeight = 0;
  std::string L1, L2, Vtop, Vbottom;
};

Margins MeasureMargins(const ScaledPicture& pic, const SeriesPlotData& data, const Scaled& s) {
  const PlotSubsState& p = PlotSubs();
  Margins m;
  m.L1 = LabelOf(data.t1);
  m.L2 = LabelOf(data.t2);
  // The first label is centred under the left edge of the frame, so half of it sticks out to the
  // left and sets the margin.
  m.x0 = std::max(0.01, 0.5 * pic.textWidth(m.L1));
  if (p.StandardizeFlag == 0) {
    const bool exponent = NeedsExponent(s.overallMax, s.overallMin);
    m.Vtop = ValueLabel(s.overallMax, exponent);
    m.Vbottom = ValueLabel(s.overallMin, exponent);
    // The value labels stand to the right of the frame, so the wider of them plus the edge room
    // sets this margin, with x0 as the least.
    m.e = std::max({pic.textWidth(m.Vtop) + pic.edgeRoom(), pic.textWidth(m.Vbottom) + pic.edgeRoom(), m.x0});
  } else {
    m.e = m.x0;
  }
  // The last label is centred under the right edge and needs half its width there, whichever way
  // the margin was found.
  m.e = std::max(m.e, 0.5 * pic.textWidth(m.L2) + pic.edgeRoom());
  double h = std::max(pic.textHeight(m.L1), pic.textHeight(m.L2));
  for (const auto& name : s.names) h = std::max(h, pic.textHeight(name));
  m.lineHeight = 1.05 * h;
  return m;
}

// Spreads n points evenly from edge to edge: of 5 points, the one with j = 2 lies exactly halfway.
// A single point goes to the left edge, which also avoids dividing by n - 1 = 0.
double PointX(const Margins& m, size_t j, size_t n) {
  if (n < 2) return m.x0;
  return m.x0 + (1.0 - m.x0 - m.e) * static_cast<double>(j) / static_cast<double>(n - 1);
}

// Called at the end of a drawing, before any observation is marked, so the stored copy is free of
// marks.
void SaveCleanCopy(const ui::Control& picture) {
  // A failure only means that "Restore picture" draws anew.
  (void)picture.saveImageAs(CleanPicturePath(), "BMP");
}

// Stacks one framed box per series, each under its name, with the two observation labels below the
// last box.
void DrawInBands(ui::Control& picture, const SeriesPlotData& data) {
  PlotSubsState& p = PlotSubs();
  const Scaled s = Prepare(data);
  ScaledPicture pic(picture, 1.0, 1.1);
  pic.clear();
  const Margins m = MeasureMargins(pic, data, s);
  const size_t k = s.Y.size(), n = s.Y[0].size();
  const double h = m.lineHeight;
  // The k boxes share what k name rows and one row of observation labels leave of the height 1.0.
  // Two series with rows of 0.05 get boxes of (1 - 0.15) / 2 = 0.425.
  const double B = (1.0 - static_cast<double>(k + 1) * h) / static_cast<double>(k);
  double y = 0;
  bool first = true;
  for (size_t q = 0; q < k; ++q) {
    pic.print(m.x0, y, s.names[q], kBlack);
    p.Geometry.BoxTop = y + h;
    p.Geometry.BoxBottom = p.Geometry.BoxTop + B;
    y = p.Geometry.BoxBottom;
    pic.rectangle(m.x0, p.Geometry.BoxTop, 1.0 - m.e, p.Geometry.BoxBottom, kBlack);
    for (size_t j = 1; j < n; ++j) {
      // Keeps 5% of the box free above and below the curve: a fraction of 0 lands at 0.05 of the
      // box height and a fraction of 1 at 0.95.
      const double ya = p.Geometry.BoxTop + B * (0.05 + 0.9 * s.Y[q][j - 1]);
      const double yb = p.Geometry.BoxTop + B * (0.05 + 0.9 * s.Y[q][j]);
      if (first) {
        p.Geometry.SmallestDrawnY = p.Geometry.LargestDrawnY = ya;
        first = false;
      }
      // These extremes are kept over all boxes; the pointer read-out later uses them as the
      // positions of the top and bottom value.
      p.Geometry.SmallestDrawnY = std::min({p.Geometry.SmallestDrawnY, ya, yb});
      p.Geometry.LargestDrawnY = std::max({p.Geometry.LargestDrawnY, ya, yb});
      pic.line(PointX(m, j - 1, n), ya, PointX(m, j, n), yb, kBlack);
    }
    if (first) {
      // One observation: the read-out scale is the box itself.
      p.Geometry.SmallestDrawnY = p.Geometry.BoxTop + 0.05 * B;
      p.Geometry.LargestDrawnY = p.Geometry.BoxTop + 0.95 * B;
    }
    pic.print(1.0 - m.e, p.Geometry.BoxTop, m.Vtop, kBlack);
    pic.print(1.0 - m.e, p.Geometry.BoxTop + B - pic.textHeight(m.Vbottom), m.Vbottom, kBlack);
  }
  // After the loop y is the bottom of the last box, so both labels sit directly beneath it.
  pic.print(m.x0 - 0.5 * pic.textWidth(m.L1), y, m.L1, kBlack);
  pic.print((1.0 - m.e) - 0.5 * pic.textWidth(m.L2), y, m.L2, kBlack);
  // Stored for the pointer functions, which must use the same frame and scale height to map
  // positions back.
  p.Geometry.LeftX = m.x0;
  p.Geometry.RightX = 1.0 - m.e;
  p.Geometry.SavedBottom = y;
  p.Geometry.ScaleHeight = 1.1;
  picture.setVisible(true);
  SaveCleanCopy(picture);
}

// Draws up to three series over each other in one frame, with a coloured legend line for each
// above it.
void DrawInOneBox(ui::Control& picture, const SeriesPlotData& data) {
  PlotSubsState& p = PlotSubs();
  const Scaled s = Prepare(data);
  constexpr double kScaleHeight = 1.2;
  ScaledPicture pic(picture, 1.0, kScaleHeight);
  pic.clear();
  const Margins m = MeasureMargins(pic, data, s);
  const size_t k = std::min<size_t>(s.Y.size(), 3), n = s.Y[0].size();
  const double h = m.lineHeight;
  // The legend takes k rows and the box the rest, so its bottom lies at 1.0; the observation
  // labels go into the space between 1.0 and the scale height of 1.2.
  const double H = 1.0 - static_cast<double>(k) * h;
  // The marker spacing of the legend samples, about a fiftieth of the points: 201 points give 4.
  // With 26 points or fewer it rounds to 0, and isMarkerPoint then refuses before the modulo could
  // divide by zero.
  const long step = std::lrint(static_cast<double>(n - 1) / 50.0);
  const auto isMarkerPoint = [step](size_t j) { return step > 0 && j % static_cast<size_t>(step) == 0; };
  const double d = 0.0025, dy = d * (1.0 / kScaleHeight);
  // Legend.
  double y = 0;
  for (size_t q = 0; q < k; ++q) {
    const ui::Color colour = kSeriesColours[q];
    if (p.LineDisplayOption == 1) {
      // The sample line runs over the first tenth of the points: with 50 points it joins points 0
      // to 4. Below 20 points there is no sample, and the name starts near the left edge of the
      // picture.
      const size_t last = n / 10;
      const double my = y + h / 2;
      for (size_t j = 2; j <= last; ++j) {
        pic.line(PointX(m, j - 2, n), my, PointX(m, j - 1, n), my, colour);
        if (isMarkerPoint(j))
          Marker(pic, static_cast<int>(q + 1), 0.5 * (PointX(m, j - 2, n) + PointX(m, j - 1, n)), my, d, dy);
      }
      const double nameX = last >= 2 ? PointX(m, last - 1, n) + 0.01 : 0.01;
      pic.print(nameX, y, s.names[q], colour);
    } else {
      pic.print(m.x0, y, s.names[q], colour);
    }
    y += h;
  }
  p.Geometry.BoxTop = y;
  p.Geometry.BoxBottom = y + H;
  pic.rectangle(m.x0, p.Geometry.BoxTop, 1.0 - m.e, p.Geometry.BoxBottom, kBlack);
  bool first = true;
  for (size_t q = 0; q < k; ++q) {
    const ui::Color colour = kSeriesColours[q];
    double dist = 0, ext = 0, mx = 0, my = 0, low = 0, high = 0;
    for (size_t j = 1; j < n; ++j) {
      const double ya = p.Geometry.BoxTop + H * (0.05 + 0.9 * s.Y[q][j - 1]);
      const double yb = p.Geometry.BoxTop + H * (0.05 + 0.9 * s.Y[q][j]);
      const double xa = PointX(m, j - 1, n), xb = PointX(m, j, n);
      if (first) {
        p.Geometry.SmallestDrawnY = p.Geometry.LargestDrawnY = ya;
        first = false;
      }
      p.Geometry.SmallestDrawnY = std::min({p.Geometry.SmallestDrawnY, ya, yb});
      p.Geometry.LargestDrawnY = std::max({p.Geometry.LargestDrawnY, ya, yb});
      // Option 2 tells the series apart by colour alone, so the marker bookkeeping below is
      // skipped.
      if (p.LineDisplayOption == 2) {
        pic.line(xa, ya, xb, yb, colour);
        continue;
      }
      // The vertical range since the last marker starts with both ends of the first segment; later
      // segments need to add only their new end.
      if (j == 1) {
        low = ya;
        high = yb;
      }
      high = std::max(high, yb);
      low = std::min(low, yb);
      dist += xb - xa;
      // The largest vertical distance among the curve's high, its low and the last marker,
      // multiplied by 1.2 through the division.
      ext = std::max({std::abs(high - my), std::abs(low - my), std::abs(low - high)}) / (1.0 / kScaleHeight);
      pic.line(xa, ya, xb, yb, colour);
      // A marker is set when the curve has gone more than 0.05 across or ext exceeds 0.05, so
      // steep stretches carry more of them. On a flat line with points 0.0045 apart, that is 12
      // segments after the previous one (0.054).
      if (q >= 1 && (dist > 0.05 || ext > 0.05)) {
        dist = ext = 0;
        mx = xb;
        my = yb;
        low = high = yb;
        Marker(pic, static_cast<int>(q + 1), mx, my, d, dy);
      }
    }
  }
  // A single observation gives no segment and leaves the extremes unset, so they take the places
  // where the top and bottom of the scale would be drawn.
  if (first) {
    p.Geometry.SmallestDrawnY = p.Geometry.BoxTop + 0.05 * H;
    p.Geometry.LargestDrawnY = p.Geometry.BoxTop + 0.95 * H;
  }
  pic.print(1.0 - m.e, p.Geometry.BoxTop, m.Vtop, kBlack);
  pic.print(1.0 - m.e, p.Geometry.BoxTop + H - pic.textHeight(m.Vbottom), m.Vbottom, kBlack);
  pic.print(m.x0 - 0.5 * pic.textWidth(m.L1), p.Geometry.BoxBottom, m.L1, kBlack);
  pic.print((1.0 - m.e) - 0.5 * pic.textWidth(m.L2), p.Geometry.BoxBottom, m.L2, kBlack);
  p.Geometry.LeftX = m.x0;
  p.Geometry.RightX = 1.0 - m.e;
  p.Geometry.SavedBottom = p.Geometry.BoxBottom;
  p.Geometry.ScaleHeight = kScaleHeight;
  picture.setVisible(true);
  SaveCleanCopy(picture);
}

}  // namespace

// Turns a fraction of the frame width into the nearest of the m + 1 observations: with m = 10, r =
// 0.26 gives 2.6 and so offset 3. The clamp keeps fractions outside 0 to 1 on the first or last
// observation.
int ObservationOffset(double r, int m) {
  const long j = std::lrint(static_cast<double>(m) * r);
  return static_cast<int>(std::clamp<long>(j, 0, m));
}

// The narrower the scale, the more decimals are shown: a range of 5 gives up to two, and a range
// of exactly 100 gives none.
std::string ReadoutPattern(double range) {
  if (range >= 100) return "###################0";
  if (range >= 10) return "###################0.#";
  if (range >= 1) return "###################0.##";
  return "###################0.###";
}

// Both ends are included, so t1 = 3 and t2 = 5 give three values for each series. A reversed range
// gives empty series, which DrawSeriesPlot refuses.
SeriesPlotData SelectedSeries(int t1, int t2) {
  SeriesPlotData data;
  data.t1 = t1;
  data.t2 = t2;
  const int k = SelectedVariableCount();
  for (int i = 1; i <= k; ++i) {
    data.names.push_back(SelectedVariableName(i));
    std::vector<double> v;
    for (int t = t1; t <= t2; ++t) v.push_back(SelectedDataValue(t, i));
    data.values.push_back(std::move(v));
  }
  return data;
}

PlotMessage DrawSeriesPlot(ui::Control& picture, const SeriesPlotData& data) {
  PlotSubsState& p = PlotSubs();
  // Cleared before the checks so that after a refusal the pointer functions do not work with an
  // older plot's frame. An empty message on return means the plot was drawn.
  p.Drawn = false;
  const size_t k = data.values.size();
  if (k == 0) return "No series was chosen to plot.";
  if (data.t2 < data.t1) return "The chosen range holds no observation to plot.";
  // Equal lengths are required because the drawing functions take the number of points from the
  // first series and index all the others with it.
  for (const auto& v : data.values)
    if (v.empty() || v.size() != data.values[0].size()) return "A series has no values in the chosen range.";
  p.t1 = data.t1;
  p.t2 = data.t2;
  // A single series resets both flags in the shared state, not just for this call; with both at 0
  // the pointer read-out also shows the value.
  if (k == 1) {
    p.SeparateBoxesFlag = 0;
    p.StandardizeFlag = 0;
    DrawInBands(picture, data);
  } else if (p.SeparateBoxesFlag == 1) {
    DrawInBands(picture, data);
  } else {
    if (k > 3) return "At most three series fit in one box.";
    DrawInOneBox(picture, data);
  }
  p.Drawn = true;
  return {};
}

PlotMessage DrawFunctionPlot(ui::Control& picture, const std::string& text1, const std::string& text2,
                             const std::string& text3, std::vector<double> f, std::vector<double> g, double low,
                             double high, double fmax, int flag, bool zeroLine) {
  PlotSubsState& p = PlotSubs();
  p.Drawn = false;
  // The size is taken before f is moved into the plot. A negative flag means there is no second
  // function, and g is then neither checked nor used.
  const size_t m = f.size();
  if (m < 1 || (flag >= 0 && g.size() != m)) return "The function has no points to plot.";
  // Written as a negated comparison so that NaN is refused too; infinity needs the separate test.
  if (!(fmax > 0) || !std::isfinite(fmax)) return "The function has no positive value to scale the plot by.";
  FunctionPlot plot;
  // The first title's height once more between the titles and the frame.
  plot.titles = {text1, text2, text3};
  plot.firstTitleLines = 2;
  plot.f = std::move(f);
  if (flag >= 0) plot.g = std::move(g);
  plot.low = low;
  plot.high = high;
  plot.fmax = fmax;
  plot.boundLabels = BoundLabels::Shortest;
  plot.zeroMark = zeroLine ? ZeroMark::Dotted : ZeroMark::None;
  ScaledPicture pic(picture, 1.0, 1.1);
  const PlotBox box = DrawFunctionPlotOn(pic, plot);
  // The frame is copied into the shared geometry, with its bottom stored twice because the pointer
  // functions restore BoxBottom from SavedBottom.
  p.Geometry.LeftX = box.left;
  p.Geometry.RightX = box.right;
  p.Geometry.BoxTop = box.top;
  p.Geometry.BoxBottom = box.bottom;
  p.Geometry.SavedBottom = box.bottom;
  p.Geometry.ScaleHeight = 1.1;
  picture.setVisible(true);
  SaveCleanCopy(picture);
  p.Drawn = true;
  return {};
}

// Marks the place last remembered by ShowPointerObservation, so the pointer has to be shown before
// the mark is right.
void MarkObservation(ui::Control& picture) {
  PlotSubsState& p = PlotSubs();
  if (!p.Drawn) return;
  ScaledPicture pic(picture, 1.0, p.Geometry.ScaleHeight);
  const double xp = p.CurrentX;
  p.Geometry.BoxBottom = p.Geometry.SavedBottom;
  const int m = p.t2 - p.t1;
  const double width = p.Geometry.RightX - p.Geometry.LeftX;
  // Guards the division below against a frame without width.
  if (!(width > 0)) return;
  const int j = ObservationOffset((xp - p.Geometry.LeftX) / width, m);
  const std::string label = LabelOf(p.t1 + j);
  // A remembered position on or outside the frame's sides gets no mark.
  if (!(p.Geometry.LeftX < xp && xp < p.Geometry.RightX)) return;
  MarkUnderFrame(pic, xp, p.Geometry.BoxBottom, label);
}

void ShowPointerObservation(double x, double y, ui::Control& label, ui::Control& picture) {
  (void)picture;
  PlotSubsState& p = PlotSubs();
  if (!p.Drawn) return;
  const PlotGeometry& g = p.Geometry;
  // g refers to the same geometry, so the restored bottom is what the tests below read.
  p.Geometry.BoxBottom = g.SavedBottom;
  const int m = p.t2 - p.t1;
  const double width = g.RightX - g.LeftX;
  // A frame without width gives -1, which falls under the out-of-frame case and shows the default
  // title. The remembered pointer position is left as it was there.
  const double rx = width > 0 ? (x - g.LeftX) / width : -1;
  if (rx < 0 || rx > 1) {
    label.setCaption(p.DefaultTitle);
    return;
  }
  // A value can be read off only when all series share one scale in one box; with separate boxes
  // or standardized series the caption names just the observation.
  const bool valueScale = p.StandardizeFlag + p.SeparateBoxesFlag == 0;
  double ry = 0;
  if (valueScale) {
    if (y < g.BoxTop || y > g.BoxBottom) {
      label.setCaption(p.DefaultTitle);
      return;
    }
    // Plot heights grow downward, so the largest drawn y belongs to the lowest value. With
    // extremes 0.2 and 0.8, a pointer at 0.35 gives (0.35 - 0.8) / -0.6 = 0.75, three quarters of
    // the way up the scale.
    const double span = g.SmallestDrawnY - g.LargestDrawnY;
    // All points at one height: the read-out shows that one value.
    ry = span != 0 ? (y - g.LargestDrawnY) / span : 0.0;
  }
  std::string caption = " Mousepointer = observation " + LabelOf(p.t1 + ObservationOffset(rx, m));
  if (valueScale) {
    // On the ends scaled by a power of two: their distance may overflow.
    const double ends[] = {g.TopValue, g.BottomValue};
    const int e = PowerOfTwoExponent(ends);
    const double top = std::ldexp(g.TopValue, -e), bottom = std::ldexp(g.BottomValue, -e);
    const double range = std::abs(top - bottom);
    // Interpolates on the scaled ends and scales back last. On a scale from 0 to 100, an ry of
    // 0.75 reads 75; equal ends give their common value.
    const double v = range > 0 ? std::ldexp(bottom + (top - bottom) * ry, e) : g.TopValue;
    std::string value = NeedsExponent(g.TopValue, g.BottomValue)
                            ? ExponentText(v)
                            : Trimmed(FormatNum(v, ReadoutPattern(std::ldexp(range, e))));
    // A whole value reads without a bare decimal mark ("5", not "5.").
    if (!value.empty() && value.back() == '.') value.pop_back();
    caption += " Value: " + value;
  }
  label.setCaption(caption);
  p.CurrentX = x;
  p.CurrentY = y;
}

void MarkUnderFrame(ScaledPicture& pic, double x, double bottom, const std::string& label) {
  // The label is centred on x but held at 0 on the left, so its start is not cut off.
  pic.print(std::max(x - pic.textWidth(label) / 2, 0.0), bottom, label, kBlack);
  // The tick rises from the frame's bottom into the box by 0.4 of the label's height.
  pic.line(x, bottom, x, bottom - 0.4 * pic.textHeight(label), kBlack);
}

// Draws a line of dashes with lengths given in pixels. The sum of onPixels and offPixels must be
// positive, or the loop would not advance.
void DottedLine(const ScaledPicture& pic, double x1, double y1, double x2, double y2, ui::Color c, int onPixels,
                int offPixels) {
  const double sw = pic.UnitsX(pic.box().width()), sh = pic.UnitsY(pic.box().height());
  const double tx1 = pic.box().width() * x1 / sw, tx2 = pic.box().width() * x2 / sw;
  const double ty1 = pic.box().height() * y1 / sh, ty2 = pic.box().height() * y2 / sh;
  // The ends are in twips, at 15 to a pixel.
  const double length = std::hypot(tx2 - tx1, ty2 - ty1) / 15.0;  // pixels
  const int period = onPixels + offPixels;
  // A line shorter than a pixel becomes one point, and the divisions by length below never meet a
  // zero.
  if (length < 1) {
    pic.box().drawPoint(tx1, ty1, c);
    return;
  }
  for (double s = 0; s < length; s += period) {
    // The last dash is cut at the end of the line. With 2 on and 3 off, 11 pixels give dashes from
    // 0 to 2, 5 to 7 and 10 to 11.
    const double a = s / length, b = std::min(s + onPixels, length) / length;
    if (onPixels <= 1) {
      pic.box().drawPoint(tx1 + a * (tx2 - tx1), ty1 + a * (ty2 - ty1), c);
    } else {
      pic.box().drawLine(tx1 + a * (tx2 - tx1), ty1 + a * (ty2 - ty1), tx1 + b * (tx2 - tx1), ty1 + b * (ty2 - ty1), c);
    }
  }
}

}  // namespace tav
