// The window artdata1: a regression or discrete-choice data set designed in
// steps on one form (the sample, the X variables as functions of a + BZ,
// the coefficients, the model type and the errors), generated, described by
// its model text and staged for the installation.
#include <Eigen/Core>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"
#include "files/generator_files.h"
#include "forms/command_button.h"
#include "num/generator/regression_generation.h"
#include "num/linalg/matrix_inversion.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/generator/coefficient_text.h"
#include "text/generator/panel_texts.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

// Shown when a box yields fewer numbers than its step needs. Items that are no numbers are passed
// over, so "1 x" typed where two entries are wanted counts as one and ends here.
constexpr const char* kNotEnoughEntries = "Not enough entries! Try again.";
constexpr const char* kCommaBetweenDigits = "A comma separates entries: write decimals with a point (1.5)! Try again.";
// Applied to the intercept alone, whose value is read back from the formatted text: an entry of
// 2.1234567 is generated as 2.12346. B, a and the slopes keep the value as read.
constexpr const char* kDesignNumberPattern = "#########0.#####";

// Function code c stands at index c - 1. With one X variable these texts fill the list itself, and
// for any number of them they are what goes into the functions file.
const char* const kXFunctionTexts[8] = {"X = Z",        "X = abs(Z)",   "X = Z^2",     "X = exp(Z)",
                                        "X = max(Z,0)", "X = min(Z,0)", "X = sign(Z)", "X = [sign(Z) + 1]/2"};
// Order and wording both carry meaning. The first seven positions are cast to CountModel, and the
// handlers compare the texts: "Logit", "Probit", "Poisson" and "Linear Regression" as a whole, the
// others by the prefixes "Binomial" and "Negative". Changing an entry means changing those tests
// as well.
const char* const kRegressionModelTypes[8] = {"Logit",
                                              "Probit",
                                              "Poisson",
                                              "Binomial Logit",
                                              "Binomial Probit",
                                              "Negative Binomial Logit",
                                              "Negative Binomial Probit",
                                              "Linear Regression"};
// The position in the list is cast directly to ErrorLaw, so the order here must follow that
// enumeration.
const char* const kRegressionErrorLaws[3] = {"N(0,1)", "Logistic", "Student t(k)"};

// The largest k the 16-bit count of the data set's header and of the draws
// can carry.
constexpr int kLargestCountParameter = 32767;

// The list entry of function `code` (1..8) for X(i) of m.
std::string FunctionEntry(int code, int i, int m) {
  // A single variable is called X, without an index. The code must lie in 1..8, since it indexes
  // the table unchecked; ChooseFunction and FillFunctionList keep to that range.
  if (m == 1) return kXFunctionTexts[code - 1];
  return XFunctionListText(code, i);
}

