// Draws the help pictures of PERSALT at build time:
//   make_persalt_pictures <folder>
// makes <folder>/PERSALT1.BMP (the introduction to the test), PERSALT2.BMP
// (the two display options), PERSALT3.BMP (the AR(p) tests) and
// PERSALT4.BMP (the number of grid points), each a white card with a blue
// title band on the suite's grey, the text in the standard font.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Renders fixed texts into bitmap files. The table built by Pictures() holds size, title and lines
// of each picture; main walks it in order and hands each entry to Draw, which paints it in memory
// and saves it under the entry's file name. The layout is in fixed pixels: nothing wraps a long
// line or stretches a picture to its text, so a changed text may need a new width or height in the
// table.
struct HelpPicture {
  const char* file;
  int width;
  int height;
  const char* title;
  std::vector<const char*> lines;  // an empty line leaves half a line free
};

// Built on the first call and kept until the program ends, so the reference stays valid for the
// loop in main.
const std::vector<HelpPicture>& Pictures() {
  static const std::vector<HelpPicture> pictures = {
      {"PERSALT1.BMP",
       560,
       370,
       "The test for complex-conjugate unit roots",
       {"A time series Y(t) has a pair of complex-conjugate unit roots at the",
        "frequency xi (0 < xi < pi) when its autoregressive lag polynomial has",
        "the factor 1 - 2cos(xi)L + L^2: the series then has a persistent cycle",
        "of period 2*pi/xi, as a random walk has a persistent level.", "", "The standardized periodogram",
        "   rho hat(xi) = 2 |Y(1)exp(i xi) + ... + Y(n)exp(i n xi)|^2 / (n s2),",
        "with s2 the sample variance, grows with n at such a frequency, so",
        "rho hat(xi)/n keeps a non-degenerate distribution there, and", "vanishes at every other frequency.", "",
        "You choose the cycles on the plot of rho hat. The null hypothesis is",
        "that Y(t) has exactly one pair of unit roots at each chosen cycle; the",
        "statistic is the largest rho hat/n over them. Small values speak",
        "against the null hypothesis: it is rejected when the statistic lies",
        "below the critical value. The critical values and p-values come from",
        "a simulation of the null distribution shipped with Tavolin."}},
      {"PERSALT2.BMP",
       560,
       290,
       "Display options",
       {"Option 1 (recommended): rho hat is computed at the frequencies",
        "xi = 2*pi/k, k = 1,...,n, so that the grid point k is itself the",
        "cycle period. The plot runs from period 2 to period n, and a",
        "double click on a peak chooses its period at once.", "",
        "Option 2: rho hat is computed at N equally spaced frequencies",
        "xi = pi*k/N, k = 1,...,N (N = 500 to 5000), which resolves the",
        "short cycles more finely. A chosen grid point k stands for the",
        "cycle period 2N/k, rounded to a whole number.", "",
        "In both options you may edit and type the cycle periods to be", "tested in the list of clicked cycles."}},
      {"PERSALT3.BMP",
       550,
       340,
       "Tests of the stationary AR(p) hypothesis",
       {"The null hypothesis: Y(t) is a stationary AR(p) process with a",
        "constant, Y(t) = a(1)Y(t-1) + ... + a(p)Y(t-p) + c + e(t).", "",
        "The model is fitted by least squares, and at each chosen frequency",
        "the periodogram ordinate I(xi) = 2|sum of Y(t)exp(i t xi)|^2/n is", "whitened by the fitted lag polynomial:",
        "   W(xi) = |1 - a(1)exp(i xi) - ... - a(p)exp(i p xi)|^2 I(xi) / s2,",
        "with s2 the residual variance. Under the null hypothesis W(xi) is",
        "chi-square(2) distributed, and the sum over N cycles chi-square(2N).",
        "Large values speak against the null hypothesis.", "",
        "Choose p with 'p up' and 'p down'. With the box ticked all orders",
        "0,...,p are tested; the order is limited by the number of", "observations."}},
      {"PERSALT4.BMP",
       560,
       230,
       "The number of grid points",
       {"rho hat is computed at the frequencies xi = pi*k/N, k = 1,...,N.",
        "A larger N resolves the cycles more finely, but the periodogram", "takes longer to compute and to list.", "",
        "Tick the number of grid points N below: the highest ticked value",
        "counts, and 500 is always ticked. Then click 'Gridpoints OK'."}},
  };
  return pictures;
}

// Paints from back to front, since each step covers part of the one before: grey ground, white
// card, outline, title band, text. Returns false if the file cannot be written; the folder is not
// created here.
bool Draw(const HelpPicture& p, const QString& folder) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  QPainter painter(&image);
  painter.fillRect(4, 4, p.width - 8, p.height - 8, Qt::white);
  painter.setPen(QColor(0, 0, 0));
  // An outline drawn with a one-pixel pen spans one pixel more than its stated width, hence 9 here
  // against 8 in the fill. At width 560 the fill covers x = 4 to 555, and the outline of width 551
  // from 4 ends at 555 too.
  painter.drawRect(4, 4, p.width - 9, p.height - 9);
  QFont title("Sans Serif");
  // Sizes are in pixels, not points, so that the text keeps its proportion to the fixed
  // coordinates whatever the screen resolution.
  title.setPixelSize(15);
  title.setBold(true);
  // Starts one pixel inside the outline and is 10 narrower than the picture, so the black frame
  // stays visible around the band: x = 5 to 554 at width 560.
  painter.fillRect(5, 5, p.width - 10, 24, QColor(0, 0, 255));
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(12, 22, QString::fromUtf8(p.title));
  QFont body("Sans Serif");
  body.setPixelSize(13);
  painter.setFont(body);
  painter.setPen(QColor(0, 0, 0));
  // The y given to drawText is the baseline, not the top of the letters. In PERSALT4.BMP the first
  // three lines stand at 48, 66 and 84, the empty entry moves the next from 102 to 110, and the
  // last stands at 128.
  double y = 48;
  for (const char* line : p.lines) {
    const std::string s = line;
    if (s.empty()) {
      y += 8;
      continue;
    }
    painter.drawText(14, static_cast<int>(y), QString::fromUtf8(line));
    y += 18;
  }
  // The painter has to let go of the image before it is saved, so that all drawing is finished.
  painter.end();
  return image.save(folder + "/" + p.file, "BMP");
}

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before any text is drawn, as Qt's fonts depend on it. It also takes Qt's own
  // options out of argc and argv, so the count below sees what is left.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_persalt_pictures FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The first failure ends the run; pictures saved before it stay in the folder.
  for (const HelpPicture& p : Pictures())
    if (!Draw(p, folder)) {
      std::fprintf(stderr, "could not write %s\n", p.file);
      return 1;
    }
  return 0;
}
