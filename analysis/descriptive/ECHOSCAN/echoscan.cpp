/*
 * Computes the auto-correlations of one series, or the cross-correlations of two, over a chosen
 * sample and shows them as text and plots. AAutoSS settles the lag count and does the computing;
 * it leaves the listings in the state behind E() and the plotted numbers in files under
 * PicturePath. AAuto1 shows the listings when asked for, and CorrelogramPlot draws from the files,
 * so both depend on a computation that has finished. For one series a second plot, of the partial
 * autocorrelations, follows the first if its file exists. StartEchoscan resets the state before
 * the forms use it.
 */
#include "analysis/descriptive/ECHOSCAN/echoscan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/descriptive/lag_plot_form.h"
#include "analysis/descriptive/viewing_session.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/file_replace.h"
#include "files/session_file_names.h"
#include "files/write_failure.h"
#include "forms/observation_availability.h"
#include "forms/observation_label.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/plotting/function_plot_layout.h"
#include "text/timeseries/correlogram_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Bare file names: reads and writes pass them through PicturePath, while the plot form's error
// message shows them as they stand.
const char* const kPlotFile = kEchoscanPlotFile;
const char* const kPartialPlotFile = kEchoscanPartialPlotFile;

// k is the number of selected series and decides between auto- (1) and cross-correlation (2). m is
// the highest lag computed. first and last are both inside the sample, so it holds last - first +
// 1 values. The strings are finished listings; with two series qStatistics and partials stay
// empty.
struct EchoState {
  int k = 1;
  int m = 0;
  int first = 0, last = 0;
  std::string correlations, qStatistics, partials;
};
// One instance for the whole process, built on first use. The forms are separate objects, so this
// is how the lag form passes its results to the text form and the series count to the plot form.
EchoState& E() {
  static EchoState state;
  return state;
}

