/*
 * Shows the density of the t statistic under the null and under a mean m for a sample of size n.
 * The form keeps its inputs in its controls: m in a text box and n in the caption of a label, both
 * read back when needed. A click on the plot button normalises m, computes a curve table and hands
 * it to the drawing function, which knows nothing of the form. Changing m or n hides the results,
 * so a plot does not stay beside inputs it was not made from.
 */
#include "tools/POWERCALC/t_test_form.h"

#include <algorithm>

#include "common/control_number.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/plotting/function_plot_layout.h"

namespace tav {

// Expects at least four columns in each row: 0 and 1 hold the curves, 2 and 3 the markers.
void PlotCurveTable(ui::Control& picture, const TCurveTable& table, const std::string& leftLabel,
                    const std::string& rightLabel) {
  // Both curves share one maximum and one floor, so their heights can be compared in the picture.
  const double top = *std::max_element(table.maxima.begin(), table.maxima.end());
  const double floor = *std::min_element(table.minima.begin(), table.minima.end());
  ScaledPicture pic(picture, 1.0, 1.1);
  picture.setVisible(true);
  const double labelHeight = std::max(pic.textHeight(leftLabel), pic.textHeight(rightLabel));
  const double wL = pic.textWidth(leftLabel), wR = pic.textWidth(rightLabel);
  // Each margin is at least half a label's width, so a label centred under a corner stays inside
  // the picture. With widths 0.04 and 0.02 both margins are 0.02: the box runs from 0.02 to 0.98,
  // the left label starts at 0 and the right one at 0.97.
  const double left = std::max(0.01, wL / 2), right = std::max(left, wR / 2);
  PlotBox box = BoxBetween(left, 1 - right, 1.05 * labelHeight, 1);
  box.fmax = top;
  box.floor = floor;
  box.reach = 0.95;
  const size_t n = table.rows.size();
  constexpr ui::Color kCurveColours[] = {ui::Rgb(0, 0, 128), ui::Rgb(128, 0, 0)};
  // Joins neighbouring rows, so n rows give n - 1 segments and fewer than two rows give no curve.
  // Column 1 is drawn last and covers column 0 where they meet.
  for (size_t i = 0; i < 2; ++i)
    for (size_t j = 1; j < n; ++j)
      pic.line(box.XAt(j - 1, n), box.YOf(table.rows[j - 1][i]), box.XAt(j, n), box.YOf(table.rows[j][i]),
               kCurveColours[i]);
  // A marker column is reduced to one line at its last positive row: values 0, 0, 3, 3, 0 put it
  // at row 3. Without a positive value the line falls on row 0, the left end.
  for (size_t i = 2; i < 4; ++i) {
    size_t last = 0;
    for (size_t j = 0; j < n; ++j)
      if (table.rows[j][i] > 0) last = j;
    pic.line(box.XAt(last, n), box.bottom, box.XAt(last, n), box.top, kBlack);
  }
  pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
  pic.print(box.left - wL / 2, 1, leftLabel, kBlack);
  pic.print(box.right - wR / 2, 1, rightLabel, kBlack);
}

namespace {

using ui::Kind;

// For text that stands alone in a box or label. Legends use NumToText directly and rely on its
// leading blank as the space between words.
std::string Unblanked(double v) { return std::string(TrimBlanks(NumToText(v))); }

class TTestForm : public ui::Form {
 public:
  TTestForm() : Form("t_test") {
    move(0, 0, 9450, 6690);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Label0->setCaption(" The size and power of the t-test");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9135, 735);
    Label1->setWordWrap(true);
    add(Kind::Label, "Label2", 120, 1260, 495, 255).setCaption("m =");
    mval = &add(Kind::TextBox, "mval", 600, 1200, 1215, 375);
    mval->setForeColor(kTextRed);
    mval->setText("1");
    add(Kind::Label, "Label4", 2040, 1260, 495, 255).setCaption("n =");
    nval = &add(Kind::Label, "nval", 2520, 1260, 615, 255);
    nval->setForeColor(kTextRed);
    // n starts here and can only go up, since the form has no button to lower it.
    nval->setCaption("3");
    Command2 = &AddCommandButton(*this, "Command2", "Make plot", 3360, 1200, 1815);
    Command1 = &AddCommandButton(*this, "Command1", "n -> n + 1", 5400, 1200, 1815);
    Command4 = &AddCommandButton(*this, "Command4", "Done", 7440, 1200, 1815);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 1680, 9015, 3135);
    Picture1->setBackColor(kWhite);
    Label3 = &add(Kind::Label, "Label3", 4200, 3120, 855, 255);
    Label3->setCaption("WAIT");
    Label3->setForeColor(kTextRed);
    Label6 = &add(Kind::Label, "Label6", 120, 4920, 9015, 495);
    Label6->setWordWrap(true);
    Label6->setForeColor(kTextNavy);
    Label6->setCaption(
        "The blue curve is the density of the t-distribution with n-1 degrees of freedom (the null distribution)");
    Label7 = &add(Kind::Label, "Label7", 120, 5460, 9015, 255);
    Label7->setForeColor(kTextRed);
    Label7->setCaption("The red curve is the density of the actual distribution of the t-test statistic.");
    Label8 = &add(Kind::Label, "Label8", 120, 5760, 9015, 255);
    Label8->setCaption("The vertical lines indicate the 5% critical values of the two-sided t-test");
    Label5 = &add(Kind::Label, "Label5", 120, 6120, 9015, 255);
    Label5->setForeColor(kTextRed);

