/*
 * Computes the periodogram of one chosen series, lists it and plots it. Spectra1 takes the option,
 * computes the ordinates, writes them to the periodogram file and shows the listing; Spectra2
 * reads that file back and draws it, with a pointer readout and a zoom. The ordinates pass between
 * the two forms through the file, but the option passes through PeriodogramOption(), so both have
 * to be set before Spectra2 opens. Input that cannot be used leads back to the variable selection.
 */
#include "analysis/descriptive/SPECTRA/spectra.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/descriptive/viewing_session.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/file_replace.h"
#include "files/session_file_names.h"
#include "files/write_failure.h"
#include "forms/observation_label.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "num/distributions/f_distribution.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/plotting/function_plot_layout.h"
#include "text/timeseries/periodogram_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The writer, the reader and the deletion on restart all use this one name, so they refer to the
// same file.
const char* const kPlotFile = kSpectraPlotFile;
constexpr ui::Color kBlue = ui::Rgb(0, 0, 128), kGreen = ui::Rgb(0, 128, 0), kRed = ui::Rgb(128, 0, 0);

// The choice shared by both forms: 1 leaves the ordinates as they are, 2 standardizes them, 3
// standardizes them and adds the significance lines to the plot.
int& PeriodogramOption() {
  static int option = 2;
  return option;
}

// The restart deletes the program's own files only: the periodogram and its clean picture.
void DeleteOwnFiles() {
  // With an error code, remove does not throw when the file cannot be deleted; the result is
  // ignored, and a file that does not exist is no error.
  std::error_code ec;
  std::filesystem::remove(PicturePath(kPlotFile), ec);
  DeleteCleanPicture();
}