// The lag form: it fills the lag list from the sample length, then runs the computation once and
// moves on to the text or straight to the plot. Its buttons are switched off before any work
// starts, so a second click cannot write the files again.
class AAutoSS : public ui::Form {
 public:
  AAutoSS() : Form("AAUTOSS") {
    move(0, 0, 9480, 9015);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Variables in auto/cross correlation function");
    List1 = &add(Kind::ListBox, "List1", 120, 500, 9000, 2160);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 2760, 9000, 2175);
    Frame1->setCaption("Lag options");
    Frame1->setForeColor(ui::Rgb(0, 0, 192));
    Label1 = &add(Kind::Label, "Label1", 120, 360, 6375, 1095, Frame1);
    Label1->setCaption(
        "The default number of lags for which the autocorrelation and partial autocorrelation functions will be "
        "computed is 1/3 of the effective length of the time series. This may take several minutes. You may change "
        "the number of lags now.");
    Label1->setWordWrap(true);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setForeColor(ui::Rgb(0, 0, 192));
    Label2 = &add(Kind::Label, "Label2", 6600, 240, 1965, 240, Frame1);
    Label2->setCaption("Set the number of lags");
    List2 = &add(Kind::ListBox, "List2", 6600, 480, 2055, 1380, Frame1);
    Label3 = &add(Kind::Label, "Label3", 6600, 360, 2055, 1575, Frame1);
    Label3->setCaption("The effective sample size is too small!");
    Label3->setWordWrap(true);
    Label3->setForeColor(ui::Rgb(128, 0, 0));
    Check1 = &add(Kind::CheckBox, "Check1", 120, 1560, 3495, 375, Frame1);
    Check1->setCaption("Choose default number of lags");
    Check1->setForeColor(ui::Rgb(128, 0, 0));
    Label4 = &add(Kind::Label, "Label4", 120, 5040, 6375, 615);
    Label4->setCaption(
        "The partial autocorrelation, PAC(m), is the coefficient of Y(t-m) in the regression of Y(t) on "
        "Y(t-1),.....,Y(t-m)");
    Label4->setWordWrap(true);
    Label4->setForeColor(ui::Rgb(128, 0, 0));
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5760, 6255, 255);
    Check2->setCaption("Compute Box-Pierce Q statistics");
    Command1 = &add(Kind::CommandButton, "Command1", 6720, 5160, 2412, 372);
    Command1->setCaption("Back");
    Command2 = &add(Kind::CommandButton, "Command2", 6720, 5640, 2412, 372);
    Command2->setCaption("Continue");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*List2);
      // Label3 lies over the place of List2 and is shown by Refuse() in place of the list.
      Label3->setVisible(false);
      setMousePointer(11);
      // Stretches the list down to the lower edge of Check1. With the sizes above that is 1560 +
      // 375 - 480 = 1455.
      List2->setHeight(Check1->top() + Check1->height() - List2->top());
    };
    // A window can be activated many times. Preparing again would refill the list and overwrite
    // the lag count the user has picked.
    onActivate = [this] {
      if (FirstActivation()) PrepareLagOptions();
    };
    // The default lag count D is the last row of List2, so ticking the box also highlights that
    // row.
    Check1->onClick = [this] {
      if (Check1->value() == 1 && List2->listCount() > 0) {
        List2->setListIndex(List2->listCount() - 1);
        // List2's click handler clears this box. Setting the value after the selection keeps the
        // tick even if moving the index runs that handler.
        Check1->setValue(1);
      }
    };
    List2->onClick = [this] { Check1->setValue(0); };
    List2->onDblClick = [this] { Check1->setValue(0); };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      RestartVariableSelection();
    };
    Command2->onClick = [this] { Continue(); };
  }

 private:
  // Reads the sample range into the shared state, adapts the captions to one or two series and
  // fills the lag list. The range must be known first, because the list ends at the default lag
  // count for that length.
  void PrepareLagOptions() {
    StyleTitleLabel(*this, *Label0);
    EchoState& e = E();
    int count = 0;
    // The first call delivers count, which the second one needs; the second then delivers the
    // first and last observation. If either fails there is no sample to work on, so the lag list
    // is never filled.
    if (!DescribeAvailableObservations(*List1, count) || !DescribeChosenObservations(*List1, count, e.first, e.last)) {
      for (Control* c : {Command1, Command2}) c->setEnabled(false);
      return;
    }
    e.k = SelectedVariableCount();
    if (e.k == 1) {
      Label0->setCaption(" Variable in the auto-correlation function");
    } else {
      Label0->setCaption(" Variables in the cross-correlation function");
      Label1->setCaption(
          "The default number of lags for which the cross-correlation function will be computed is 1/3 of the "
          "effective length of the time series. You may change the number of lags now.");
    }
    const int n = e.last - e.first + 1;
    const int D = DefaultLagCount(n);
    int start = 10;
    // Runs at most twice. For n = 33, D is 11 and the list offers 10 and 11. For n = 30, D is 10,
    // which does not exceed start, so the user is asked; on consent the second pass offers 4 to
    // 10. For n = 13, D is 4 and the sample is refused without a question.
    for (;;) {
      List2->clear();
      for (int v = start; v <= D; ++v) List2->addItem(std::to_string(v));
      if (D > start) {
        List2->setListIndex(0);
        Check1->setValue(0);
        break;
      }
      // The test on start keeps the question from being asked twice. D >= 5 guarantees that the
      // second pass, with start = 4, succeeds.
      if (D >= 5 && start == 10) {
        // The form is shown with a normal pointer first, so that the question appears over a
        // visible window.
        setMousePointer(0);
        show();
        const int answer = MessageBox("The sample size " + Trimmed(NumToText(n)) +
                                          " is too small for reliable auto- and cross-correlation analysis! Do you "
                                          "want to continue?",
                                      52, "Warning");
        if (answer == 6) {
          start = 4;
          continue;
        }
      }
      Refuse();
      break;
    }
    setMousePointer(0);
    show();
  }

  // Puts the "too small" text where the list was and blocks Continue. Command1 is left enabled, so
  // the user can still go back and choose another sample.
  void Refuse() {
    Label2->setVisible(false);
    List2->setVisible(false);
    Label3->setVisible(true);
    Check1->setValue(1);
    Check1->setEnabled(false);
    Command2->setEnabled(false);
  }

  // Fixes the lag count, computes, and chooses the next form. When Compute() returns false it has
  // already led the program elsewhere, so no form may be shown here.
  void Continue() {
    EchoState& e = E();
    const int n = e.last - e.first + 1;
    const int D = DefaultLagCount(n);
    // One computation per showing: the files are written once.
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    Check1->setEnabled(false);
    List2->setEnabled(false);
    // A list without a selection reports a negative index; max() turns that into the first row, so
    // atoi always gets a number the list offered.
    e.m = Check1->value() == 1 ? D : std::atoi(List2->list(std::max(0, List2->listIndex())).c_str());
    Label0->setCaption(" Working ...");
    refresh();
    if (!Compute()) return;
    ShowFormByName(Check2->value() == 1 ? "AAUTO1" : "AAUTO2");
  }

  // False when the program goes on elsewhere (a message was shown).
  bool Compute() {
    // Collects the data, computes, writes the plot files and stores the listings. The main plot
    // file must be written before success is reported, because AAUTO2 draws from it and not from
    // memory.
    EchoState& e = E();
    setMousePointer(11);
    const int n = e.last - e.first + 1;
    CorrelogramNames names;
    names.y = Trimmed(SelectedVariableName(1));
    if (e.k == 2) names.x = Trimmed(SelectedVariableName(2));
    names.first = Trimmed(ObservationLabel(e.first));
    names.last = Trimmed(ObservationLabel(e.last));
    names.n = n;
    std::vector<double> y, x;
    const double code = S().MissingValueCode;
    for (int t = e.first; t <= e.last; ++t) {
      y.push_back(SelectedDataValue(t, 1));
      // With one series x repeats y, so the cross-correlation routine yields the auto-correlations
      // and both cases share one path.
      x.push_back(SelectedDataValue(t, e.k == 2 ? 2 : 1));
      // A missing-value code is no observation: a correlogram needs the series unbroken.
      if (code != 0 && (y.back() == code || x.back() == code)) {
        setMousePointer(0);
        ShowMessage("The chosen sample has missing values (observation " + Trimmed(ObservationLabel(t)) +
                        "). The correlations need an unbroken series: choose a sample without missing values.",
                    16, e.k == 1 ? "Auto-correlation function" : "Cross-correlation function");
        RestartVariableSelection();
        return false;
      }
    }
    const Correlations r = CrossCorrelations(y, x, e.m);
    // Without variation there is nothing to divide by, so no coefficient exists. This ends the
    // module, whereas missing values or a failed write lead back to the variable selection.
    if (r.status != NumericStatus::Success) {
      setMousePointer(0);
      if (e.k == 1) {
        ShowMessage("Cannot compute autocorrelation coefficients, due to lack of variation in " + names.y, 16,
                    "Auto-correlation function");
      } else {
        ShowMessage("Cannot compute cross-correlation coefficients, due to lack of variation in " + names.y +
                        " and/or " + names.x,
                    16, "Cross-correlation function");
      }
      EndModule();
      return false;
    }
    if (!ReplaceHandOverFileContents(PicturePath(kPlotFile), CorrelationPlotFile(names, r, e.m))) {
      setMousePointer(0);
      ShowMessage("The plot file TAVOLIN.DAT/ECHOSCAN.TMP could not be written" +
                      WriteFailureSuffix(PicturePath(kPlotFile)) + ".",
                  16, ProgramName());
      RestartVariableSelection();
      return false;
    }
    e.correlations = CorrelationListing(names, r, e.m);
    // Cleared first, so that listings of an earlier one-series run cannot survive into this one.
    e.qStatistics.clear();
    e.partials.clear();
    if (e.k == 1) {
      const QStatistics q = SampleAutocorrelationTests(y, e.m);
      // A failure here is tolerated: the Q statistics stay empty and the other results are still
      // shown.
      if (q.status == NumericStatus::Success) e.qStatistics = QStatisticsListing(names, q, e.m);
      const PartialAutocorrelations p = ComputePartialAutocorrelations(y, e.m);
      // The listing is made before the status is looked at, because on failure its text serves as
      // the error message below.
      e.partials = PartialAutocorrelationListing(names, p, e.m);
      if (p.status != NumericStatus::Success) {
        setMousePointer(0);
        ShowMessage(e.partials, 16, "Partial autocorrelation function");
        EndModule();
        return false;
      }
      std::error_code ec;
      // The second plot is optional. If its file cannot be written, an older one is removed as
      // well, since Done() takes the file's existence as the sign that AAUTO3 has something to
      // draw. The error code keeps a missing file from raising an exception.
      if (!ReplaceHandOverFileContents(PicturePath(kPartialPlotFile), PartialPlotFile(names, p, e.m)))
        std::filesystem::remove(PicturePath(kPartialPlotFile), ec);
    }
    setMousePointer(0);
    return true;
  }

  Control *Label0, *List1, *Frame1, *Label1, *Label2, *List2, *Label3, *Check1, *Label4, *Check2, *Command1, *Command2;
};

