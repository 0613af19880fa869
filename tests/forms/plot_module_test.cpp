// The shared plot module: what a drawn series or function plot shows where it
// matters, the pointer read-out, the numbered pictures that never overwrite a
// file, and plots without data that give a message instead of a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

using ui::Kind;

struct Colour {
  int r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};
const Colour kBlackPixel{0, 0, 0}, kWhitePixel{255, 255, 255};

// A bitmap as the pictures are saved: uncompressed, 24 or 32 bits a pixel.
struct Bitmap {
  int width = 0, height = 0;
  std::string bytes;
  bool isNull() const { return width == 0; }
  Colour pixelColor(int x, int y) const {
    const auto u = [this](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const int bpp = u(28) | (u(29) << 8);
    const size_t offset = u(10) | (u(11) << 8) | (u(12) << 16) | (static_cast<size_t>(u(13)) << 24);
    const size_t rowBytes = ((static_cast<size_t>(width) * bpp / 8) + 3) / 4 * 4;
    const size_t at = offset + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * bpp / 8;
    return {u(at + 2), u(at + 1), u(at)};
  }
};

Bitmap ReadBitmap(const std::string& path) {
  Bitmap b;
  if (!std::filesystem::exists(path)) return b;
  b.bytes = test::ReadWholeFile(path);
  if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return b;
  const auto i32 = [&b](size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(b.bytes[at])) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b.bytes[at + 1])) << 8) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b.bytes[at + 2])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b.bytes[at + 3])) << 24));
  };
  b.width = i32(18);
  b.height = i32(22);
  return b;
}

class PlotModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One application for the whole binary: another suite may have made it.
    if (ui::FrameWindow() == nullptr) {
      static int argc = 1;
      static char name[] = "forms_tests";
      static char* argv[] = {name, nullptr};
      ui::InitApp(argc, argv);
    }
  }
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = test::MakeTempFolder("plotmodule");
    std::filesystem::create_directory(std::filesystem::path(folder_) / "TAVOLIN.DAT");
    std::filesystem::current_path(folder_);
    form_ = std::make_unique<ui::Form>("PlotTest", ui::FormStyle::TopLevel);
    form_->move(0, 0, 9600, 6000);
    picture_ = &form_->add(Kind::PictureBox, "Picture1", 120, 120, 8900, 4695);
    label_ = &form_->add(Kind::Label, "Label0", 0, 0, 9000, 255);
    picture_->setBackColor(ui::Rgb(255, 255, 255));
    form_->show();
    PlotSubs() = PlotSubsState{};
    PlotSubs().Label = [](int t) { return "L" + std::to_string(t); };
    PlotSubs().DefaultTitle = " Default";
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  // The picture as a person sees it: the clean copy the drawing saved.
  Bitmap Drawn() const { return ReadBitmap(CleanPicturePath()); }
  // Pixel of a point in the drawing's units.
  static Colour At(const Bitmap& image, double x, double y, double scaleHeight) {
    return image.pixelColor(static_cast<int>(x * (image.width - 1) + 0.5),
                            static_cast<int>(y / scaleHeight * (image.height - 1) + 0.5));
  }
  // Black within two pixels of the point: a one-pixel line rounds either way.
  static bool BlackNear(const Bitmap& image, double x, double y, double scaleHeight) {
    const int px = static_cast<int>(x * (image.width - 1) + 0.5);
    const int py = static_cast<int>(y / scaleHeight * (image.height - 1) + 0.5);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (image.pixelColor(std::clamp(px + dx, 0, image.width - 1), std::clamp(py + dy, 0, image.height - 1)) ==
            kBlackPixel)
          return true;
    return false;
  }
  static bool Has(const Bitmap& image, Colour colour) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
  }

  std::filesystem::path previous_;
  std::string folder_;
  std::unique_ptr<ui::Form> form_;
  ui::Control* picture_ = nullptr;
  ui::Control* label_ = nullptr;
};

