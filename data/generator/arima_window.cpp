// The window artdata2: one ARIMA(p,r,q) series. Three screens: the options
// (errors, r, p, q, n) from lists; the coefficients typed one box at a time,
// with a calculator for a cycle; then the model description, the series
// plotted and staged, drawn again on request or taken to the installation.
// The texts come from text/generator/arima_texts.h, the series from
// num/generator/arima_simulation.h.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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
#include "files/handover_lines.h"
#include "files/write_failure.h"
#include "forms/command_button.h"
#include "num/generator/arima_simulation.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/generator/arima_texts.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

// Indexed by the selected row of List6, which LoadWindow fills from this array, so rows and sizes
// agree. A change in the number of sizes also needs the clamp in ConfirmOptions changed.
constexpr int kSampleSizes[6] = {50, 100, 250, 500, 750, 1000};
constexpr double kEntryRowTop = 3000;
constexpr double kEntryRowStep = 360;
constexpr double kBottomRow = 6120;
constexpr ui::Color kPlotInk = ui::Rgb(0, 0, 0);
constexpr const char* kWindowTitle = "Artificial ARIMA(p,r,q) time series generator";

// One form holds all three screens on top of each other and moves between them by showing and
// hiding controls. The progress is kept in the controls themselves: the captions of OptionsOK and
// Command1 tell which step a click means, the hidden List5 keeps the confirmed options and boxes_
// the coefficients.
class ArimaWindow : public ui::Form {
 public:
  explicit ArimaWindow(uint32_t seed) : Form("artdata2"), seed_(seed) {
    move(0, 0, 9480, 6915);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(std::string(" ") + kWindowTitle);
    BuildOptionsScreen();
    BuildEntryScreen();
    BuildCycleCalculator();
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 480, 9000, 2172);
    Picture1->setBackColor(kWhite);
    Text11 = &add(Kind::TextBox, "Text11", 120, 2760, 9000, 3135);
    Text11->setMultiLine(true);
    Text11->setScrollBars(2);
    Text11->setLocked(true);
    Text11->setVisible(false);

    OptionsOK = &AddCommandButton(*this, "OptionsOK", "Options OK", 120, kBottomRow, 2055);
    Cancel = &AddCommandButton(*this, "Cancel", "Cancel", 2520, kBottomRow, 2055);
    Command1 = &AddCommandButton(*this, "Command1", "Next", 4680, kBottomRow, 2055);
    Command1->setDefault(true);
    Command1->setFontUnderline(true);
    Command2 = &AddCommandButton(*this, "Command2", "Generate y(t) again", 4560, kBottomRow, 2295);
    Command4 = &AddCommandButton(*this, "Command4", "Choose this y(t)", 6960, kBottomRow, 2055);

    OptionsOK->onClick = [this] { ConfirmOptions(); };
    Cancel->onClick = [this] { CancelWindow(); };
    // The caption is the state: "Next" still collects coefficients, any other text goes on to the
    // series. The literal must stay equal to the caption the button is created with above.
    Command1->onClick = [this] {
      if (Command1->caption() == "Next")
        AdvanceParameterEntry();
      else
        ContinueToTheSeries();
    };
    Command2->onClick = [this] { GenerateAndStage(); };
    Command3->onClick = [this] { ComputeCycleCoefficient(); };
    Command5->onClick = [this] { ApplyCycleCoefficient(); };
    Command4->onClick = [] { FinishGeneratorRun(); };
    // A new b or m makes the displayed a out of date, so it is hidden until "b and m OK"
    // calculates it again.
    Text12->onChange = [this] { Label14->setVisible(false); };
    Text13->onChange = [this] { Label14->setVisible(false); };