// One form with two stages: first the formulas and the options, then, after Compute, the listing
// in their place.
class Spectra1 : public ui::Form {
 public:
  Spectra1() : Form("SPECTRA1") {
    move(0, 0, 9480, 6675);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 255);
    Label0->setCaption(" Periodogram function");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 360, 9015, 4335);
    Picture1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4800, 9015, 975);
    Frame1->setCaption("Periodogram options");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 240, 1695, 255, Frame1);
    Option2->setCaption("Standardize 1");
    Option3 = &add(Kind::OptionButton, "Option3", 120, 540, 1935, 375, Frame1);
    Option3->setCaption("Standardize 2");
    Option1 = &add(Kind::OptionButton, "Option1", 2040, 240, 2055, 255, Frame1);
    Option1->setCaption("Do not standardize");
    Label1 = &add(Kind::Label, "Label1", 4200, 150, 4635, 765, Frame1);
    Label1->setCaption(
        "The option 'Standardize 2' includes confidence bands based on the Gaussian white noise assumption.");
    Label1->setWordWrap(true);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 2175, 375);
    Command3->setCaption("Cancel");
    Command4 = &add(Kind::CommandButton, "Command4", 3480, 5880, 2175, 375);
    Command4->setCaption("Write to output file");
    Command2 = &add(Kind::CommandButton, "Command2", 6960, 5880, 2175, 375);
    Command2->setCaption("Options OK");
    // Occupies the same place as Command2. Compute hides that button before it shows this one, so
    // the two are not visible together.
    Command1 = &add(Kind::CommandButton, "Command1", 6960, 5880, 2175, 375);
    Command1->setCaption("Continue");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9015, 5295);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      for (Control* c : {Text1, Command1, Command4}) c->setVisible(false);
      // Loading the form returns to option 2, together with the button that shows it, so the
      // choice of an earlier run is not carried over.
      PeriodogramOption() = 2;
      Option2->setValue(1);
      Text1->setText("");
      show();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      DrawFormulas();
    };
    Option1->onClick = [] { PeriodogramOption() = 1; };
    Option2->onClick = [] { PeriodogramOption() = 2; };
    Option3->onClick = [] { PeriodogramOption() = 3; };
    Command3->onClick = [this] {
      Command3->setEnabled(false);
      RestartVariableSelection();
    };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      setMousePointer(11);
      ShowFormByName("SPECTRA2");
    };
    Command4->onClick = [this] {
      // Disabled at once: the listing goes into the output text once.
      Command4->setEnabled(false);
      const OutputAppend appended = AppendSessionText("\r\n" + Text1->text());
      SayUnappendedText(appended, "The listing", ProgramName());
    };
    Command2->onClick = [this] { Compute(); };
  }

 private:
  // The formulas of the method, written into the picture.
  void DrawFormulas() {
    ScaledPicture pic(*Picture1, 1.0, 1.0);
    pic.clear();
    const std::vector<std::string> lines = {
        "The periodogram of X(1),...,X(n), n = 2m + 1 odd:",
        "",
        "   P(k) = (2/n) [ (SUM X(t) cos(t.L(k)))^2 + (SUM X(t) sin(t.L(k)))^2 ],  sums over t = 1,...,n,",
        "   at the Fourier frequencies L(k) = 2.pi.k/n, k = 0,1,...,m.",
        "",
        "The standardized periodogram, with S = P(1) + ... + P(m):",
        "",
        "   p(0) = (m-1) P(0) / S,    p(k) = (m-1) P(k) / (S - P(k)) for k > 0.",
        "",
        "If X(t) - E[X(t)] is Gaussian white noise, p(k) is F(2,2m-2) distributed for k > 0,",
        "and p(0) is F(1,2m-2) distributed when the mean is zero."};
    double y = 0.03;
    for (const std::string& line : lines) {
      pic.print(0.02, y, line, kBlack);
      // The step is measured on a fixed text with a capital and a descender, so the empty lines
      // advance as far as the printed ones.
      y += 1.15 * pic.textHeight("Xg");
    }
  }

  // Works in a fixed order: read the sample, compute, check the size, write the file, show the
  // listing. Any failure ends in Refuse, which leaves the form, so the buttons disabled at the
  // start are not enabled again.
  void Compute() {
    const SelectionSettings& sel = Sel();
    const int option = PeriodogramOption();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    setMousePointer(11);
    const int t1 = sel.FirstChosenObs, t2 = sel.LastChosenObs;
    std::vector<double> x;
    const double code = S().MissingValueCode;
    for (int t = t1; t <= t2; ++t) {
      // Stored first and then tested through x.back(); a missing-value code of zero turns the test
      // off. A gap cannot simply be left out, since the sums run over consecutive t.
      x.push_back(SelectedDataValue(t, 1));
      if (code != 0 && x.back() == code)
        return Refuse("The chosen sample has a missing value at observation " + Trimmed(ObservationLabel(t)) +
                      ". The periodogram needs an unbroken series.");
    }
    // Options 2 and 3 ask for the same standardized ordinates; the significance lines of option 3
    // are added when Spectra2 draws.
    const Periodogram p = ComputePeriodogram(x, option != 1);
    if (p.status != NumericStatus::Success) {
      switch (p.failure) {
        case PeriodogramFailure::TooFewObservations:
          return Refuse("The periodogram needs at least three observations.");
        // Three observations give m = 1, and then both the factor m - 1 and the divisor S - P(1)
        // are zero. Five observations give m = 2, the smallest case that can be standardized.
        case PeriodogramFailure::NeedsTwoOrdinates:
          return Refuse("The standardized periodogram needs at least five observations.");
        // If a single ordinate P(k) is not zero, S equals P(k) and the divisor S - P(k) vanishes;
        // if all are zero, S itself does.
        case PeriodogramFailure::NoVariation:
          return Refuse("The periodogram ordinates of " + Trimmed(SelectedVariableName(1)) +
                        " are zero at all frequencies but one at most: they cannot be standardized.");
        // The bound named here is the limit of double precision; the check after the switch
        // applies the smaller limit of single precision.
        case PeriodogramFailure::TooLarge:
          return RefuseTooLarge("1.7E+308");
        default:
          return Refuse("The series has a value that is not a number.");
      }
    }
    // The periodogram file holds single precision numbers.
    if (p.ordinate.cwiseAbs().maxCoeff() > std::numeric_limits<float>::max()) return RefuseTooLarge("3.4E+38");
    PeriodogramNames names;
    names.x = Trimmed(SelectedVariableName(1));
    names.first = Trimmed(ObservationLabel(t1));
    // Uses p.n and not t2, because the method works with an odd number n = 2m + 1. If a sample
    // from 1 to 10 is cut to n = 9, the label is that of observation 9.
    names.last = Trimmed(ObservationLabel(t1 + p.n - 1));
    // Written before Command1 becomes visible, because SPECTRA2, which that button opens, reads
    // this file. If the writing fails, the user does not get that far.
    if (!ReplaceHandOverFileContents(PicturePath(kPlotFile), PeriodogramPlotFile(names, p, option)))
      return Refuse("The periodogram file TAVOLIN.DAT/SPECTRA.TMP could not be written" +
                    WriteFailureSuffix(PicturePath(kPlotFile)) + ".");
    Frame1->setVisible(false);
    Picture1->setVisible(false);
    Command2->setVisible(false);
    Command3->setVisible(false);
    Text1->setVisible(true);
    bool headOnly = false;
    // m = 300 corresponds to n = 601 observations. The normal mouse pointer returns before the
    // question, since the program is now waiting for the user.
    if (p.m >= 300) {
      setMousePointer(0);
      headOnly = MessageBox("Tavolin is about to write p(k) for k = 0,1,.., " + Trimmed(NumToText(p.m)) +
                                " in the text box. This may take several minutes. The information involved is "
                                "not essential, though. Would you like to skip writing?",
                            52, "Writing periodogram") == 6;
    }
    Text1->setText(PeriodogramListing(names, p, option, headOnly));
    // A shortened listing cannot be sent to the output file, as its button stays hidden.
    Command4->setVisible(!headOnly);
    Command1->setVisible(true);
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  // The bound is text for the message only; the callers have already made the comparison, against
  // the double or the single precision limit.
  void RefuseTooLarge(const std::string& bound) {
    Refuse("The periodogram ordinates of " + Trimmed(SelectedVariableName(1)) + " are too large (beyond " + bound +
           "): choose the standardized periodogram, or divide the series by a power of ten.");
  }

  // Ends the computation: normal pointer, message, then back to the variable selection. A caller
  // has to return straight after it, as Compute does by returning the call itself.
  void Refuse(const std::string& message) {
    setMousePointer(0);
    ShowMessage(message, 16, "Periodogram");
    RestartVariableSelection();
  }

  Control *Label0, *Picture1, *Frame1, *Option1, *Option2, *Option3, *Label1, *Command3, *Command4, *Command2,
      *Command1, *Text1;
};