// Shows the stored listings and appends them to the session's output text when the user continues.
// On screen the partials (Text3) stand between the correlations (Text1) and the Q statistics
// (Text2); in the output text the Q statistics come before the partials.
class AAuto1 : public ui::Form {
 public:
  AAuto1() : Form("AAUTO1") {
    move(0, 0, 9480, 6765);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 255);
    Label0->setCaption(" Auto/cross-correlation function");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 1700);
    Text3 = &add(Kind::TextBox, "Text3", 120, 2280, 9000, 1700);
    Text2 = &add(Kind::TextBox, "Text2", 120, 4080, 9000, 1700);
    for (Control* t : {Text1, Text2, Text3}) {
      t->setMultiLine(true);
      t->setLocked(true);
      t->setScrollBars(2);
    }
    Command1 = &add(Kind::CommandButton, "Command1", 7320, 5880, 1815, 375);
    Command1->setCaption("Continue");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* t : {Text1, Text2, Text3}) ApplyListFont(*t);
      const EchoState& e = E();
      Text1->setText(e.correlations);
      if (e.k == 1) {
        Label0->setCaption(" Auto-correlation functions");
        Text2->setText(e.qStatistics);
        Text3->setText(e.partials);
      } else {
        Label0->setCaption(" Cross-correlation function");
        // With two series there is one listing, so its box grows over the places of the other two:
        // 4080 + 1700 - 480 = 5300.
        Text1->setHeight(Text2->top() + Text2->height() - Text1->top());
        Text2->setVisible(false);
        Text3->setVisible(false);
      }
      show();
      Command1->setFocus();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] {
      // Disabled at once: the text goes into the output text once.
      Command1->setEnabled(false);
      setMousePointer(11);
      const EchoState& e = E();
      const std::string body = e.k == 1 ? "\r\nAuto-correlation functions\r\n\r\n" + e.correlations + "\r\n" +
                                              e.qStatistics + "\r\n" + e.partials
                                        : "\r\nCross-correlation function\r\n" + e.correlations;
      const OutputAppend appended = AppendSessionText(body);
      setMousePointer(0);
      // Reports text that could not be appended. The plot follows in either case, as it does not
      // depend on the output text.
      SayUnappendedText(appended, "The results", ProgramName());
      ShowFormByName("AAUTO2");
    };
  }

 private:
  Control *Label0, *Text1, *Text2, *Text3, *Command1;
};