    onLoad = [this] { LoadWindow(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // The option controls are placed inside Frame1, so ConfirmOptions puts the whole screen away by
  // hiding the frame.
  void BuildOptionsScreen() {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 360, 9000, 3135);
    Label1 = &add(Kind::Label, "Label1", 120, 240, 8760, 735, Frame1);
    Label1->setWordWrap(true);
    Label1->setCaption(kArimaIntroduction);
    struct Choice {
      const char* label;
      const char* caption;
      const char* list;
      double left;
    };
    const Choice choices[5] = {{"Label2", "Distribution options:", "List1", 120},
                               {"Label3", "Options for r:", "List2", 1920},
                               {"Label4", "Options for p:", "List3", 3360},
                               {"Label5", "Options for q:", "List4", 4800},
                               {"Label8", "Number of observations:", "List6", 6240}};
    // In the same order as choices, since the loop uses one index for both; it fills the member
    // pointers through these addresses.
    Control** lists[5] = {&List1, &List2, &List3, &List4, &List6};
    for (int i = 0; i < 5; ++i) {
      Control& label = add(Kind::Label, choices[i].label, choices[i].left, 1080,
                           i == 0   ? 1800
                           : i == 4 ? 2520
                                    : 1440,
                           255, Frame1);
      label.setCaption(choices[i].caption);
      *lists[i] = &add(Kind::ListBox, choices[i].list, choices[i].left, 1380, i == 0 ? 1695 : 1335, 1400, Frame1);
    }
    // Not a choice for the user: LoadWindow hides it, and ConfirmOptions stores the confirmed
    // options in it, one per row, for ReadSizes.
    List5 = &add(Kind::ListBox, "List5", 7920, 1380, 855, 1400, Frame1);
  }

  void BuildEntryScreen() {
    Label16 = &add(Kind::Label, "Label16", 120, 480, 9000, 495);
    Label16->setWordWrap(true);
    Label6 = &add(Kind::Label, "Label6", 120, 1080, 9000, 495);
    Label7 = &add(Kind::Label, "Label7", 120, 1680, 9000, 495);
    Label10 = &add(Kind::Label, "Label10", 120, 2280, 9000, 615);
    Label10->setWordWrap(true);
    // Each pass makes one row with a(i+1) on the left and b(i+1) on the right. The fourth row, i =
    // 3, stands at 3000 + 3 * 360 = 4080 and holds Text4 and Text9, which are boxes_[3] and
    // boxes_[8].
    for (int i = 0; i < 5; ++i) {
      const double top = kEntryRowTop + kEntryRowStep * i;
      const std::string row = std::to_string(i + 1);
      aLabels_[i] = &add(Kind::Label, "a" + row + "txt", 120, top, 600, 285);
      aLabels_[i]->setCaption("a(" + row + ") =");
      // The boxes hold the whole of a coefficient that "Apply" writes (fifteen
      // digits after the point): the a boxes reach up to the b labels.
      boxes_[i] = &add(Kind::TextBox, "Text" + row, 720, top, 1680, 285);
      bLabels_[i] = &add(Kind::Label, "b" + row + "txt", 2400, top, 720, 285);
      bLabels_[i]->setCaption(i == 0 ? "b(1) = " : "b(" + row + ") =");
      boxes_[i + 5] = &add(Kind::TextBox, "Text" + std::to_string(i + 6), 3120, top, 1800, 285);
    }
  }

  void BuildCycleCalculator() {
    Label11 = &add(Kind::Label, "Label11", 5160, 3000, 4080, 855);
    Label11->setWordWrap(true);
    Label11->setCaption(
        "How to choose a and b such that the difference process z(t)=2a.z(t-1)-b.z(t-2) generates a cycle of m "
        "periods?");
    Label12 = &add(Kind::Label, "Label12", 5160, 3960, 1000, 285);
    Label12->setCaption("Enter b:");
    Text12 = &add(Kind::TextBox, "Text12", 6240, 3960, 1335, 285);
    Label13 = &add(Kind::Label, "Label13", 5160, 4560, 1000, 285);
    Label13->setCaption("Enter m:");
    Text13 = &add(Kind::TextBox, "Text13", 6240, 4440, 1335, 285);
    Command3 = &AddCommandButton(*this, "Command3", "b and m OK", 7800, 3960, 1455);
    Label15 = &add(Kind::Label, "Label15", 7800, 4440, 1455, 285);
    Label15->setCaption("Don't hit enter!");
    Label14 = &add(Kind::Label, "Label14", 5280, 5040, 2415, 285);
    Label14->setCaption("a = ");
    Command5 = &AddCommandButton(*this, "Command5", "Apply", 7800, 4920, 1455);
    Label9 = &add(Kind::Label, "Label9", 120, 4920, 4935, 855);
    Label9->setWordWrap(true);
    Label9->setForeColor(kTextRed);
    Label9->setCaption("NB:");
  }

  // The controls shown and hidden together as the calculator. Command5 is left out on purpose of
  // its own rule: it appears after a calculation and goes after an "Apply", so whoever hides the
  // calculator must hide it separately.
  std::vector<Control*> CalculatorControls() const {
    return {Label9, Label11, Label12, Label13, Label14, Label15, Text12, Text13, Command3};
  }

  // Sets the state the first screen starts from: options offered, everything of the later screens
  // hidden, boxes empty. The empty boxes matter later, because AdvanceParameterEntry also runs
  // over the hidden ones and skips them for being empty.
  void LoadWindow() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text11);
    for (Control* c : {Picture1, Command1, Command2, Command3, Command4, Command5}) c->setVisible(false);
    List1->setItems({"Standard normal", "Standard Cauchy"});
    List2->setItems({"r = 0", "r = 1", "r = 2"});
    std::vector<std::string> orders;
    // Orders run from 0 to 5, as there are five boxes for each side. Row i stands for order i,
    // which lets ConfirmOptions store the list index itself as r, p or q.
    for (int i = 0; i <= 5; ++i) orders.push_back(std::to_string(i));
    std::vector<std::string> ps, qs, ns;
    for (const std::string& o : orders) {
      ps.push_back("p = " + o);
      qs.push_back("q = " + o);
    }
    for (const int n : kSampleSizes) ns.push_back("n = " + std::to_string(n));
    List3->setItems(ps);
    List4->setItems(qs);
    List6->setItems(ns);
    for (Control* list : {List1, List2, List3, List4, List6}) list->setListIndex(0);
    List5->setVisible(false);
    for (Control* c : {Label6, Label7, Label10, Label16}) c->setVisible(false);
    for (Control* c : CalculatorControls()) c->setVisible(false);
    for (int i = 0; i < 5; ++i) {
      aLabels_[i]->setVisible(false);
      bLabels_[i]->setVisible(false);
    }
    for (Control* box : boxes_) {
      box->setVisible(false);
      box->setText("");
    }
    Label9->setCaption(
        "Note that the polynomial 1 - 2a.L + b.L^2 has complex conjugate roots if b > a^2. These roots are outside "
        "the complex unit cicle if b < 1 (stable). ");
    Text12->setText("1");
    Text13->setText("10");
    // Calculated from the same b = 1 and m = 10 the two boxes start with; the function takes m
    // first, then b.
    Label14->setCaption("a =" + NumToText(CycleCoefficient(10, 1)));
  }

  // The sizes of the model as the option list keeps them.
  struct Sizes {
    ArimaErrors errors = ArimaErrors::Normal;
    int r = 0, p = 0, q = 0, n = 0;
  };
  // Reads the rows of List5 in the order ConfirmOptions adds them: errors, r, p, q, n. Rows 1, 0,
  // 2, 1, 250 give Cauchy errors, r = 0, p = 2, q = 1 and n = 250; a row that is no number counts
  // as 0.
  Sizes ReadSizes() const {
    const auto item = [this](int i) {
      const NumberReading v = ReadNumber(List5->list(i));
      return static_cast<int>(v.valid ? v.value : 0);
    };
    return {item(0) == 1 ? ArimaErrors::Cauchy : ArimaErrors::Normal, item(1), item(2), item(3), item(4)};
  }

  // Has two meanings by caption. The first click fixes the options and opens the entry screen;
  // afterwards the button reads "Oops!" and a click shows the form by name instead of undoing the
  // changes one by one.
  void ConfirmOptions() {
    if (OptionsOK->caption() == "Oops!") {
      ShowFormByName("ArtData2");
      return;
    }
    List5->clear();
    List5->addItem(Whole(List1->listIndex() == 1 ? 1 : 0));
    List5->addItem(Whole(List2->listIndex()));
    List5->addItem(Whole(List3->listIndex()));
    List5->addItem(Whole(List4->listIndex()));
    // The clamp keeps the lookup inside the array: with no row selected, index -1 becomes 0 and n
    // is 50.
    List5->addItem(std::to_string(kSampleSizes[std::clamp(List6->listIndex(), 0, 5)]));
    Frame1->setVisible(false);
    const Sizes s = ReadSizes();
    Label6->setCaption(ArPolynomialText(s.p, s.r));
    Label6->setVisible(true);
    Label7->setCaption(MaPolynomialText(s.q));
    Label7->setVisible(true);
    // Only the first p boxes of the a side and the first q of the b side appear; p = 2 and q = 1
    // show a(1), a(2) and b(1). This visibility is what AdvanceParameterEntry goes by when it
    // looks for missing values.
    for (int i = 0; i < 5; ++i) {
      aLabels_[i]->setVisible(i < s.p);
      boxes_[i]->setVisible(i < s.p);
      bLabels_[i]->setVisible(i < s.q);
      boxes_[i + 5]->setVisible(i < s.q);
    }
    Label16->setCaption(ArimaProcessLine(s.errors));
    Label16->setVisible(true);
    Label10->setCaption(ArimaEntryPrompt(s.p, s.q));
    if (s.p + s.q > 0)
      Label10->setVisible(true);
    else
      Command1->setCaption("Continue");
    // Must follow the loop that shows the boxes. With coefficients to enter it puts the focus in
    // the first empty one; with p = q = 0 it finds none and leaves the button at "Continue".
    AdvanceParameterEntry();
    // The calculator yields a pair of coefficients, so it is offered only when one side has at
    // least two boxes to take them.
    if (s.p >= 2 || s.q >= 2)
      for (Control* c : CalculatorControls()) c->setVisible(true);
    Command1->setVisible(true);
    OptionsOK->setCaption("Oops!");
  }

  // Reads a box; a text that is no number is asked again, and a Cancel of
  // that question empties the box rather than ending the program.
  static std::optional<double> ReadBox(Control& box) {
    // ParseNumber works on a copy, so the box keeps its text unless the question is cancelled; a
    // caller that wants the number shown in the box writes it back itself.
    std::string text = box.text();
    const NumberEntry entry = ParseNumber(text);
    if (entry.cancelled) {
      box.setText("");
      return std::nullopt;
    }
    return entry.value;
  }

  // Goes over the boxes twice: first it puts each filled box into standard form, then it stops at
  // the first visible empty one, a before b. A box emptied by a cancelled question is therefore
  // the next to get the focus, unless an earlier one is empty too.
  void AdvanceParameterEntry() {
    for (Control* box : boxes_) {
      std::string text = box->text();
      // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole text is erased and the box counts as empty.
      text.erase(text.find_last_not_of(' ') + 1);
      box->setText(text);
      if (text.empty()) continue;
      if (const std::optional<double> v = ReadBox(*box)) box->setText(Whole(*v));
    }
    for (Control* box : boxes_) {
      if (box->visible() && box->text().empty()) {
        box->setFocus();
        return;
      }
    }
    // Reached when no visible box is empty; the new caption makes the next click call
    // ContinueToTheSeries.
    Command1->setCaption("Continue");
    Command1->setDefault(false);
    Command1->setFontUnderline(false);
  }

  // b and m of the calculator: their magnitudes, 0 taken as 1.
  static std::optional<double> CalculatorValue(Control& box) {
    const std::optional<double> v = ReadBox(box);
    if (!v) return std::nullopt;
    // Typing -12 gives 12, and 0 gives 1, so the coefficient is always calculated from positive
    // numbers.
    return *v == 0 ? 1.0 : std::fabs(*v);
  }

  void ComputeCycleCoefficient() {
    const std::optional<double> b = CalculatorValue(*Text12);
    if (!b) return;
    const std::optional<double> m = CalculatorValue(*Text13);
    if (!m) return;
    // The boxes are rewritten before Label14 is shown, because a change in either box hides that
    // label.
    Text12->setText(Whole(*b));
    Text13->setText(Whole(*m));
    Label14->setCaption("a =" + NumToText(CycleCoefficient(*m, *b)));
    Label14->setVisible(true);
    Command5->setVisible(true);
  }

  // Calculates a again from the boxes rather than taking it from Label14, so a b or m edited since
  // the last calculation is the one that counts.
  void ApplyCycleCoefficient() {
    const std::optional<double> b = CalculatorValue(*Text12);
    if (!b) return;
    const std::optional<double> m = CalculatorValue(*Text13);
    if (!m) return;
    const double a = CycleCoefficient(*m, *b);
    // First boxes of the pairs a(1) a(2), a(3) a(4), b(1) b(2) and b(3) b(4). The first pair that
    // is visible and wholly empty gets a and b, so with p = 4 and a(1), a(2) filled, the values go
    // to a(3) and a(4). Filled boxes are not overwritten, and a(5) and b(5) are not served.
    for (const int first : {0, 2, 5, 7}) {
      Control& x = *boxes_[first];
      Control& y = *boxes_[first + 1];
      if (x.visible() && y.visible() && Trimmed(x.text()).empty() && Trimmed(y.text()).empty()) {
        x.setText(Whole(a));
        y.setText(Whole(*b));
        break;
      }
    }
    // Hidden even when no pair was free; "b and m OK" brings it back.
    Command5->setVisible(false);
  }

  // The model as the option list and the boxes hold it; nothing when a
  // number was asked again and the question cancelled.
  std::optional<ArimaProcess> ReadProcess() {
    const Sizes s = ReadSizes();
    ArimaProcess process{s.errors, s.r, s.n, {}, {}};
    for (int i = 0; i < s.p + s.q; ++i) {
      // Maps a running number to its box: with p = 2 and q = 1, i = 0 and 1 read boxes_[0] and
      // boxes_[1], and i = 2 reads boxes_[5 + 2 - 2], which is b(1). Visibility plays no part, so
      // the model can be read again after the entry screen is gone.
      Control& box = *boxes_[i < s.p ? i : 5 + i - s.p];
      const std::optional<double> v = ReadBox(box);
      if (!v) return std::nullopt;
      (i < s.p ? process.a : process.b).push_back(*v);
    }
    return process;
  }

  void ContinueToTheSeries() {
    // Read before anything is hidden, so a cancelled question leaves the user on the entry screen.
    const std::optional<ArimaProcess> process = ReadProcess();
    if (!process) return;
    const ArimaDescription description = ArimaModelDescription(*process);
    for (int i = 0; i < 5; ++i) {
      aLabels_[i]->setVisible(false);
      bLabels_[i]->setVisible(false);
    }
    for (Control* box : boxes_) box->setVisible(false);
    for (Control* c : CalculatorControls()) c->setVisible(false);
    for (Control* c : {Label10, Label1, Label6, Label7}) c->setVisible(false);
    Text11->setText(description.text);
    Text11->setVisible(true);
    // Written before GenerateAndStage, which reads the file back for the data set's model text. A
    // failed write is reported but does not stop the run.
    if (!ReplaceWithLines(ui::JoinPath(S().WorkFolder, kGeneratorModelTextFile), {description.text}))
      ShowMessage("The model text cannot be written in folder " + S().WorkFolder +
                      WriteFailureSuffix(ui::JoinPath(S().WorkFolder, kGeneratorModelTextFile)) + ".",
                  16, kWindowTitle);
    infiniteRoot_ = description.infiniteRoot;
    GenerateAndStage();
    Command5->setVisible(false);
    // A model with a root at infinity gets its one series, not another.
    Command1->setVisible(false);
    Command2->setVisible(!infiniteRoot_);
  }

  // The model text as ARTDTXT.TMP holds it, its lines joined by CR LF.
  std::string ModelTextFromFile() const {
    const auto lines = ReadLines(ui::JoinPath(S().WorkFolder, kGeneratorModelTextFile));
    // When the file cannot be read, the text on the screen stands in, as ContinueToTheSeries has
    // put the same description there.
    if (!lines) return Text11->text();
    std::string text;
    const std::vector<std::string>& read = lines.value();
    for (size_t i = 0; i < read.size(); ++i) text += (i ? kCrLf : "") + read[i];
    return text;
  }

  // Runs once from ContinueToTheSeries and again for each click on "Generate y(t) again". It reads
  // the model anew from the hidden controls, then simulates, stages and plots.
  void GenerateAndStage() {
    const std::optional<ArimaProcess> process = ReadProcess();
    if (!process) return;
    setMousePointer(11);
    const ArimaSimulation series = SimulateArima(*process, seed_);
    setMousePointer(0);
    // Withdrawn before the outcome is known and given back only after successful staging, so the
    // button cannot take an overflowed or unstaged series to the installation.
    Command4->setVisible(false);
    if (!series.ok()) {
      // A series that overflowed is no data set, and neither may the one
      // staged before it stay to be installed for it.
      DeleteStagedFiles();
      Picture1->setVisible(false);
      ShowMessage("An overflow error has occurred! Choose different parameter values.", 16, kWindowTitle);
      return;
    }
    // Only a warning: a large but finite result is still staged and plotted.
    if (series.large)
      ShowMessage("The maximum absolute value of y(t) is " + FormatNum(series.maxAbs, "0.00000E+000") +
                      ". This may cause an overflow error.",
                  48, "Warning!");
    GeneratedDataSet data;
    data.n = process->n;
    data.k = 1;
    data.values = series.y;
    data.names = {ArimaSeriesName(*process)};
    data.dataType = 1;
    data.modelText = ModelTextFromFile();
    // A failed staging leaves "Choose this y(t)" hidden, yet the series is still drawn. The
    // picture is shown again here because an overflow in an earlier round may have hidden it.
    if (StageGeneratedDataSet(*this, *Label0, data)) Command4->setVisible(true);
    Picture1->setVisible(true);
    PlotSeries(series.y, *process);
  }

  // The series standardized into the picture: the largest value near the
  // top, the smallest near the bottom, the first and last observation
  // numbers under the two ends. The picture's scale is 1 wide and 1.1 high.
  void PlotSeries(const std::vector<double>& y, const ArimaProcess& process) {
    Control& pic = *Picture1;
    pic.cls();
    // Factors from the 1 by 1.1 scale to the control's own units. The width and height helpers go
    // the other way and turn measured text into fractions of that scale.
    const double sx = pic.width();
    const double sy = pic.height() / 1.1;
    const auto width = [&](const std::string& s) { return pic.textWidth(s) / sx; };
    const auto height = [&](const std::string& s) { return pic.textHeight(s) / sy; };
    const std::string name = ArimaSeriesName(process);
    // Keeps the name up to and including " process", whose length is the 8; this relies on
    // ArimaSeriesName putting that word in the name.
    const std::string title = name.substr(0, name.find(" process") + 8) + " (standardized)";
    const std::string last = std::to_string(y.size());
    // Side margins of at least half a label's width, so that "1" and the last number can be
    // centred under the frame's corners without running off the picture.
    const double x0 = std::max(0.01, width("1") / 2);
    const double x1 = std::max(x0, width(last) / 2);
    const double w = 1 - x0 - x1;
    pic.drawText(x0 * sx, 0, title, kPlotInk);
    // Height of the strips above and below the frame: the tallest of the three texts plus 5
    // percent. What remains between them, u, is the height of the frame.
    const double o = 1.05 * std::max({height(title), height("1"), height(last)});
    const double u = 1 - 2 * o;
    const auto px = [&](double x) { return x * sx; };
    const auto py = [&](double v) { return v * sy; };
    pic.drawLine(px(x0), py(o), px(1 - x1), py(o), kPlotInk);
    pic.drawLine(px(1 - x1), py(o), px(1 - x1), py(1 - o), kPlotInk);
    pic.drawLine(px(1 - x1), py(1 - o), px(x0), py(1 - o), kPlotInk);
    pic.drawLine(px(x0), py(1 - o), px(x0), py(o), kPlotInk);
    // The extremes are dereferenced at once, so y must hold at least one value.
    const auto extremes = std::minmax_element(y.begin(), y.end());
    const double lo = *extremes.first;
    const double range = *extremes.second - lo;
    // A flat series, or one whose range is beyond a double, is drawn along
    // the middle.
    const bool scalable = std::isfinite(range) && range > 0;
    // Vertical positions grow downwards, hence the 1 minus. With values from -2 to 6 the range is
    // 8: 6 gives 0 at the top, 2 gives 0.5 and -2 gives 1 at the bottom.
    const auto s = [&](double v) { return scalable ? 1 - (v - lo) / range : 0.5; };
    const double n = static_cast<double>(y.size());
    // Joins each observation to the one before it. For 50 values the first line starts at 0/49 and
    // the last ends at 49/49 of the width w. Heights run from 0.05 to 0.95 of u, which keeps the
    // curve off the frame. A single value draws nothing, so n - 1 is not 0 as a divisor.
    for (size_t t = 1; t < y.size(); ++t) {
      const double t0 = static_cast<double>(t) - 1;
      pic.drawLine(px(x0 + w * t0 / (n - 1)), py(o + u * (0.05 + 0.9 * s(y[t - 1]))), px(x0 + w * (t0 + 1) / (n - 1)),
                   py(o + u * (0.05 + 0.9 * s(y[t]))), kPlotInk);
    }
    pic.drawText(px(x0 - width("1") / 2), py(1 - o), "1", kPlotInk);
    pic.drawText(px(1 - x1 - width(last) / 2), py(1 - o), last, kPlotInk);
  }

  // Back to the menu without the model text or a series staged by this
  // visit; the start-up folder stays as it is.
  void CancelWindow() {
    // The error code keeps a missing file or a failed removal from throwing; the way back to the
    // menu goes on in either case.
    std::error_code ec;
    std::filesystem::remove(ui::JoinPath(S().WorkFolder, kGeneratorModelTextFile), ec);
    DeleteStagedFiles();
    ShowFormByName("ARTDATA0");
  }

  bool infiniteRoot_ = false;
  uint32_t seed_;
  // Plain pointers to the controls that add() and AddCommandButton create; nothing here deletes
  // them. Those without an initializer hold no valid address until the constructor and its Build
  // functions have set them, so all must be set before LoadWindow or a handler runs.
  Control *Label0, *Frame1, *Label1, *List1, *List2, *List3, *List4, *List5, *List6;
  Control *Label16, *Label6, *Label7, *Label10;
  Control* aLabels_[5] = {};
  Control* bLabels_[5] = {};
  Control* boxes_[10] = {};  // Text1..Text5 hold a(1..5), Text6..Text10 b(1..5)
  Control *Label9, *Label11, *Label12, *Label13, *Label14, *Label15, *Text12, *Text13, *Command3, *Command5;
  Control *Picture1, *Text11, *OptionsOK, *Cancel, *Command1, *Command2, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeArimaWindow(uint32_t seed) { return std::make_unique<ArimaWindow>(seed); }

}  // namespace tav