    mval->onChange = [this] { HideResults(); };
    Command1->onClick = [this] { RaiseN(); };
    Command2->onClick = [this] { MakePlot(); };
    Command4->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label1->setCaption(
          "Demonstration of the size and power of the t-test on the basis of a random sample of size n from the "
          "N(m,1) distribution. The null hypothesis is m = 0." +
          kCrLf + "Adjust 'm' and 'n' and click 'Make plot'.");
      HideResults();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void HideResults() {
    for (ui::Control* c : {Picture1, Label3, Label5, Label6, Label7, Label8}) c->setVisible(false);
  }

  void RaiseN() {
    setMousePointer(11);
    HideResults();
    // The caption is the only place n is stored, so it is read back, raised and written again.
    double n = static_cast<int16_t>(ControlNumber(*nval)) + 1;
    // The step from 99 gives 100 and leaves the button enabled; the next click computes 101, which
    // is cut back to 100 and disables the button.
    if (n > 100) {
      n = 100;
      Command1->setCaption("n = 100");
      Command1->setEnabled(false);
    }
    nval->setCaption(Unblanked(n));
    setMousePointer(0);
  }

  void MakePlot() {
    // The WAIT label lies within the picture's area, so the picture is hidden, and refresh puts
    // the change on screen before the computation starts.
    Label3->setVisible(true);
    Label5->setVisible(false);
    Picture1->cls();
    Picture1->setVisible(false);
    refresh();
    // The value shown is the one used: a mean too small for the text's
    // decimals reads back as the 0 it is written as, and is refused.
    mval->setText(Unblanked(ControlNumber(*mval)));
    const double m = ReadNumber(mval->text()).value;
    // At m = 0 the null is true and the two densities coincide, so there is nothing to compare; m
    // goes back to 1 and no plot is made.
    if (m == 0) {
      mval->setText("1");
      mval->setFocus();
      return;
    }
    setMousePointer(11);
    const double n = ControlNumber(*nval);
    // For n = 3 this reads "with 2 degrees of freedom".
    Label6->setCaption("The blue curve is the density of the t-distribution with" + NumToText(n - 1) +
                       " degrees of freedom " + kCrLf + "(the null distribution).");
    for (ui::Control* c : {Label6, Label7, Label8}) c->setVisible(true);
    DrawTDensities(n, m);
    setMousePointer(0);
    Label3->setVisible(false);
    // With n held at its ceiling, the plot just made is the last one: both buttons are now
    // disabled and Done remains.
    if (!Command1->enabled()) Command2->setEnabled(false);
  }

  void DrawTDensities(double n, double m) {
    PlotCurveTable(*Picture1, TDensityCurveTable(n, m), "-5", "5");
    // A positive m moves the red curve to the right and a negative one to the left; 0 was turned
    // away in MakePlot. For a large m it can lie wholly outside the interval from -5 to 5.
    Label5->setCaption(std::string("If the red curve is not visible, then it ") +
                       (m > 0 ? "is beyond the right border." : "is beyond the left border."));
    Label5->setVisible(true);
  }

  ui::Control *Label0 = nullptr, *Label1 = nullptr, *Label3 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
  ui::Control *Label7 = nullptr, *Label8 = nullptr, *mval = nullptr, *nval = nullptr, *Picture1 = nullptr;
  ui::Control *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTTestForm() { return std::make_unique<TTestForm>(); }

}  // namespace tav