// The plot file: m, the caption, then m + 1 values or m pairs.
struct PlotFile {
  // v holds the plotted coefficients. s is filled from the second number of each pair and stays
  // empty for a file of single values.
  int m = 0;
  std::string caption;
  std::vector<double> v, s;
};

// Reads a plot file completely or returns nothing: a short file, a missing comma or an unreadable
// number rejects it all, so the plot never shows part of a series. Lines beyond the expected count
// are ignored.
std::optional<PlotFile> ReadPlotFile(const char* name, bool pairs) {
  std::string bytes;
  if (!ReadFileContents(PicturePath(name), bytes)) return std::nullopt;
  const std::vector<std::string> lines = SplitResultLines(bytes);
  if (lines.size() < 2) return std::nullopt;
  PlotFile f;
  const NumberReading m = ReadNumber(lines[0]);
  // The range is tested on the floating-point value, before the cast to int, which would be
  // undefined for a number too large. At least one lag also guarantees two points to join.
  if (!m.valid || m.value < 1 || m.value > 32767) return std::nullopt;
  f.m = static_cast<int>(m.value);
  f.caption = StripQuotesCopy(TrimBlanks(lines[1]), 0);
  f.caption = Trimmed(f.caption);
  // Single values start at lag 0, pairs at lag 1. For m = 3 that means 4 value lines or 3 pair
  // lines, after the two heading lines.
  const size_t count = pairs ? static_cast<size_t>(f.m) : static_cast<size_t>(f.m) + 1;
  if (lines.size() < 2 + count) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    const std::string& line = lines[2 + i];
    if (pairs) {
      const size_t comma = line.find(',');
      if (comma == std::string::npos) return std::nullopt;
      const NumberReading a = ReadNumber(line.substr(0, comma)), b = ReadNumber(line.substr(comma + 1));
      if (!a.valid || !b.valid) return std::nullopt;
      f.v.push_back(a.value);
      f.s.push_back(b.value);
    } else {
      const NumberReading a = ReadNumber(line);
      if (!a.valid) return std::nullopt;
      f.v.push_back(a.value);
    }
  }
  return f;
}