// The numbers of a text, in order: separated by commas, blanks or line
// breaks, "." the decimal mark. An item that is no number is passed over.
// None when fewer than `count` are there; the first `count` otherwise.
std::optional<std::vector<double>> ReadDesignNumbers(const std::string& text, std::size_t count) {
  // Example: "1, x +2.5" read for two numbers gives 1 and 2.5, and read for three gives none.
  // Reading stops as soon as the wanted count is reached, so what follows the last needed number
  // is not looked at.
  std::vector<double> out;
  std::size_t i = 0;
  while (i < text.size() && out.size() < count) {
    const auto separator = [](char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (i < text.size() && separator(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !separator(text[j])) ++j;
    // Separators at the end of the text leave an empty item, which is not a number to be tried.
    if (j > i) {
      std::string item = text.substr(i, j - i);
      // std::from_chars accepts a minus sign but no leading plus, so one plus is taken off first.
      // A lone "+" becomes an empty item, which does not parse and is passed over.
      if (item.front() == '+') item.erase(0, 1);
      double v = 0;
      const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
      // The whole item has to be consumed, so "1.5abc" does not count as 1.5. A value beyond the
      // range of double fails through the error code, and "inf" and "nan", which do parse, are
      // stopped by the finiteness test.
      if (ec == std::errc() && end == item.data() + item.size() && std::isfinite(v)) out.push_back(v);
    }
    i = j;
  }
  if (out.size() < count) return std::nullopt;
  return out;
}

// Whether the text holds more numbers than the step needs and a comma stands
// between two digits: "1,5" typed for one coefficient is 1.5 written with a
// decimal comma, which the reading above would take as 1 and 5 and then cut
// to 1 without a word.
bool DecimalCommaTyped(const std::string& text, std::size_t count) {
  // Only a comma with a digit directly on both sides counts, so "1, 5" does not raise the
  // suspicion. The loop condition is written as i + 1 < size because size - 1 would wrap around
  // for an empty text.
  bool between = false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i)
    between = between || (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0 &&
                          std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0);
  // One number more than needed must be readable. "1,5" for one coefficient gives two numbers and
  // is refused; the same text for two coefficients is a proper list of 1 and 5 and passes.
  return between && ReadDesignNumbers(text, count + 1).has_value();
}

// A coefficient as the boxes and the model text show it, at least ten
// characters wide, so the rows of a matrix line up.
std::string PaddedCoefficientText(double v) { return PadRight(CoefficientText(v), 10); }

std::string DesignFile(const char* name) { return InFolder(S().WorkFolder, name); }

// Binary mode writes the CR LF pairs of the texts unchanged; text mode on Windows would turn each
// LF into another CR LF. Without append the previous contents are dropped.
void WriteDesignFile(const char* name, const std::string& text, bool append) {
  std::ofstream out(DesignFile(name), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << text;
}

// A chain of steps on one form. Each step's OK handler reads its box, refuses a bad entry with a
// message and stays, or else stores the numbers in design_, adds to the model text and shows the
// next step. The counts n, m and k are not in fields but in label captions, read back when needed.
// Both kinds of model end in Generate, which either stages the data set and turns Cancel into
// Done, or goes back to the coefficients when the design gives no data.
class RegressionWindow : public ui::Form {
 public:
  // All controls of all steps are created here once; afterwards the steps only show, hide and
  // refill them. The seed is kept and not used until the data are drawn.
  explicit RegressionWindow(uint32_t seed) : Form("artdata1"), seed_(seed) {
    move(0, 0, 9480, 6780);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Artificial regression data generator");
    Label4 = &add(Kind::Label, "Label4", 120, 5760, 9135, 255);
    Label4->setForeColor(kTextRed);
    Label4->setFontBold(true);
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9135, 5295);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Cancelme = &AddCommandButton(*this, "Cancelme", "Cancel", 120, 6240, 2055);
    Cancelme->onClick = [this] { CancelOrDone(); };
    BuildSampleStep();
    BuildNumberStep();
    BuildXStep();
    BuildCoefficientStep();
    BuildModelTypeStep();
    onLoad = [this] { Load(); };
    // The title is styled at the first activation only; later activations change nothing.
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // --- The controls -----------------------------------------------------------

  Control& Button(const char* name, const std::string& caption, double left, double top, double width, Control* frame) {
    return AddCommandButton(*this, name, caption, left, top, width, frame);
  }

  void BuildSampleStep() {
    Frame1 = &add(Kind::Frame, "Frame1", 0, 0, 7215, 2895);
    Frame1->setCaption("Select the sample size (n)");
    SampleTxt = &add(Kind::Label, "SampleTxt", 240, 360, 1575, 255, Frame1);
    SampleTxt->setCaption("Sample size n =");
    SampleSize = &add(Kind::Label, "SampleSize", 1920, 360, 855, 255, Frame1);
    SampleSize->setForeColor(kTextRed);
    // This caption is the starting value of n itself, as N() parses it. The same holds for the
    // step size of 10 below, for NoX and for Degrees.
    SampleSize->setCaption("100");
    StepTxt = &add(Kind::Label, "StepTxt", 240, 720, 1935, 255, Frame1);
    StepTxt->setCaption("Change n in steps of");
    StepSize = &add(Kind::Label, "StepSize", 2280, 720, 855, 255, Frame1);
    StepSize->setForeColor(kTextNavy);
    StepSize->setCaption("10");
    ndown = &Button("ndown", "n -> n-10", 240, 1200, 1695, Frame1);
    nup = &Button("nup", "n -> n+10", 2040, 1200, 1695, Frame1);
    StepSized10 = &Button("StepSized10", "Step size / 10", 240, 1680, 1695, Frame1);
    StepSizex10 = &Button("StepSizex10", "Step size x 10", 2040, 1680, 1695, Frame1);
    nok = &Button("nok", "n OK", 240, 2280, 3495, Frame1);
    Frame6 = &add(Kind::Frame, "Frame6", 4080, 360, 2895, 1335, Frame1);
    Frame6->setCaption("Data type");
    Option1 = &add(Kind::OptionButton, "Option1", 120, 360, 2655, 255, Frame6);
    Option1->setCaption("Cross-section data");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 840, 2655, 255, Frame6);
    Option2->setCaption("Time series data");
    nup->onClick = [this] { StepN(+1); };
    ndown->onClick = [this] { StepN(-1); };
    StepSized10->onClick = [this] { ScaleStep(false); };
    StepSizex10->onClick = [this] { ScaleStep(true); };
    nok->onClick = [this] { AcceptN(); };
    // Both options share one handler that sets the pair together, so choosing one clears the
    // other. A double click does the same as a click.
    for (Control* o : {Option1, Option2}) {
      o->onClick = [this, o] { ChooseDataType(o); };
      o->onDblClick = o->onClick;
    }
  }

  void BuildNumberStep() {
    Frame2 = &add(Kind::Frame, "Frame2", 0, 0, 5295, 1935);
    Frame2->setCaption("Select the number of X variables (m)");
    Label1 = &add(Kind::Label, "Label1", 240, 360, 2655, 255, Frame2);
    Label1->setCaption("Number of X variables: m =");
    NoX = &add(Kind::Label, "NoX", 3000, 360, 495, 255, Frame2);
    NoX->setForeColor(kTextRed);
    NoX->setCaption("1");
    MaxM = &add(Kind::Label, "MaxM", 3600, 360, 1335, 255, Frame2);
    MaxM->setCaption("(max m = 5)");
    mdown = &Button("mdown", "m -> m - 1", 240, 840, 1575, Frame2);
    // m starts at 1, the lower limit, so there is nothing to step down to yet. StepM switches both
    // buttons from then on.
    mdown->setEnabled(false);
    mup = &Button("mup", "m -> m + 1", 1920, 840, 1575, Frame2);
    mok = &Button("mok", "m OK", 3600, 840, 1455, Frame2);
    mup->onClick = [this] { StepM(+1); };
    mdown->onClick = [this] { StepM(-1); };
    mok->onClick = [this] { AcceptM(); };
  }

  // Bmatrix, avector and FunctionList lie on the same spot, as do the buttons BOK and aok. The
  // handlers must therefore hide one before the next is used, in the order B, a, functions.
  void BuildXStep() {
    Frame3 = &add(Kind::Frame, "Frame3", 0, 0, 9135, 4575);
    Frame3->setCaption("Generation of the X variable(s)");
    Label2 = &add(Kind::Label, "Label2", 120, 300, 8895, 735, Frame3);
    Label2->setWordWrap(true);
    Bmatrix = &add(Kind::TextBox, "Bmatrix", 120, 1140, 5055, 2295, Frame3);
    Bmatrix->setMultiLine(true);
    Bmatrix->setScrollBars(3);
    avector = &add(Kind::TextBox, "avector", 120, 1140, 5055, 2295, Frame3);
    avector->setMultiLine(true);
    avector->setScrollBars(3);
    FunctionList = &add(Kind::ListBox, "FunctionList", 120, 1140, 5055, 2295, Frame3);
    BOK = &Button("BOK", "B OK", 120, 3600, 2055, Frame3);
    aok = &Button("aok", "a OK", 120, 3600, 2055, Frame3);
    Label3 = &add(Kind::Label, "Label3", 5400, 1140, 3615, 2295, Frame3);
    Label3->setWordWrap(true);
    Label3->setBackColor(kWhite);
    Label3->setBorderStyle(1);
    BOK->onClick = [this] { AcceptB(); };
    aok->onClick = [this] { AcceptA(); };
    FunctionList->onDblClick = [this] { ChooseFunction(); };
  }

  // The slopes and the intercept share one place in the frame, with their buttons also on top of
  // each other, so only one pair may be visible at a time.
  void BuildCoefficientStep() {
    Frame4 = &add(Kind::Frame, "Frame4", 0, 0, 7215, 3975);
    Frame4->setCaption("Specification of the model coefficients");
    Label5 = &add(Kind::Label, "Label5", 120, 300, 6975, 735, Frame4);
    Label5->setWordWrap(true);
    Label5->setBackColor(kWhite);
    Label5->setBorderStyle(1);
    slopes = &add(Kind::TextBox, "slopes", 120, 1140, 4095, 2175, Frame4);
    slopes->setMultiLine(true);
    slopes->setScrollBars(2);
    Intercept = &add(Kind::TextBox, "Intercept", 120, 1140, 4095, 375, Frame4);
    slopesok = &Button("slopesok", "Coefficients OK", 4440, 1140, 2535, Frame4);
    InterceptOK = &Button("InterceptOK", "Intercept OK", 4440, 1140, 2535, Frame4);
    slopesok->onClick = [this] { AcceptSlopes(); };
    InterceptOK->onClick = [this] { AcceptIntercept(); };
  }

  void BuildModelTypeStep() {
    Frame5 = &add(Kind::Frame, "Frame5", 0, 0, 9135, 4575);
    Frame5->setCaption("Specification of the model type");
    Label6 = &add(Kind::Label, "Label6", 120, 300, 8895, 735, Frame5);
    Label6->setWordWrap(true);
    Label6->setBackColor(kWhite);
    Label6->setBorderStyle(1);
    Label6->setCaption("Double-click your model choice");
    ProbLog = &add(Kind::ListBox, "ProbLog", 120, 1140, 3735, 2295, Frame5);
    ErrorDistr = &add(Kind::ListBox, "ErrorDistr", 120, 1140, 3735, 2295, Frame5);
    // Never made visible: the label only remembers the chosen model type, which AcceptK and
    // GenerateCounts read after the list has been hidden.
    ModelType = &add(Kind::Label, "ModelType", 120, 3600, 3735, 255, Frame5);
    ModelType->setVisible(false);
    // Serves two purposes: the k of the binomial and negative binomial models, and the degrees of
    // freedom of the Student t errors. AcceptK tells them apart by the model type.
    Frame10 = &add(Kind::Frame, "Frame10", 4080, 1140, 4815, 1335, Frame5);
    Frame10->setCaption("Degrees of freedom (k)");
    Label7 = &add(Kind::Label, "Label7", 120, 360, 495, 255, Frame10);
    Label7->setCaption("k = ");
    Degrees = &add(Kind::Label, "Degrees", 600, 360, 855, 255, Frame10);
    Degrees->setForeColor(kTextRed);
    Degrees->setCaption("1");
    DegreesUp = &Button("DegreesUp", "k -> k + 1", 1560, 300, 1575, Frame10);
    DegreesOK = &Button("DegreesOK", "k OK", 3240, 300, 1455, Frame10);
    Frame9 = &add(Kind::Frame, "Frame9", 4080, 2640, 4815, 975, Frame5);
    Frame9->setCaption("Enter c");
    sigma = &add(Kind::TextBox, "sigma", 120, 360, 2295, 375, Frame9);
    SigmaOK = &Button("SigmaOK", "c OK", 2640, 360, 1455, Frame9);
    ProbLog->onDblClick = [this] { ChooseModelType(); };
    ErrorDistr->onDblClick = [this] { ChooseErrorLaw(); };
    DegreesUp->onClick = [this] { RaiseK(); };
    DegreesOK->onClick = [this] { AcceptK(); };
    SigmaOK->onClick = [this] { AcceptC(); };
  }

  // Brings the form to its first step: everything that belongs to a later step is hidden, and
  // cross-section data and c = 1 are preset. The list font comes after the form's standard font,
  // so that it is the one the entry boxes keep.
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, Intercept, slopes, avector, Bmatrix}) ApplyListFont(*c);
    Label4->setForeColor(kTextRed);
    Label4->setFontBold(true);
    for (Control* c : {Frame2, Frame3, Frame4, Frame5, Label4, Text1, BOK, avector, aok, FunctionList, slopes, slopesok,
                       InterceptOK, Intercept, ProbLog, ErrorDistr, Frame9, Frame10})
      c->setVisible(false);
    Option1->setValue(1);
    sigma->setText("1");
    PlaceStepFrame(*Frame1);
  }

  // The step frame in the middle of the room between the title and the
  // message line.
  void PlaceStepFrame(Control& frame) {
    // With the title 255 high, the message line at 5760 and a frame 2895 high, 2610 units are
    // free; half of them above the frame puts its top at 255 + 1305 = 1560.
    frame.setTop(Label0->height() + (Label4->top() - Label0->height() - frame.height()) / 2);
    frame.setLeft((width() - frame.width()) / 2);
    frame.setVisible(true);
  }

  // The message stays until a later step hides Label4 again, which the handlers for B, a, the
  // slopes and the intercept do first of all. A null focus leaves the focus where it is.
  void Say(const std::string& message, Control* focus) {
    Label4->setCaption(message);
    Label4->setVisible(true);
    if (focus != nullptr) focus->setFocus();
  }

  // --- Sample size and data type ------------------------------------------------

  int N() const { return std::stoi(SampleSize->caption()); }
  // These readers work on hidden labels too, so the numbers remain available after their step is
  // closed. The captions must stay plain integers, as std::stoi throws on a text that does not
  // begin with one.
  int Step() const { return std::stoi(StepSize->caption()); }
  int M() const { return std::stoi(NoX->caption()); }

  // n is held within 10..10000 whatever the step: from 100 a step of 1000 down gives -900 and so
  // 10. The caption of nup depends on the step size alone and needs no change here.
  void StepN(int direction) {
    const int step = Step();
    int n = N() + direction * step;
    if (n > 10000) n = 10000;
    if (n < 10) n = 10;
    SampleSize->setCaption(std::to_string(n));
    // The two buttons word their captions differently, as they always have.
    const bool spaced = direction < 0;
    // The caption announces what the next click will really do. With n = 15 and a step of 10 the
    // result would be 5, below the minimum, so the button promises 10.
    ndown->setCaption(n - step < 10 ? (spaced ? "n -> 10" : "n->10")
                                    : (spaced ? "n -> n-" : "n->n-") + std::to_string(step));
  }

  void ScaleStep(bool up) {
    int step = Step();
    if (up) {
      // The step grows tenfold up to 10000, the largest n: 1000 still gives 10000, and anything
      // above 1000 is set to 10000 instead of being multiplied.
      step = step > 1000 ? 10000 : step * 10;
    } else {
      // A step of 1 divided by ten rounds to 0, which would make the n buttons do nothing, so 1 is
      // the smallest step.
      step = static_cast<int>(std::lround(step / 10.0));
      if (step <= 0) step = 1;
    }
    StepSize->setCaption(std::to_string(step));
    const std::string s = std::to_string(step);
    // Changing the step can bring the lower limit within reach without n having moved, so the
    // caption of ndown is worked out again here.
    const bool low = N() - step < 10;
    if (up) {
      nup->setCaption("n->n+" + s);
      ndown->setCaption(low ? "n->10" : "n->n-" + s);
    } else {
      nup->setCaption("n -> n+" + s);
      ndown->setCaption(low ? "n -> 10" : "n -> n-" + s);
    }
  }

  void ChooseDataType(Control* chosen) {
    Option1->setValue(chosen == Option1 ? 1 : 0);
    Option2->setValue(chosen == Option2 ? 1 : 0);
  }

  // n is not written to the model text yet; AcceptM does that together with m.
  void AcceptN() {
    Frame1->setVisible(false);
    PlaceStepFrame(*Frame2);
    mok->setFocus();
  }

  // --- The X variables ----------------------------------------------------------

  void StepM(int direction) {
    const int m = M() + direction;
    // The limits hold here as well as through the disabled buttons: a step outside 1..5 leaves
    // label and buttons as they are.
    if (m < 1 || m > 5) return;
    NoX->setCaption(std::to_string(m));
    mdown->setEnabled(m > 1);
    mup->setEnabled(m < 5);
  }

  // Fixes m for the rest of the run, as the frame with its buttons is not shown again. All later
  // entry counts follow from it: m x m numbers for B, m for a, m functions and m slopes.
  void AcceptM() {
    const int m = M();
    const std::string ms = std::to_string(m);
    if (m == 1) {
      Label2->setCaption(
          "The X variable is generated as a function of an independent random drawing Z from the standard normal "
          "distribution. The function involved is specified below.");
      Label3->setCaption(
          "The first transformation is Z -> bZ, where b is a constant. The default value is b = 1. Modify b in the "
          "box at the left and click 'b OK':");
      BOK->setCaption("b OK");
    } else {
      Label2->setCaption(m == 2 ? "The X variables X(1) and X(2) are generated as functions of independent random "
                                  "drawings Z(1) and Z(2) from the standard normal distribution. The functions "
                                  "involved are specified below."
                                : "The X variables X(1),...,X(" + ms +
                                      ") are generated as functions of independent random drawings Z(1),...,Z(" + ms +
                                      ") from the standard normal distribution. The functions involved are "
                                      "specified below.");
      Label3->setCaption("The first transformation is Z -> BZ, where B is a " + ms + "x" + ms +
                         " matrix and Z is the vector with components Z(i),  i=1," + (m == 2 ? "" : "..,") + ms +
                         ". The default value is B = I. Modify B in the box at the left and click 'B OK':");
    }
    // Each entry is one digit and nine blanks, ten characters in all, the width that
    // CoefficientRows gives the matrix after it has been read. For m = 2 the lines hold 1 0 and 0
    // 1.
    std::string identity;
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) identity += std::string(i == j ? "1" : "0") + "         ";
      identity += kCrLf;
    }
    Bmatrix->setText(identity);
    Bmatrix->setVisible(true);
    BOK->setVisible(true);
    // Label2 must have its final caption by now, because the same sentence is used for the model
    // text.
    AppendModelTextLines(
        {"SampleSize = " + SampleSize->caption(), "Number of X variables =" + NumToText(m), Label2->caption()}, true);
    Frame2->setVisible(false);
    PlaceStepFrame(*Frame3);
    Bmatrix->setFocus();
  }

  // Rows of coefficients, `perRow` a line.
  static std::string CoefficientRows(const std::vector<double>& v, std::size_t perRow) {
    // Four numbers at two a line give two lines, each ended by a line break. perRow is a divisor
    // and must not be zero; the callers pass m, which is at least 1, or 1.
    std::string text;
    for (std::size_t i = 0; i < v.size(); ++i) {
      text += PaddedCoefficientText(v[i]);
      if ((i + 1) % perRow == 0) text += kCrLf;
    }
    return text;
  }

  // design_.B is set only after all checks have passed. A refused entry leaves the box open for
  // correction and the step where it was.
  void AcceptB() {
    Label4->setVisible(false);
    const int m = M();
    WriteDesignFile(kDesignMatrixFile, Bmatrix->text() + kCrLf, false);
    // This test has to come before the reading, which would accept the text and quietly use the
    // wrong numbers.
    if (DecimalCommaTyped(Bmatrix->text(), static_cast<std::size_t>(m) * static_cast<std::size_t>(m))) {
      Say(kCommaBetweenDigits, Bmatrix);
      return;
    }
    const std::optional<std::vector<double>> B =
        ReadDesignNumbers(Bmatrix->text(), static_cast<std::size_t>(m) * static_cast<std::size_t>(m));
    if (!B) {
      Say(kNotEnoughEntries, Bmatrix);
      return;
    }
    // The box now shows exactly the numbers that were read, without any surplus or unreadable
    // items. AcceptA later copies this text into the model text.
    Bmatrix->setText(CoefficientRows(*B, static_cast<std::size_t>(m)));
    // The numbers come row by row, so element (i, j) is number i * m + j: for m = 2 the lower left
    // element (1, 0) is the third one, at index 2.
    Eigen::MatrixXd A(m, m);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j)
        A(i, j) = (*B)[static_cast<std::size_t>(i) * static_cast<std::size_t>(m) + static_cast<std::size_t>(j)];
    // The inversion serves only as a test for singularity; the inverse itself is not kept. With m
    // = 1 the matrix is the single number b.
    if (InvertMatrix(A).singular != 0) {
      Say(m == 1 ? "b is zero! Try again." : "Matrix B is (near) singular! Try again.", Bmatrix);
      return;
    }
    design_.B = *B;
    Label3->setCaption(m == 1 ? "The next transformation is Z -> a + Z, where 'a' is a constant. The default value "
                                "is: a = 0. Modify 'a' in the box at the left and click 'a OK':"
                              : "The next transformation is Z -> a + Z, where 'a' is a " + std::to_string(m) +
                                    " x 1 vector. The default value is: a = 0. Modify 'a' in the box at the left and "
                                    "click 'a OK':");
    std::string zeros;
    for (int i = 0; i < m; ++i) zeros += std::string("0         ") + kCrLf;
    avector->setText(zeros);
    BOK->setVisible(false);
    Bmatrix->setVisible(false);
    avector->setVisible(true);
    aok->setVisible(true);
    avector->setFocus();
  }

  // Works as AcceptB does, with one number a line. There is no test of the values, since any
  // finite shift will do.
  void AcceptA() {
    Label4->setVisible(false);
    const int m = M();
    WriteDesignFile(kDesignShiftFile, avector->text() + kCrLf, false);
    if (DecimalCommaTyped(avector->text(), static_cast<std::size_t>(m))) {
      Say(kCommaBetweenDigits, avector);
      return;
    }
    const std::optional<std::vector<double>> a = ReadDesignNumbers(avector->text(), static_cast<std::size_t>(m));
    if (!a) {
      Say(kNotEnoughEntries, avector);
      return;
    }
    design_.a = *a;
    avector->setText(CoefficientRows(*a, 1));
    std::string values;
    for (double v : *a) values += Trimmed(NumToText(v)) + kCrLf;
    // Replaces the text as typed, written at the start of the step, by the numbers that were
    // actually read, one a line.
    WriteDesignFile(kDesignShiftFile, values, false);
    const std::string ms = std::to_string(m);
    Label3->setCaption(m == 1 ? "The next transformation is X = F(Z), where F is one of the functions in the list at "
                                "the left. Double click the transformation involved."
                              : "The next transformation is X(i) = F(Z(i)) for each i (=1," +
                                    std::string(m == 2 ? "" : "..,") + ms +
                                    ") separately, where F is one of the functions in the list at the left. Double "
                                    "click the transformation involved.");
    // Starts the round through the X variables; ChooseFunction carries it on up to m.
    FillFunctionList(1);
    aok->setVisible(false);
    avector->setVisible(false);
    FunctionList->setVisible(true);
    // Both boxes are hidden by now but still hold the rewritten numbers, so the description shows
    // what will be used and not what was typed.
    std::vector<std::string> lines{m == 1 ? "Z -> a + bZ, where b =" : "Z -> a + BZ, where B =", Bmatrix->text(),
                                   "and a =", avector->text()};
    if (m == 2) lines.emplace_back("with Z = (Z(1),Z(2))'");
    if (m > 2) lines.push_back("with Z = (Z(1),..,Z(" + ms + "))'");
    AppendModelTextLines(lines);
    FunctionList->setFocus();
  }

  // The variable number and the list entries are changed together, since ChooseFunction takes
  // variable_ as the X that the visible list belongs to.
  void FillFunctionList(int i) {
    variable_ = i;
    std::vector<std::string> items;
    for (int code = 1; code <= 8; ++code) items.push_back(FunctionEntry(code, i, M()));
    FunctionList->setItems(items);
  }

  // Runs once for each X variable. Until the last one it refills the list for the next variable
  // and waits for another double click; after the last one it opens the coefficient step.
  void ChooseFunction() {
    const int code = FunctionList->listIndex() + 1;
    // A double click beside the entries chooses nothing.
    if (code < 1 || code > 8) return;
    const int i = variable_;
    // The first variable starts the file anew and the others append, so it ends up with one line
    // for each variable, in their order.
    WriteDesignFile(kDesignFunctionsFile, std::string(kXFunctionTexts[code - 1]) + kCrLf, i > 1);
    // The entry must be taken from the list before FillFunctionList replaces the items with those
    // of the next variable.
    AppendModelTextLines({FunctionList->list(code - 1)});
    // Cleared at the first variable, so the codes stand in the order of the X variables, one each,
    // when the round is over.
    if (i == 1) design_.codes.clear();
    design_.codes.push_back(code);
    if (i < M()) {
      FillFunctionList(i + 1);
      return;
    }
    Frame3->setVisible(false);
    FunctionList->setVisible(false);
    // Taken after the last function line and before the first coefficient line: a cut back to this
    // length removes the coefficients, the model type and the errors but keeps the description of
    // the X variables.
    coefficientsMark_ = ModelTextLength();
    std::string ones;
    for (int j = 0; j < M(); ++j) ones += std::string("1") + kCrLf;
    ShowSlopesStep(ones);
  }

  // --- Coefficients -------------------------------------------------------------

  void ShowSlopesStep(const std::string& entries) {
    PlaceStepFrame(*Frame4);
    if (M() == 1) {
      Label5->setCaption(
          "Now we are going to specify the slope coefficient. The default value is 1. Modify the slope coefficient "
          "in the box below and click 'Coefficient OK'");
      slopesok->setCaption("Coefficient OK");
    } else {
      Label5->setCaption(
          "Now we are going to specify the slope coefficients. The default values are 1. Modify the slope "
          "coefficients in the box below and click 'Coefficients OK'");
    }
    slopes->setText(entries);
    slopes->setVisible(true);
    slopesok->setVisible(true);
    Intercept->setVisible(false);
    InterceptOK->setVisible(false);
    slopes->setFocus();
  }

  // A design that gave no data goes back to its coefficients, as entered,
  // with everything chosen before them kept and their description undone.
  void BackToCoefficients() {
    CutModelText(coefficientsMark_);
    for (Control* c : {Frame5, ProbLog, ErrorDistr, Frame9, Frame10}) c->setVisible(false);
    // ChooseErrorLaw disabled the list after the choice; without this no error law could be chosen
    // in the second attempt.
    ErrorDistr->setEnabled(true);
    std::string entries;
    // Taken from the stored numbers, as AcceptSlopes accepted them, one a line.
    for (double v : design_.slopes) entries += Trimmed(NumToText(v)) + kCrLf;
    ShowSlopesStep(entries);
    // AcceptSlopes fills the intercept box from this field, so the user finds the last accepted
    // intercept there instead of the default 1.
    backIntercept_ = Trimmed(Intercept->text());
    Say("No data: change the coefficients and generate again.", slopes);
  }

  // On success the same frame stays open and only changes from the slopes to the intercept.
  void AcceptSlopes() {
    Label4->setVisible(false);
    const int m = M();
    WriteDesignFile(kDesignSlopesFile, slopes->text(), false);
    if (DecimalCommaTyped(slopes->text(), static_cast<std::size_t>(m))) {
      Say(kCommaBetweenDigits, slopes);
      return;
    }
    const std::optional<std::vector<double>> s = ReadDesignNumbers(slopes->text(), static_cast<std::size_t>(m));
    if (!s) {
      Say(kNotEnoughEntries, slopes);
      return;
    }
    design_.slopes = *s;
    std::string values;
    for (double v : *s) values += Trimmed(NumToText(v)) + kCrLf;
    WriteDesignFile(kDesignSlopesFile, values, false);
    slopes->setText(CoefficientRows(*s, 1));
    slopes->setVisible(false);
    slopesok->setVisible(false);
    Label5->setCaption(
        "Now we are going to specify the intercept. The default value is 1. Modify the intercept in the box below "
        "and click 'Intercept OK'");
    // This is 1 the first time through, and the intercept of the failed attempt after a return to
    // the coefficients.
    Intercept->setText(backIntercept_);
    Intercept->setVisible(true);
    InterceptOK->setVisible(true);
    std::vector<std::string> lines{m == 1 ? "Slope coefficient:" : "Slope coefficients:"};
    for (double v : *s) lines.push_back(CoefficientText(v));
    lines.emplace_back();
    AppendModelTextLines(lines);
    Intercept->setFocus();
  }

  void AcceptIntercept() {
    Label4->setVisible(false);
    WriteDesignFile(kDesignInterceptFile, Intercept->text() + kCrLf, false);
    if (DecimalCommaTyped(Intercept->text(), 1)) {
      Say(kCommaBetweenDigits, Intercept);
      return;
    }
    const std::optional<std::vector<double>> c = ReadDesignNumbers(Intercept->text(), 1);
    if (!c) {
      Say("No entry! Try again.", Intercept);
      // The default is put back, so a second click on the button is enough to go on with an
      // intercept of 1.
      Intercept->setText("1");
      return;
    }
    // The generation takes the intercept rounded to at most five decimals by
    // the design pattern, and the box, the file and the model text show it as
    // the slopes are shown ("1E+300", not the pattern's 301 digits).
    design_.intercept = (*ReadDesignNumbers(Trimmed(FormatNum((*c)[0], kDesignNumberPattern)), 1))[0];
    const std::string shown = CoefficientText(design_.intercept);
    Intercept->setText(shown);
    WriteDesignFile(kDesignInterceptFile, shown + kCrLf, false);
    AppendModelTextLines({"Intercept:", shown});
    // From here on Frame4 is closed, and only a failed generation opens it again.
    PlaceStepFrame(*Frame5);
    Frame4->setVisible(false);
    Intercept->setVisible(false);
    InterceptOK->setVisible(false);
    ProbLog->setItems({std::begin(kRegressionModelTypes), std::end(kRegressionModelTypes)});
    ProbLog->setVisible(true);
    ProbLog->setFocus();
  }

  // --- Model type and errors ------------------------------------------------------

  void ChooseModelType() {
    const int i = ProbLog->listIndex();
    if (i < 0) return;
    const std::string type = ProbLog->list(i);
    // Must be set before GenerateCounts is called, which takes the model type from this caption
    // and not from the list.
    ModelType->setCaption(type);
    // These three models need no further parameter and are generated at once. The comparison is
    // with the full text, so "Binomial Logit" does not match here.
    if (type == "Logit" || type == "Probit" || type == "Poisson") {
      GenerateCounts();
      return;
    }
    ProbLog->setVisible(false);
    if (type.starts_with("Binomial") || type.starts_with("Negative")) {
      const bool binomial = type.starts_with("Binomial");
      Label6->setCaption(binomial ? "Select the parameter k of the Binomial(k,p) distribution of Y"
                                  : "Select the parameter k of the Negative Binomial(k,p) distribution of Y");
      // A binomial variable with k = 1 would only be 0 or 1 again, so the count starts at 2 and,
      // with no button to lower it, cannot fall below that. The negative binomial models start
      // from what the label holds, 1 on the first pass.
      if (binomial) Degrees->setCaption("2");
      Frame10->setCaption("Select k");
      Frame10->setVisible(true);
      DegreesOK->setFocus();
      return;
    }
    // Only the linear regression gets this far. It still needs the law of u, for Student t the
    // degrees of freedom, and the scale c.
    Label6->setCaption(
        "The regression error is e = c.u, with c a constant. The distributions for 'u' are listed in the next list "
        "box. Double click one. The degrees of freedom 'k' and the scale 'c' will be determined after selecting "
        "the distribution of u.");
    ErrorDistr->setItems({std::begin(kRegressionErrorLaws), std::end(kRegressionErrorLaws)});
    ErrorDistr->setVisible(true);
    ErrorDistr->setFocus();
  }

  // One choice is accepted: the list is disabled afterwards, so the law cannot change while k or c
  // is being entered. The test for enabled applies the same rule to the handler itself.
  void ChooseErrorLaw() {
    const int i = ErrorDistr->listIndex();
    if (i < 0 || !ErrorDistr->enabled()) return;
    law_ = static_cast<ErrorLaw>(i);
    Label6->setCaption("Error e = c.u, where u is distributed " + ErrorDistr->list(i));
    // Student t takes a detour through k, and AcceptK then opens the box for c; the other two laws
    // go to c directly.
    if (law_ == ErrorLaw::StudentT) {
      Frame10->setVisible(true);
      DegreesOK->setFocus();
    } else {
      Frame9->setVisible(true);
      sigma->setFocus();
    }
    ErrorDistr->setEnabled(false);
  }

  int K() const { return std::stoi(Degrees->caption()); }

  void RaiseK() {
    if (K() < kLargestCountParameter) Degrees->setCaption(std::to_string(K() + 1));
  }

  // The button k OK is shared. For a count model k is the last entry and the data are drawn; for
  // the linear regression with Student t errors the scale c is still to come.
  void AcceptK() {
    if (ModelType->caption() != "Linear Regression") {
      GenerateCounts();
      return;
    }
    Frame10->setVisible(false);
    Frame9->setVisible(true);
    sigma->setFocus();
  }

  // A zero is refused because e = c.u would then be no error at all. A negative c is accepted.
  void AcceptC() {
    std::string text = sigma->text();
    const NumberEntry c = ParseNumber(text);
    // Cancel in the number dialogue keeps the step open.
    if (c.cancelled || c.value == 0 || !std::isfinite(c.value)) {
      sigma->setText("1");
      sigma->setFocus();
      return;
    }
    // Written back in the program's own form, since GenerateRegression takes the text for the
    // model description from this box.
    sigma->setText(Trimmed(NumToText(c.value)));
    GenerateRegression(c.value);
  }

  // --- The generation -------------------------------------------------------------

  void GenerateRegression(double c) {
    // k matters for Student t only, where it is at least 1, as the label starts at 1 and only goes
    // up. The 0 for the other laws also keeps k out of the model text below.
    const int k = law_ == ErrorLaw::StudentT ? K() : 0;
    const std::string cText = Trimmed(sigma->text());
    // Added before the draws, unlike the lines of the count models. If the generation fails,
    // BackToCoefficients cuts them off again.
    AppendModelTextLines({Label6->caption(),
                          k >= 1 ? "with k = " + NumToText(k) + " and c = " + cText : "with c = " + cText,
                          "Model type: Linear regression."});
    Generate([&](VariateSource& source) { return GenerateRegressionValues(Design(), law_, k, c, source); });
  }

  void GenerateCounts() {
    const std::string type = ModelType->caption();
    const int k = K();
    // The loop looks up the chosen text among the first seven model types; its position gives the
    // enumerator. The linear regression, the eighth, is left out and does not come this way.
    CountModel model = CountModel::Logit;
    for (int i = 0; i < 7; ++i)
      if (type == kRegressionModelTypes[i]) model = static_cast<CountModel>(i);
    // The frequency line needs the values, so the lines are appended after the draws.
    Generate([&](VariateSource& source) {
      // k is handed over for every count model, also for those where the user was not asked for
      // it.
      GeneratedValues out = GenerateCountValues(Design(), model, k, source);
      std::vector<std::string> lines{"Model type: " + type};
      if (out.frequency) lines.push_back("Frequency of Y = 1 is " + FormatNum(*out.frequency, "0.00000"));
      if (type.starts_with("Negative")) lines.push_back("with parameter m = " + std::to_string(k));
      if (type.starts_with("Binomial"))
        lines.emplace_back(k == 2 ? std::string("with Y = 0,1,2") : "with Y = 0,..," + std::to_string(k));
      // Nothing is added for a design that failed, so the text then ends with the intercept until
      // it is cut back.
      if (out.ok) AppendModelTextLines(lines);
      return out;
    });
  }

  // design_ collects B, a, the function codes, the slopes and the intercept. n and m are put into
  // the copy at the last moment, so the labels remain their only source.
  RegressionDesign Design() const {
    RegressionDesign d = design_;
    d.n = N();
    d.m = M();
    return d;
  }

  template <class Draw>
  void Generate(Draw draw) {
    // The form takes no input while the numbers are drawn, so no second generation can be started
    // by a click. It is enabled again before the outcome is handled, which may mean a message and
    // another entry step.
    setEnabled(false);
    setMousePointer(11);
    const uint32_t seed = seed_;
    // A new source from the same seed for each attempt: a generation repeated after a failure
    // begins with the same random numbers, and the seed named in the model text belongs to the
    // whole data set.
    VariateSource source(seed);
    const GeneratedValues out = draw(source);
    setEnabled(true);
    setMousePointer(0);
    if (!out.ok) {
      // The design cannot give data: said, and the user changes it.
      ShowMessage(out.failure.text, 0, out.failure.title);
      BackToCoefficients();
      return;
    }
    // The seed is the last line, added only on success, and must precede TakeModelText below.
    AppendModelTextLines({"Seed of the random numbers: " + std::to_string(seed)});
    GeneratedDataSet data;
    data.n = N();
    // One more than the number of X variables: 3 for m = 2.
    data.k = M() + 1;
    data.values = out.values;
    data.names = RegressionVariableNames(M());
    // 1 stands for time series data, 0 for cross-section data.
    data.dataType = static_cast<int16_t>(Option2->value() != 0 ? 1 : 0);
    data.modelText = TakeModelText();
    Frame6->setVisible(false);
    // When staging does not succeed the window is left with its button as Cancel, and the final
    // page with the model text is not shown.
    if (!StageGeneratedDataSet(*this, *Label0, data)) {
      Cancelme->setCaption("Cancel");
      return;
    }
    Text1->setText(data.modelText);
    Text1->setVisible(true);
    for (Control* c : {Frame1, Frame2, Frame3, Frame4, Frame5, Label4}) c->setVisible(false);
    // This caption is more than a label: CancelOrDone decides by it how the window is left.
    Cancelme->setCaption("Done");
    Cancelme->setVisible(true);
    Cancelme->setFocus();
  }

  // The caption of the button is the only record of whether the data set has been staged, so the
  // word compared here must be the one that Generate sets.
  void CancelOrDone() {
    setMousePointer(11);
    if (Cancelme->caption() == "Done") {
      FinishGeneratorRun();
    } else {
      CancelGeneratorRun();
    }
  }

  uint32_t seed_;
  // Filled step by step in the order B, a, codes, slopes, intercept. After a failure only the
  // slopes and the intercept are entered anew.
  RegressionDesign design_;
  std::uintmax_t coefficientsMark_ = 0;  // the model text's length before the coefficients
  std::string backIntercept_ = "1";      // the intercept the intercept step offers
  // Set by ChooseErrorLaw and read for the linear regression only; the count models do not use it.
  ErrorLaw law_ = ErrorLaw::Normal;
  int variable_ = 1;  // the X variable whose function is chosen next

  // These pointers have no initial values. The constructor and its Build methods set every one of
  // them, and the handlers that use them run only later.
  Control *Label0, *Label4, *Text1, *Cancelme;
  Control *Frame1, *SampleTxt, *SampleSize, *StepTxt, *StepSize, *ndown, *nup, *StepSized10, *StepSizex10, *nok;
  Control *Frame6, *Option1, *Option2;
  Control *Frame2, *Label1, *NoX, *MaxM, *mdown, *mup, *mok;
  Control *Frame3, *Label2, *Label3, *Bmatrix, *avector, *FunctionList, *BOK, *aok;
  Control *Frame4, *Label5, *slopes, *Intercept, *slopesok, *InterceptOK;
  Control *Frame5, *Label6, *ProbLog, *ErrorDistr, *ModelType, *Frame10, *Label7, *Degrees, *DegreesUp, *DegreesOK;
  Control *Frame9, *sigma, *SigmaOK;
};

}  // namespace

// The caller owns the window. The same seed with the same entries leads to the same starting point
// for the random numbers.
std::unique_ptr<ui::Form> MakeRegressionWindow(uint32_t seed) { return std::make_unique<RegressionWindow>(seed); }

}  // namespace tav
