// DriftSim1: the introduction that states the four limits, and the plot of
// one simulated path of the kind chosen, which "Show" (then "Again") draws
// anew each time, with the seed of its draws beside the buttons; a seed
// typed there draws the same path again.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "num/demos/random_walks.h"
#include "tools/DRIFTSIM/driftsim_form.h"
#include "tools/demos/demo_normal.h"
#include "tools/demos/demo_seed.h"
#include "tools/demos/two_series_plot.h"

namespace tav {
namespace {

using ui::Kind;

constexpr int kSteps = 1000;
constexpr ui::Color kLightYellow = ui::Rgb(255, 255, 224);

// The introduction; a line end parts its paragraphs.
constexpr const char* kIntroduction =
    "Let u(1),...,u(n),... be independent standard normally distributed random variables, with sample mean "
    "ubar(n) = (1/n) SUM(t=1..n) u(t), and let y(t) = SUM(j=1..t) u(j), with sample mean ybar(n) = (1/n) "
    "SUM(t=1..n) y(t), where the sum over j = 1..t is zero if t < 1. The process y(t) is called a Gaussian random "
    "walk. Let alpha(n) and beta(n) be the OLS estimates of the intercept and the slope of the regression of y(t) "
    "on 1 and t, t = 1,...,n. Finally, let x lie in [0,1], and denote by [xn] the largest integer not above xn. "
    "Then for n to infinity:\n"
    "1. W_n(x) = (1/sqrt(n)) SUM(t=1..[xn]) u(t) converges weakly to W(x), where W(x) is a standard Wiener "
    "process, or Brownian motion. Weak convergence is the extension to random functions of the concept of "
    "convergence in distribution.\n"
    "2. W0_n(x) = (1/sqrt(n)) SUM(t=1..[xn]) (u(t) - ubar(n)) converges weakly to W0(x) = W(x) - x W(1), where "
    "W0(x) is called a Brownian bridge.\n"
    "3. W*_n(x) = (y([xn]) - ybar(n))/sqrt(n) converges weakly to W*(x) = W(x) - INTEGRAL(0..1) W(z) dz, where "
    "W*(x) is called a demeaned Wiener process.\n"
    "4. W**_n(x) = (y([xn]) - alpha(n) - beta(n)[xn])/sqrt(n) converges weakly to W**(x), where W**(x) is called "
    "a detrended Wiener process (W**(x) is a rather complicated function of a standard Wiener process W(x)).";

// Sets the paragraphs in the picture, broken between words to its width.
void DrawIntroduction(ui::Control& picture) {
  picture.cls();
  // The scale is the control's own size, so margin, width and the measured text sizes are all in
  // the control's units.
  ScaledPicture pic(picture, picture.width(), picture.height());
  const double margin = 90, width = picture.width() - 2 * margin;
  double y = margin;
  std::istringstream paragraphs(kIntroduction);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    std::string line;
    size_t at = 0;
    // Words are gathered greedily: line holds what is known to fit, and longer is the same line
    // with the next word tried on it.
    while (at < paragraph.size()) {
      size_t end = paragraph.find(' ', at);
      if (end == std::string::npos) end = paragraph.size();
      const std::string word = paragraph.substr(at, end - at);
      std::string longer = line;
      if (!longer.empty()) longer += ' ';
      longer += word;
      // A word is moved to a new line only if the current one already has text. A single word
      // wider than the picture therefore gets a line of its own instead of leaving an empty line
      // before it.
      if (!line.empty() && pic.textWidth(longer) > width) {
        pic.print(margin, y, line, kBlack);
        y += pic.textHeight(line);
        line = word;
      } else {
        line = longer;
      }
      // Steps over the space. After the last word this passes the end of the paragraph and stops
      // the loop.
      at = end + 1;
    }
    // The loop prints a line only when the next word overflows it, so the paragraph's last line is
    // still waiting here. The step of 1.4 line heights sets the paragraphs apart.
    pic.print(margin, y, line, kBlack);
    y += 1.4 * pic.textHeight(line);
  }
}

// Switches between two views that share one area: the introduction in Picture1, and the plot in
// Picture2 with the seed beside it. Choose returns to the introduction and Simulate goes to the
// plot; each sets the visibility of all three, which must change together.
class WienerPathForm : public ui::Form {
 public:
  WienerPathForm() : Form("DriftSim1"), seed_(*this, 6840, 5550, 2295) {
    move(0, 0, 9510, 6795);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Wiener processes");
    // The introduction's picture, 550 x 350 pixels.
    Picture1 = &add(Kind::PictureBox, "Picture1", -120, 480, 8250, 5250);
    Picture1->setBackColor(kLightYellow);
    Picture2 = &add(Kind::PictureBox, "Picture2", 120, 600, 9000, 4935);
    Picture2->setBackColor(kWhite);
    const char* captions[] = {"Standard Wiener process", "Brownian bridge", "Demeaned Wiener process",
                              "Detrended Wiener process"};
    for (int i = 0; i < 4; ++i) {
      // Two columns of two: options 1 and 2 stand under each other at the left, 3 and 4 at the
      // right.
      Option[i] = &add(Kind::OptionButton, "Option" + std::to_string(i + 1), i < 2 ? 120 : 3480,
                       i % 2 == 0 ? 5880 : 6200, 3135, 300);
      Option[i]->setCaption(captions[i]);
      // The kinds must be numbered from 1 in the order of the captions; Simulate relies on the
      // same numbering when it looks up the caption with kind_ - 1.
      Option[i]->onClick = [this, i] { Choose(static_cast<WienerPathKind>(i + 1)); };
      Option[i]->onDblClick = Option[i]->onClick;
    }
    // Agrees with the initial value of kind_; the two must be changed together.
    Option[0]->setValue(1);
    AddCommandButton(*this, "Command2", "Cancel", 6840, 6000, 1095).onClick = [] { EndModule(); };
    Command1 = &AddCommandButton(*this, "Command1", "Show", 8040, 6000, 1095);
    Command1->onClick = [this] { Simulate(); };
    // Stays invisible; its top edge only marks the lower end of the band in which
    // PlaceIntroduction centres the picture.
    Label1 = &add(Kind::Label, "Label1", 8040, 5880, 735, 375);
    Label1->setVisible(false);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Picture1->setFontBold(false);
      Picture1->setFontSize(9);
      Picture2->setVisible(false);
      seed_.setVisible(false);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      if (Picture1->visible()) PlaceIntroduction();
    };
  }