TEST_F(PlotModule, ARisingSeriesRunsFromTheBottomLeftToTheTopRightOfItsBox) {
  SeriesPlotData data{{"GDP"}, {{1, 2, 3, 4, 5}}, 11, 15};
  ASSERT_EQ(DrawSeriesPlot(*picture_, data), "");
  const PlotGeometry& g = PlotSubs().Geometry;
  const Bitmap image = Drawn();
  ASSERT_FALSE(image.isNull());
  const double B = g.SavedBottom - g.BoxTop;
  // The smallest value at 5 % above the bottom edge, the largest 5 % below the top.
  EXPECT_TRUE(BlackNear(image, g.LeftX + 0.004, g.BoxTop + 0.95 * B, 1.1));
  EXPECT_TRUE(BlackNear(image, g.RightX - 0.004, g.BoxTop + 0.05 * B, 1.1));
  // The middle of the box's lower right quarter stays white.
  EXPECT_EQ(At(image, 0.75 * g.RightX, g.BoxTop + 0.8 * B, 1.1), kWhitePixel);
  EXPECT_DOUBLE_EQ(g.TopValue, 5);
  EXPECT_DOUBLE_EQ(g.BottomValue, 1);

  // The read-out: left of the box the default title; on the left edge the
  // first observation; at the highest drawn point the top value.
  ShowPointerObservation(g.LeftX - 0.005, g.BoxTop + 0.5 * B, *label_, *picture_);
  EXPECT_EQ(label_->caption(), " Default");
  ShowPointerObservation(g.LeftX, g.SmallestDrawnY, *label_, *picture_);
  EXPECT_EQ(label_->caption(), " Mousepointer = observation L11 Value: 5");
  ShowPointerObservation(g.RightX, g.LargestDrawnY, *label_, *picture_);
  EXPECT_EQ(label_->caption(), " Mousepointer = observation L15 Value: 1");
}

// Values near the ends of the double range: the points spread over the box
// as those of any scale (their spread overflowed or lost its digits), and
// the value labels and the read-out carry an exponent instead of hundreds
// of digits or a "0" for a value that is not.
TEST_F(PlotModule, ExtremeValuesSpreadOverTheBoxUnderShortLabels) {
  struct Case {
    std::vector<double> values;
    const char* topValue;
  };
  const std::vector<Case> cases = {{{1e300, 2e300, 3e300, 4e300, 5e300}, "5E+300"},
                                   {{1e-300, 2e-300, 3e-300, 4e-300, 5e-300}, "5E-300"},
                                   {{-1.5e308, -0.5e308, 0.5e308, 1.5e308}, "1.5E+308"}};
  for (bool fixedDecimals : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.topValue) + (fixedDecimals ? " fixed decimals" : ""));
      PlotSubs().FixedDecimalValueLabels = fixedDecimals;
      const int last = static_cast<int>(c.values.size());
      ASSERT_EQ(DrawSeriesPlot(*picture_, {{"huge"}, {c.values}, 1, last}), "");
      const PlotGeometry& g = PlotSubs().Geometry;
      // Labels of a few characters leave the box most of the width.
      EXPECT_GT(g.RightX - g.LeftX, 0.8);
      const Bitmap image = Drawn();
      const double B = g.SavedBottom - g.BoxTop;
      EXPECT_TRUE(BlackNear(image, g.LeftX + 0.004, g.BoxTop + 0.95 * B, 1.1));
      EXPECT_TRUE(BlackNear(image, g.RightX - 0.004, g.BoxTop + 0.05 * B, 1.1));
      EXPECT_EQ(At(image, 0.75 * g.RightX, g.BoxTop + 0.8 * B, 1.1), kWhitePixel);
      ShowPointerObservation(g.RightX, g.SmallestDrawnY, *label_, *picture_);
      EXPECT_EQ(label_->caption(), " Mousepointer = observation L" + std::to_string(last) + " Value: " + c.topValue);
    }
}