// The contents of the periodogram file. p has m + 1 entries, so that p[k] is the ordinate at
// frequency number k, including k = 0.
struct PeriodogramFile {
  int m = 0;
  std::string title;
  std::vector<double> p;
};

// Expects m on the first line, the quoted title on the second and then the ordinates for k = 0 to
// m, one per line. The result is empty if the file cannot be read, is too short or has an invalid
// number, so a half-read periodogram is not returned.
std::optional<PeriodogramFile> ReadPeriodogramFile() {
  std::string bytes;
  if (!ReadFileContents(PicturePath(kPlotFile), bytes)) return std::nullopt;
  const std::vector<std::string> lines = SplitResultLines(bytes);
  if (lines.size() < 2) return std::nullopt;
  const NumberReading m = ReadNumber(lines[0]);
  // The range is tested before the conversion to int, and m is at least 1, so there is at least
  // one segment to draw.
  if (!m.valid || m.value < 1 || m.value > 32767) return std::nullopt;
  PeriodogramFile f;
  f.m = static_cast<int>(m.value);
  f.title = Trimmed(StripQuotesCopy(lines[1], 0));
  // Two heading lines and m + 1 ordinates: m = 2 needs five lines, and the loop below then reads
  // lines[2] to lines[4].
  if (lines.size() < static_cast<size_t>(f.m) + 3) return std::nullopt;
  for (int k = 0; k <= f.m; ++k) {
    const NumberReading v = ReadNumber(lines[static_cast<size_t>(k) + 2]);
    if (!v.valid) return std::nullopt;
    f.p.push_back(v.value);
  }
  return f;
}