 private:
  // Centred across the form, and in the band from 410 twips down to the
  // option buttons.
  void PlaceIntroduction() {
    Picture1->setBorderStyle(1);
    // With the sizes set in the constructor this is (410 + 5880 - 5250) / 2 = 520. A picture too
    // tall for the band would give a negative top and is put at 0.
    const double top = (410 + Label1->top() - Picture1->height()) / 2;
    Picture1->setTop(top < 0 ? 0 : top);
    Picture1->setLeft((scaleWidth() - Picture1->width()) / 2);
    DrawIntroduction(*Picture1);
  }

  void Choose(WienerPathKind kind) {
    // Clicking the kind already chosen keeps the plot on the screen. A new kind hides it, so a
    // plot is not left standing under another option.
    if (kind == kind_) return;
    kind_ = kind;
    Picture2->setVisible(false);
    Picture1->setVisible(true);
    seed_.setVisible(false);
    PlaceIntroduction();
    Command1->setCaption("Show");
  }

  void Simulate() {
    // If the seed is not accepted, nothing on the form has changed yet. The draws below must come
    // after this call, since it starts the sequence they are taken from.
    if (!seed_.Start()) return;
    std::vector<double> increments(kSteps);
    for (double& e : increments) e = DemoNormal();
    const std::vector<double> w = WienerPath(kind_, increments);
    if (w.empty()) return;
    double bound = 0;
    // The largest absolute value of the path, so that one number bounds it both above and below
    // zero: a path from -0.4 to 1.3 gives 1.3.
    for (const double v : w) bound = std::fmax(bound, std::fabs(v));
    Picture1->setVisible(false);
    Picture2->setVisible(true);
    seed_.setVisible(true);
    Picture2->cls();
    // The second series is zero throughout and as long as the path, which gives the plot its zero
    // line.
    DrawTwoSeriesPlot(*Picture2, {w, std::vector<double>(w.size(), 0.0), Option[static_cast<int>(kind_) - 1]->caption(),
                                  "", kBlack, ui::Rgb(128, 0, 0), bound, "0", "1"});
    Command1->setCaption("Again");
  }

  WienerPathKind kind_ = WienerPathKind::Standard;
  // Shown with the plot; the introduction covers its place.
  DemoSeed seed_;
  ui::Control *Label0, *Picture1, *Picture2, *Command1, *Label1;
  ui::Control* Option[4] = {};
};

}  // namespace

std::unique_ptr<ui::Form> MakeWienerPathForm() { return std::make_unique<WienerPathForm>(); }

}  // namespace tav