TEST_F(PlotModule, ThreeSeriesInOneBoxShowTheirThreeColours) {
  PlotSubs().LineDisplayOption = 1;
  std::vector<double> a, b, c;
  for (int t = 0; t < 101; ++t) {
    a.push_back(t);
    b.push_back(100 - t);
    c.push_back(50 + 40 * ((t / 10) % 2));
  }
  ASSERT_EQ(DrawSeriesPlot(*picture_, {{"up", "down", "steps"}, {a, b, c}, 1, 101}), "");
  const Bitmap image = Drawn();
  EXPECT_TRUE(Has(image, Colour{0, 0, 128}));
  EXPECT_TRUE(Has(image, Colour{128, 0, 0}));
  EXPECT_TRUE(Has(image, Colour{0, 128, 0}));
  EXPECT_DOUBLE_EQ(PlotSubs().Geometry.ScaleHeight, 1.2);
}

TEST_F(PlotModule, PlotsWithoutDataOrScaleGiveAMessage) {
  EXPECT_NE(DrawSeriesPlot(*picture_, {}), "");
  EXPECT_NE(DrawSeriesPlot(*picture_, {{"x"}, {{}}, 1, 0}), "");
  EXPECT_FALSE(PlotSubs().Drawn);
  // The read-out and marks after a refused drawing do nothing.
  label_->setCaption(" kept");
  ShowPointerObservation(0.5, 0.5, *label_, *picture_);
  MarkObservation(*picture_);
  EXPECT_EQ(label_->caption(), " kept");
  EXPECT_NE(DrawFunctionPlot(*picture_, "a", "b", "c", {0, 0, 0}, {0, 0, 0}, -4, 4, 0.0, 0), "");
  EXPECT_NE(DrawFunctionPlot(*picture_, "a", "b", "c", {}, {}, -4, 4, 1.0, 0), "");

  // A constant series lies in the middle of its box, and its read-out shows its value.
  ASSERT_EQ(DrawSeriesPlot(*picture_, {{"flat"}, {{7, 7, 7}}, 1, 3}), "");
  const PlotGeometry& g = PlotSubs().Geometry;
  const double middle = g.BoxTop + 0.5 * (g.SavedBottom - g.BoxTop);
  EXPECT_TRUE(BlackNear(Drawn(), 0.5, middle, 1.1));
  ShowPointerObservation(0.5, middle, *label_, *picture_);
  EXPECT_EQ(label_->caption(), " Mousepointer = observation L2 Value: 7");
  // One observation: the box and labels, no segment, no failure.
  EXPECT_EQ(DrawSeriesPlot(*picture_, {{"one"}, {{3}}, 5, 5}), "");
}

TEST_F(PlotModule, FunctionPlotDrawsTheSolidCurveAndTheDottedOne) {
  std::vector<double> f(101), g(101);
  for (int i = 0; i < 101; ++i) {
    const double x = -4 + 0.08 * i;
    f[i] = 0.4 * std::exp(-x * x / 2);
    g[i] = 0.2;
  }
  ASSERT_EQ(DrawFunctionPlot(*picture_, "Kernel density estimate (solid curve) of", "errors",
                             "compared with the N(0,1) density (dashed curve)", f, g, -4, 4, 0.4, 0),
            "");
  const PlotGeometry& geo = PlotSubs().Geometry;
  const Bitmap image = Drawn();
  const double H = geo.SavedBottom - geo.BoxTop;
  // The peak 1 % below the top edge, in the middle.
  EXPECT_TRUE(BlackNear(image, 0.5 * (geo.LeftX + geo.RightX), geo.BoxTop + 0.01 * H, 1.1));
  // The dotted curve at half height: some of its pixels black, some white.
  int black = 0, white = 0;
  const int row = static_cast<int>((geo.BoxTop + (1 - 0.495) * H) / 1.1 * (image.height - 1) + 0.5);
  for (int x = image.width / 10; x < image.width / 3; ++x) {
    const Colour p = image.pixelColor(x, row);
    (p == kBlackPixel ? black : white) += p == kBlackPixel || p == kWhitePixel ? 1 : 0;
  }
  EXPECT_GT(black, 20);
  EXPECT_GT(white, 20);
}