// Shows the ordinates t1_ to t2_ of the file. Draw leaves the plot geometry in box_, hR_ and hC_;
// Pointer turns a mouse position into a frequency number with it, and DoubleClick prints the marks
// with both, so Draw has to come first.
class Spectra2 : public ui::Form {
 public:
  Spectra2() : Form("SPECTRA2") {
    move(0, 0, 9480, 6900);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Plot of the periodogram");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 500, 2055, 375);
    Command1->setCaption("Save this picture");
    Command6 = &add(Kind::CommandButton, "Command6", 2400, 500, 2055, 375);
    Command6->setCaption("How to print pictures");
    Command2 = &add(Kind::CommandButton, "Command2", 4800, 500, 2055, 375);
    Command2->setCaption("Done");
    Command3 = &add(Kind::CommandButton, "Command3", 7080, 500, 2055, 375);
    Command3->setCaption("Restore picture");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9015, 3495);
    Picture1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 4560, 8895, 495);
    Label1->setCaption(
        "Move the mousepointer over the picture in order to see the cycle (period). Double click the picture to "
        "print the cycle period.");
    Label1->setWordWrap(true);
    Label2 = &add(Kind::Label, "Label2", 120, 5040, 8895, 495);
    Label2->setCaption(
        "If you want to enlarge a section of the periodogram, click on the 'Zoom in' button, and follow the "
        "instructions to be given here.");
    Label2->setWordWrap(true);
    Label2->setForeColor(ui::Rgb(0, 0, 192));
    Command8 = &add(Kind::CommandButton, "Command8", 6120, 5640, 1455, 375);
    Command8->setCaption("Oops");
    Command4 = &add(Kind::CommandButton, "Command4", 7680, 5640, 1455, 375);
    Command4->setCaption("Zoom in");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      zoomSelecting_ = false;
      Command8->setVisible(false);
      // Pointer overwrites the title with its readout, so the original is kept to be put back when
      // the mouse leaves the plot.
      savedTitle_ = Label0->caption();
      Command3->setEnabled(false);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      file_ = ReadPeriodogramFile();
      show();
      // Without a file nothing is drawn. Saving and zooming are disabled here, and Pointer,
      // DoubleClick and the handler of Command8 return at once when file_ is empty.
      if (!file_) {
        ShowMessage("The periodogram file TAVOLIN.DAT/SPECTRA.TMP is missing or corrupt.", 16, ProgramName());
        Command1->setEnabled(false);
        Command4->setEnabled(false);
        return;
      }
      Draw(0, file_->m);
      savedInstructions_ = Label2->caption();
    };
    onMouseMove = [this](int, int, double, double) { Label0->setCaption(savedTitle_); };
    // The factor 1.01 is the horizontal scale that Draw gives to ScaledPicture, so both use the
    // same coordinates: the middle of the picture becomes 0.505. Change one and the other has to
    // follow.
    Picture1->onMouseMove = [this](int, int, double xTwips, double) { Pointer(xTwips / Picture1->width() * 1.01); };
    Picture1->onDblClick = [this] { DoubleClick(); };
    Command1->onClick = [this] { SaveShownPicture(*this, *Label0, *Command1, *Picture1, "PG", 6); };
    Command6->onClick = [] { ShowSideFormByName("APicPrn"); };
    Command2->onClick = [this] { FinishPlot(*Command2, RestartVariableSelection); };
    Command3->onClick = [this] { RestoreShownPicture(*this, *Command3, *Picture1); };
    Command4->onClick = [this] {
      // A range of six ordinates or fewer, such as k = 10 to 15, is not enlarged further. Zooming
      // stays disabled until 'Again' brings back the whole periodogram.
      if (t2_ - t1_ <= 5) {
        Command4->setEnabled(false);
        Command8->setCaption("Again");
        Command8->setVisible(true);
        Label2->setCaption("The period is too small. Click 'Again' to restore the original periodogram.");
        return;
      }
      // Without a clean copy the marks only stay until the section is drawn.
      (void)RestoreCleanPicture(*Picture1);
      Label2->setCaption(
          "Double click the borders of the section which you want to enlarge, or click 'Oops' to restore the "
          "original periodogram.");
      Command3->setEnabled(false);
      Command4->setEnabled(false);
      Command8->setVisible(true);
      // From here on DoubleClick records borders as well as printing marks; old borders are
      // dropped so that the next two clicks make the pair.
      zoomSelecting_ = true;
      borders_.clear();
    };
    // Serves as both 'Oops' and 'Again': it gives up a selection in progress, or leaves an
    // enlarged section, and redraws the range from 0 to m. It stays visible after a zoom for that
    // purpose.
    Command8->onClick = [this] {
      if (!file_) return;
      zoomSelecting_ = false;
      borders_.clear();
      Command4->setEnabled(true);
      Command8->setCaption("Oops");
      Draw(0, file_->m);
      Label2->setCaption(savedInstructions_);
      Command8->setVisible(false);
    };
  }

 private:
  // The file holds m but not n; since n = 2m + 1, m = 50 gives 101.
  int N() const { return 2 * file_->m + 1; }
  std::string Radius(int k) const { return Trimmed(FormatNum(GridPointRadius(k, N()), "###0.00000")); }
  // The cycle is 2 pi divided by the radius, with 4 atan(1) as pi. Callers handle k = 0
  // themselves, because its cycle is infinite.
  std::string Cycle(int k) const {
    return Trimmed(FormatNum(2.0 * 4.0 * std::atan(1.0) / GridPointRadius(k, N()), "#########0.00"));
  }

  // Finds the vertical scale first, then measures the labels, derives the margins from them and
  // draws last. It needs file_ and a range within 0 to m, and its result in box_ holds until the
  // next call.
  void Draw(int t1, int t2) {
    Command3->setEnabled(false);
    t1_ = t1;
    t2_ = t2;
    const int m = file_->m, option = PeriodogramOption();
    const auto radiusText = [this](int k) {
      return k == 0 ? std::string("0") : Trimmed(FormatNum(GridPointRadius(k, N()), "#####0.00"));
    };
    // The axis ends show n / k as a whole number: n = 101 and k = 4 give 25, whereas the pointer
    // readout has two decimals.
    const auto cycleText = [this](int k) {
      return k == 0 ? std::string() : Trimmed(FormatNum(static_cast<double>(N()) / k, "################0"));
    };
    const std::string r1 = radiusText(t1), r2 = radiusText(t2), c1 = cycleText(t1), c2 = cycleText(t2);
    const std::string k1 = Trimmed(NumToText(t1)), k2 = Trimmed(NumToText(t2));
    // The second degrees of freedom of the F distribution. With m = 1 it is zero and there are no
    // critical values, hence the tests for d > 0.
    const int d = 2 * m - 2;
    // Indexed by the first degrees of freedom, 1 or 2; entry 0 is not used.
    double c5[3] = {0, 0, 0}, c10[3] = {0, 0, 0};
    double ymax = 0;
    if (option == 3 && d > 0) {
      for (int df : {1, 2}) {
        c5[df] = FCritical(df, d, 5);
        c10[df] = FCritical(df, d, 10);
      }
      // Leaves a tenth of room above the 5% line for k > 0. The line for k = 0 is higher and
      // counts only when it is shown: with d = 100 the values are about 3.09 and 3.94, so ymax
      // starts at 3.40, or at 3.94 when t1 is 0.
      ymax = 1.1 * c5[2];
      if (t1 == 0 && c5[1] > ymax) ymax = c5[1];
    }
    for (int k = t1; k <= t2; ++k) ymax = std::max(ymax, file_->p[static_cast<size_t>(k)]);
    // All-zero ordinates: the scale still has a height.
    if (!(ymax > 0)) ymax = 1;
    ScaledPicture pic(*Picture1, 1.01, 1.2);
    pic.clear();
    // Kept as members because DoubleClick prints its marks in the same rows as the labels drawn
    // here.
    hR_ = std::max(pic.textHeight("Radius: " + r1), pic.textHeight("Radius: " + r2));
    hC_ = std::max(pic.textHeight("Cycle period:" + c1), pic.textHeight("Cycle period:" + c2));
    // The top label states the value at the top edge of the plot area.
    const std::string T = ScaleLabel(ymax, ScaleLabels::Scientific) + " ";
    const double wlab = std::max({pic.textWidth("Radius: "), pic.textWidth("Cycle period: "), pic.textWidth("k: ")});
    // The labels at the left end are centred on the edge of the box, so half of their width has to
    // fit beside the row names.
    const double left = wlab + std::max({0.01, pic.textWidth(r1) / 2, pic.textWidth(c1) / 2});
    const double right =
        1 - RightLabelRoom({pic.textWidth(T), pic.textWidth("0")},
                           {pic.textWidth(r2), pic.textWidth(c2), pic.textWidth(k2)}, pic.edgeRoom(), 0.01);
    const std::string note =
        option == 3
            ? "The horizontal lines are the 5 and 10% pointwise significance levels if X(t)-E[X(t)] is white noise"
            : "";
    // The same margin is used above and below, large enough for the first two label rows as well
    // as for the title with its note.
    const double H = std::max(hR_ + hC_, pic.textHeight(file_->title)) + (note.empty() ? 0 : pic.textHeight(note));
    // A reference, so that filling box also updates box_ for the mouse handlers.
    PlotBox& box = box_;
    box = BoxBetween(left, right, H, 1 - H);
    box.height = 1 - 2 * H;
    box.low = t1;
    box.high = t2;
    box.fmax = ymax;
    box.reach = 1.0;
    pic.print(0, 0, file_->title, kBlack);
    if (!note.empty()) pic.print(0, pic.textHeight(file_->title), note, kBlack);
    pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
    // Starts at t1 + 1 because each step joins ordinate k - 1 to ordinate k.
    for (int k = t1 + 1; k <= t2; ++k) {
      const double xa = box.XOf(k - 1), xb = box.XOf(k);
      pic.line(xa, box.YOf(file_->p[static_cast<size_t>(k - 1)]), xb, box.YOf(file_->p[static_cast<size_t>(k)]), kBlue);
      if (option == 3 && d > 0) {
        // The segment from 0 to 1 uses the critical values for k = 0, with one degree of freedom;
        // the others use two. The lines therefore jump at k = 1 when the plot starts at zero.
        const int df = (t1 == 0 && k == 1) ? 1 : 2;
        pic.line(xa, box.YOf(c5[df]), xb, box.YOf(c5[df]), kGreen);
        pic.line(xa, box.YOf(c10[df]), xb, box.YOf(c10[df]), kRed);
      }
    }
    const std::vector<AxisTick> scale = ValueTicks(box, ScaleLabels::Scientific);
    pic.print(box.right, scale[0].at, T, kBlack);
    // Raised by its own height, so that the text ends at the tick instead of starting there.
    pic.print(box.right, scale[1].at - pic.textHeight(scale[1].label), scale[1].label, kBlack);
    const double rows[3] = {box.bottom, box.bottom + hR_, box.bottom + hR_ + hC_};
    const std::string names[3] = {"Radius:", "Cycle period:", "k:"};
    const std::string lowEnd[3] = {r1, c1, k1}, highEnd[3] = {r2, c2, k2};
    for (int i = 0; i < 3; ++i) {
      pic.print(0, rows[i], names[i], kBlack);
      pic.print(box.left - pic.textWidth(lowEnd[i]) / 2, rows[i], lowEnd[i], kBlack);
      pic.print(box.right - pic.textWidth(highEnd[i]) / 2, rows[i], highEnd[i], kBlack);
    }
    Command1->setEnabled(true);
    // The clean copy that "Restore picture" puts back; a failure only means a redraw then.
    (void)Picture1->saveImageAs(CleanPicturePath(), "BMP");
  }

  // Translates a horizontal position into a frequency number and shows its radius and cycle in the
  // title. The index and position are kept for DoubleClick, whose event brings no coordinates.
  void Pointer(double x) {
    if (!file_) return;
    double r = (x - box_.left) / box_.width;
    if (r < 0 || r > 1) {
      // Beside the plot, the index becomes -1 and a double click does nothing. While a section is
      // being chosen, the position moves to the nearer edge instead, which makes the first and
      // last ordinates easy to pick.
      if (!zoomSelecting_) {
        pointerIndex_ = -1;
        Label0->setCaption(savedTitle_);
        return;
      }
      r = std::clamp(r, 0.0, 1.0);
      x = r < 0.5 ? box_.left : box_.right;
    }
    const int k = t1_ + ObservationOffset(r, t2_ - t1_);
    pointerIndex_ = k;
    Label0->setCaption(k == 0 ? std::string(" Mousepointer: Radius=0, Cycle=infinite, k = 0")
                              : " Mousepointer: Radius=" + Radius(k) + ", Cycle=" + Cycle(k) + ", k =" + NumToText(k));
    currentX_ = x;
  }

  void DoubleClick() {
    if (!file_ || pointerIndex_ < 0) return;
    Command3->setEnabled(true);
    double x = currentX_;
    if (x < box_.left || x > box_.right) {
      if (!zoomSelecting_) return;
      x = std::clamp(x, box_.left, box_.right);
    }
    const int k = pointerIndex_;
    // k = 0 gets fixed texts, since Cycle would divide by a zero radius.
    const std::string R = k == 0 ? "0" : Radius(k), C = k == 0 ? "inf." : Cycle(k), K = Trimmed(NumToText(k));
    ScaledPicture pic(*Picture1, 1.01, 1.2);
    const double bottom = box_.bottom;
    pic.print(x - pic.textWidth(R) / 2, bottom, R, kBlack);
    pic.print(x - pic.textWidth(C) / 2, bottom + hR_, C, kBlack);
    pic.print(x - pic.textWidth(K) / 2, bottom + hR_ + hC_, K, kBlack);
    pic.line(x, bottom, x, bottom - pic.textHeight(R) / 2, kBlack);
    if (zoomSelecting_) {
      // The marks are already printed at this point; the second border starts the zoom, which
      // redraws the picture without them.
      borders_.push_back(k);
      if (borders_.size() == 2) ZoomToSelection();
    }
  }

  // Accepts the two borders in either order and widens a narrow choice to five ordinates.
  void ZoomToSelection() {
    const int m = file_->m;
    int a = std::min(borders_[0], borders_[1]), b = std::max(borders_[0], borders_[1]);
    a = std::max(a, 0);
    b = std::min(b, m);
    // With m = 50, borders 10 and 11 become 10 to 14. Borders 49 and 50 would reach 53, so the
    // section is moved back to 46 to 50.
    if (b - a + 1 < 5) {
      b = a + 4;
      if (b > m) {
        b = m;
        a = std::max(0, m - 4);
      }
    }
    // The selection is closed before drawing, so later double clicks only print marks; a and b
    // already hold the borders that are cleared here.
    zoomSelecting_ = false;
    borders_.clear();
    Command4->setEnabled(true);
    Label2->setCaption(savedInstructions_);
    Draw(a, b);
  }

  // Empty until the first activation, and still empty afterwards if the file could not be read.
  std::optional<PeriodogramFile> file_;
  int t1_ = 0, t2_ = 1, pointerIndex_ = -1;
  bool zoomSelecting_ = false;
  std::vector<int> borders_;
  PlotBox box_;
  double hR_ = 0, hC_ = 0, currentX_ = 0;
  std::string savedTitle_, savedInstructions_;
  Control *Label0, *Command1, *Command6, *Command2, *Command3, *Picture1, *Label1, *Label2, *Command8, *Command4;
};

}  // namespace

// Exactly one series can be chosen, which is why Compute reads variable 1 only. DeleteOwnFiles is
// handed over as a callback, so a periodogram of an earlier series does not remain for SPECTRA2.
void StartSpectra() {
  StartViewingProgram({.minimum = 1,
                       .maximum = 1,
                       .variablesTitle = "Select the time series for the periodogram",
                       .observationsTitle = "Select a subset of observations",
                       .firstForm = "SPECTRA1"},
                      DeleteOwnFiles);
}

// SPECTRA1 is opened by the name in StartSpectra and SPECTRA2 by the one in Spectra1, so these
// names have to agree with both.
void RegisterSpectraForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SPECTRA1", [] { return std::make_unique<Spectra1>(); });
  ui::RegisterForm("SPECTRA2", [] { return std::make_unique<Spectra2>(); });
}

}  // namespace tav