// One class serves both plots; partial_ selects the file, the layout and the error bands. The base
// class calls for a drawing, a pointer readout and a lag mark through the overrides below.
class CorrelogramPlot : public LagPlotForm {
 public:
  // E().k is read during construction, so the form must be built after the lag form has counted
  // the series.
  CorrelogramPlot(const std::string& name, const std::string& title, bool partial)
      : LagPlotForm(name, title, "AC"), partial_(partial) {
    if (partial_) {
      Command6->setWidth(2415);
      Command2->setLeft(4800);
      Label1->setHeight(615);
      Label1->setCaption("The dots are the 1 and 2 times standards error bands.\r\n" + Label1->caption());
    } else if (E().k == 1) {
      Label0->setCaption(" Plot of the auto-correlation function");
      Command2->setCaption("Continue");
    } else {
      Label0->setCaption(" Plot of the cross-correlation function");
    }
  }

 protected:
  // Reads the file anew on each drawing. Returns false after telling the user when there is
  // nothing valid to draw.
  bool Draw() override {
    const auto file = ReadPlotFile(partial_ ? kPartialPlotFile : kPlotFile, partial_);
    if (!file) {
      ShowMessage(std::string("The plot file ") + (partial_ ? kPartialPlotFile : kPlotFile) + " is missing or corrupt.",
                  16, ProgramName());
      return false;
    }
    std::vector<double> v = file->v, s = file->s;
    // The pair file starts at lag 1. A point of 1 with zero error is put in front, so that the
    // index equals the lag in both plots and the last index is m.
    if (partial_) {
      v.insert(v.begin(), 1.0);
      s.insert(s.begin(), 0.0);
    }
    DrawPlot(file->caption, v, s);
    return true;
  }

  // Turns the pointer's x into a lag. It gives an empty text outside the lag span, and also before
  // the first drawing, when the box has no width.
  std::string Readout(double x, double) override {
    if (!(box_.width > 0)) return {};
    const double ratio = (x - box_.left) / box_.width;
    if (ratio < 0 || ratio > 1) return {};
    return " Mousepointer = lag " + std::to_string(ObservationOffset(ratio, m_));
  }

  // Marks the lag nearest to the click: with 20 lags, a click 33% along the axis gives 6.6 and
  // marks lag 7. Lags 0 and m_ are refused because DrawPlot already labels them.
  bool Mark(double cx) override {
    if (!(box_.width > 0)) return false;
    const int lag = static_cast<int>(std::lrint(m_ * (cx - box_.left) / box_.width));
    if (lag <= 0 || lag >= m_) return false;
    ScaledPicture pic(*Picture1, 1.0, 1.1);
    const double xl = box_.XOf(lag);
    const std::string text = std::to_string(lag);
    pic.print(xl - pic.textWidth(text) / 2, box_.bottom, text, kBlack);
    pic.line(xl, box_.bottom, xl, box_.bottom - pic.textHeight(text) / 2, kBlack);
    return true;
  }

  // The first plot leads to the partial plot under two conditions. The title must be the one the
  // constructor sets for a single series, because a two-series run does not delete a partial file
  // left from earlier; and the file must exist. Otherwise the user returns to the variable
  // selection.
  void Done() override {
    if (!partial_ && Trimmed(savedTitle_) == "Plot of the auto-correlation function" &&
        FileExists(PicturePath(kPartialPlotFile)) == 1) {
      ui::Post([] { ShowFormByName("AAUTO3"); });
      return;
    }
    RestartVariableSelection();
  }