// The value labels right of the box end clear of the picture's edge: the
// last column lies under the border line, the one before it stays blank,
// and the labels' ink comes close to them. Picture widths that are whole
// pixels and that are not.
TEST_F(PlotModule, ValueLabelsEndClearOfTheRightEdge) {
  std::vector<double> f(51);
  for (int i = 0; i < 51; ++i) f[i] = 0.0007 * std::exp(-0.5 * (i - 25) * (i - 25) / 64.0);
  const struct {
    const char* plot;
    std::function<PlotMessage()> draw;
  } plots[] = {
      {"one band",
       [&] {
         return DrawSeriesPlot(*picture_, {{"price"}, {{200.12, 496.24, 350}}, 1, 3});
       }},
      {"exponent",
       [&] {
         return DrawSeriesPlot(*picture_, {{"huge"}, {{1e300, 4.9624e302}}, 1, 2});
       }},
      {"one box",
       [&] {
         PlotSubs().SeparateBoxesFlag = 0;
         return DrawSeriesPlot(*picture_, {{"a", "b"}, {{1, 2, 8888.25}, {3, 2, 1}}, 1, 3});
       }},
      {"function", [&] { return DrawFunctionPlot(*picture_, "density", "", "", f, {}, 1065, 3000, 0.0007, -1); }},
  };
  for (double width : {8900.0, 8895.0, 8910.0})
    for (const auto& p : plots) {
      SCOPED_TRACE(std::string(p.plot) + " " + std::to_string(width));
      picture_->setWidth(width);
      ASSERT_EQ(p.draw(), "");
      const Bitmap image = Drawn();
      ASSERT_FALSE(image.isNull());
      bool inkNearTheEdge = false;
      for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(image.pixelColor(image.width - 1, y), kWhitePixel) << y;
        EXPECT_EQ(image.pixelColor(image.width - 2, y), kWhitePixel) << y;
        for (int x = image.width - 6; x < image.width - 2; ++x) inkNearTheEdge |= image.pixelColor(x, y) != kWhitePixel;
      }
      EXPECT_TRUE(inkNearTheEdge);
    }
}

// Titles wider than the picture are wrapped at their words inside it, and
// the frame moves down below all their lines: with the curve on the bottom
// edge, nothing is drawn inside the frame.
TEST_F(PlotModule, LongTitlesWrapAboveTheFrame) {
  const std::string words =
      "with bandwidth h = c.n^(-1/5), where c = 1, compared with the corresponding normal density";
  ASSERT_EQ(DrawFunctionPlot(*picture_, words + " " + words + " " + words, words + " " + words, "",
                             std::vector<double>(51, 0.0), {}, 1065, 3000, 0.0007, -1),
            "");
  const PlotGeometry& geo = PlotSubs().Geometry;
  const Bitmap image = Drawn();
  ASSERT_FALSE(image.isNull());
  for (int y = 0; y < image.height; ++y) {
    EXPECT_EQ(image.pixelColor(image.width - 1, y), kWhitePixel) << y;
    EXPECT_EQ(image.pixelColor(image.width - 2, y), kWhitePixel) << y;
  }
  const auto row = [&image](double y) { return static_cast<int>(y / 1.1 * (image.height - 1) + 0.5); };
  const auto column = [&image](double x) { return static_cast<int>(x * (image.width - 1) + 0.5); };
  int ink = 0;
  for (int y = row(geo.BoxTop) + 2; y < row(geo.SavedBottom) - 2; ++y)
    for (int x = column(geo.LeftX) + 2; x < column(geo.RightX) - 2; ++x) ink += image.pixelColor(x, y) != kWhitePixel;
  EXPECT_EQ(ink, 0);
}

TEST_F(PlotModule, SavedPicturesTakeTheFirstFreeNumberAndNeverOverwrite) {
  ASSERT_EQ(DrawSeriesPlot(*picture_, {{"x"}, {{1, 2}}, 1, 2}), "");
  test::WriteWholeFile("TAVOLIN.DAT/TSP00001.BMP", "taken");
  test::WriteWholeFile("TAVOLIN.DAT/TSP00002.BMP", "");  // empty, and still not overwritten
  const SavedPicture first = SaveNumberedPicture(*picture_, PicturePrefix(1), 5);
  ASSERT_TRUE(first.ok()) << first.failure;
  EXPECT_EQ(first.name, "TAVOLIN.DAT\\TSP00003.BMP");
  EXPECT_EQ(test::ReadWholeFile("TAVOLIN.DAT/TSP00001.BMP"), "taken");
  EXPECT_EQ(test::ReadWholeFile("TAVOLIN.DAT/TSP00002.BMP"), "");
  EXPECT_FALSE(ReadBitmap("TAVOLIN.DAT/TSP00003.BMP").isNull());
  EXPECT_EQ(SaveNumberedPicture(*picture_, "AC", 6).name, "TAVOLIN.DAT\\AC000001.BMP");
  EXPECT_FALSE(AppendPictureNote(first.name).failed());
  EXPECT_EQ(test::ReadWholeFile("TAVOLIN.DAT/OUTPUT.TXT"), "\r\nInsert picture file TAVOLIN.DAT\\TSP00003.BMP\r\n");

  // Restore loads the clean copy; without one there is nothing to load.
  EXPECT_TRUE(RestoreCleanPicture(*picture_));
  DeleteCleanPicture();
  EXPECT_FALSE(std::filesystem::exists(CleanPicturePath()));
  EXPECT_FALSE(RestoreCleanPicture(*picture_));
}

TEST_F(PlotModule, SaveAndRestoreButtonsOfAPlotWindow) {
  ASSERT_EQ(DrawSeriesPlot(*picture_, {{"x"}, {{1, 2}}, 1, 2}), "");
  ui::Control& save = form_->add(Kind::CommandButton, "Command1", 120, 5000, 2055, 375);
  ui::Control& restore = form_->add(Kind::CommandButton, "Command7", 2400, 5000, 2055, 375);
  // The note is written only once the picture is on disk, under the name shown.
  std::string noted;
  SaveShownPicture(*form_, *label_, save, *picture_, "SCD", 5, " Scatter diagram saved as ",
                   [&noted](const std::string& name) {
                     noted = std::filesystem::exists("TAVOLIN.DAT/SCD00001.BMP") ? name : "not yet saved";
                     return OutputAppend{};
                   });
  EXPECT_EQ(noted, "TAVOLIN.DAT\\SCD00001.BMP");
  EXPECT_EQ(label_->caption(), " Scatter diagram saved as TAVOLIN.DAT/SCD00001.BMP");
  EXPECT_FALSE(save.enabled());
  // The default note is the plain one.
  SaveShownPicture(*form_, *label_, save, *picture_, "PG", 6);
  EXPECT_EQ(label_->caption(), " Plot saved as TAVOLIN.DAT/PG000001.BMP");
  EXPECT_EQ(test::ReadWholeFile("TAVOLIN.DAT/OUTPUT.TXT"), "\r\nInsert picture file TAVOLIN.DAT\\PG000001.BMP\r\n");

  restore.setEnabled(true);
  RestoreShownPicture(*form_, restore, *picture_);
  EXPECT_FALSE(restore.enabled());
  // Done turns itself off before the next step starts.
  save.setEnabled(true);
  bool offWhenNext = false;
  FinishPlot(save, [&] { offWhenNext = !save.enabled(); });
  EXPECT_TRUE(offWhenNext);
}

TEST(PlotReadout, ObservationsRoundHalvesToEvenAndPatternsFollowTheRange) {
  EXPECT_EQ(ObservationOffset(0.0, 10), 0);
  EXPECT_EQ(ObservationOffset(1.0, 10), 10);
  EXPECT_EQ(ObservationOffset(0.25, 10), 2);  // 2.5 -> 2
  EXPECT_EQ(ObservationOffset(0.35, 10), 4);  // 3.5 -> 4
  EXPECT_EQ(ObservationOffset(1.2, 10), 10);
  EXPECT_EQ(ReadoutPattern(150), "###################0");
  EXPECT_EQ(ReadoutPattern(0.5), "###################0.###");
}

}  // namespace
}  // namespace tav