 private:
  // Draws the frame, the curve, the zero line and, for partials, the bands. The vertical range is
  // -S to S, so zero stays in the middle.
  void DrawPlot(const std::string& caption, std::vector<double> v, std::vector<double> s) {
    const size_t N = v.size();
    m_ = static_cast<int>(N) - 1;
    const std::string M = std::to_string(m_);
    double S = 1.0;
    std::vector<std::array<double, 4>> bands(N);
    if (partial_) {
      double hi = 0, lo = 0;
      for (size_t i = 0; i < N; ++i) {
        bands[i] = {v[i] + s[i], v[i] - s[i], v[i] + 2 * s[i], v[i] - 2 * s[i]};
        hi = std::max(hi, bands[i][2]);
        lo = std::min(lo, bands[i][3]);
      }
      // S is at least 1 and grows to hold the widest band. A coefficient of -0.95 with error 0.1
      // reaches -1.15, so S becomes 1.15 if no other band reaches further.
      S = std::max({hi, -lo, 1.0});
    }
    ScaledPicture pic(*Picture1, 1.0, 1.1);
    pic.clear();
    const double th = std::max({pic.textHeight("0"), pic.textHeight(M), pic.textHeight(caption)});
    const double left = std::max(0.01, pic.textWidth("0") / 2);
    const double rm = RightLabelRoom({pic.textWidth(S > 1 ? "-" + Trimmed(FormatNum(S, "#0.00")) : "-1")},
                                     {pic.textWidth(M)}, pic.edgeRoom(), left);
    const double H = 1.0 - 2 * th;
    // The partial correlations leave room right of the last lag for its bands.
    const double last = 1.0 - (partial_ ? 1.5 * rm : rm);
    // A reference to the member, not a copy: Readout() and Mark() convert positions with the
    // geometry of the latest drawing.
    PlotBox& box = box_;
    box = BoxBetween(left, 1.0 - rm, th, th + H);
    box.height = H;
    // Set after BoxBetween on purpose. The width covers the lag span, which for partials ends left
    // of the frame's right edge, so conversions between lag and position must use width and not
    // right - left.
    box.width = last - left;
    box.low = 0;
    box.high = m_;
    box.floor = -S;
    box.fmax = S;
    box.reach = 1.0;
    pic.print(box.left, 0, caption, kBlack);
    pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
    const double middle = box.YOf(0);
    // Starts at 1 because each step joins a point to the one before it. The dotted zero line is
    // drawn in the same pieces.
    for (size_t i = 1; i < N; ++i) {
      pic.line(box.XAt(i - 1, N), box.YOf(v[i - 1]), box.XAt(i, N), box.YOf(v[i]), kBlack);
      DottedLine(pic, box.XAt(i - 1, N), middle, box.XAt(i, N), middle, kBlack, 4, 3);
    }
    if (partial_) {
      for (size_t i = 0; i < N; ++i)
        for (double b : bands[i]) {
          const double y = box.YOf(b);
          // Skips dots outside the picture, whose scale set above runs from 0 to 1.1.
          if (y > 0 && y < 1.1) pic.dot(box.XAt(i, N), y, kBlack, 3);
        }
    }
    // The edges carry the values they stand for: -S and S when the bands widen the range.
    const std::string topLabel = S > 1 ? Trimmed(FormatNum(S, "#0.00")) : "1";
    const std::string bottomLabel = S > 1 ? "-" + topLabel : "-1";
    pic.print(box.right, box.top, topLabel, kBlack);
    pic.print(box.right, box.bottom - pic.textHeight(bottomLabel), bottomLabel, kBlack);
    pic.print(left - pic.textWidth("0") / 2, box.bottom, "0", kBlack);
    pic.print(last - pic.textWidth(M) / 2, box.bottom, M, kBlack);
    // The clean copy that "Restore picture" puts back; a failure only means a redraw then.
    (void)Picture1->saveImageAs(CleanPicturePath(), "BMP");
  }

  bool partial_;
  int m_ = 1;
  PlotBox box_ = BoxBetween(0, 0, 0, 1);  // no lags before the first drawing
};

}  // namespace

int DefaultLagCount(int n) { return static_cast<int>(std::lrint(n / 3.0)); }

// Resets the results, then sets the limits of the selection: one or two series. The form named
// here must be registered below under the same name.
void StartEchoscan() {
  E() = EchoState{};
  StartViewingProgram({.minimum = 1,
                       .maximum = 2,
                       .variablesTitle = "Select a time series for the auto- or cross-correlation function",
                       .observationsTitle = "Selected time series for the auto- or cross-correlation function",
                       .firstForm = "AAUTOSS"});
}

// Forms are opened by name, so these strings must match those passed to ShowFormByName. AAUTO2 and
// AAUTO3 are the same class and differ in the last argument, which selects the partial plot.
void RegisterEchoscanForms() {
  RegisterSelectionForms();
  ui::RegisterForm("AAUTOSS", [] { return std::make_unique<AAutoSS>(); });
  ui::RegisterForm("AAUTO1", [] { return std::make_unique<AAuto1>(); });
  ui::RegisterForm("AAUTO2", [] {
    return std::make_unique<CorrelogramPlot>("AAUTO2", " Plot of the auto/cross correlation function", false);
  });
  ui::RegisterForm("AAUTO3", [] {
    return std::make_unique<CorrelogramPlot>("AAUTO3", " Plot of the partial autocorrelation function", true);
  });
}

}  // namespace tav
