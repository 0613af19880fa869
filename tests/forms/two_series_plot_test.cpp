// The two-series plot of the random-walk demonstrations: its scale is
// symmetric about zero, +bound lies 5 percent of the plot area below the
// frame's top and -bound as far above its bottom, and a bound of zero
// leaves the values unscaled.
#include "tools/demos/two_series_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/ui.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

constexpr ui::Color kRedLine = ui::Rgb(128, 0, 0), kBlueLine = ui::Rgb(0, 0, 128);

// The rows of the picture's middle column that hold the colour, top first.
std::vector<int> RowsOf(const QImage& image, ui::Color c) {
  const QColor want(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(image.width() / 2, y) == want) rows.push_back(y);
  return rows;
}

class TwoSeriesPlotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ui::FrameWindow() == nullptr) {
      static int argc = 1;
      static char name[] = "forms_tests";
      static char* argv[] = {name, nullptr};
      ui::InitApp(argc, argv);
    }
  }
  void SetUp() override {
    folder_ = test::MakeTempFolder("twoseries");
    form_ = std::make_unique<ui::Form>("TwoSeries", ui::FormStyle::TopLevel);
    form_->move(0, 0, 9600, 6000);
    picture_ = &form_->add(ui::Kind::PictureBox, "Picture2", 120, 120, 9000, 4935);
    picture_->setBackColor(ui::Rgb(255, 255, 255));
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::remove_all(folder_);
  }
  QImage Drawn() const {
    const std::string path = folder_ + "/plot.png";
    EXPECT_TRUE(picture_->saveImage(path));
    return QImage(QString::fromStdString(path));
  }
  std::string folder_;
  std::unique_ptr<ui::Form> form_;
  ui::Control* picture_ = nullptr;
};

TEST_F(TwoSeriesPlotTest, ValuesLieOnTheSymmetricScaleWithinTheFrame) {
  const struct {
    double red, blue, bound;
    double redPlace, bluePlace;  // from the frame's top (0) to its bottom (1)
  } cases[] = {
      {2.0, 0.0, 2.0, 0.05, 0.5},     // +bound near the top, zero in the middle
      {-3.0, 1.5, 3.0, 0.95, 0.275},  // -bound near the bottom, half of +bound above the middle
      {1.0, 0.0, 0.0, 0.05, 0.95},    // no bound: each value at 1 - value within the band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red);
    picture_->cls();
    // Short legends keep the middle column free of text.
    DrawTwoSeriesPlot(*picture_, {std::vector<double>(5, c.red), std::vector<double>(5, c.blue), "a", "b", kRedLine,
                                  kBlueLine, c.bound, "0", "1"});
    const QImage image = Drawn();
    const std::vector<int> frame = RowsOf(image, 0);
    ASSERT_EQ(frame.size(), 2u);
    const double height = frame[1] - frame[0];
    const std::vector<int> red = RowsOf(image, kRedLine), blue = RowsOf(image, kBlueLine);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_NEAR(red.front(), frame[0] + c.redPlace * height, 1.5);
    EXPECT_NEAR(blue.front(), frame[0] + c.bluePlace * height, 1.5);
  }
}

}  // namespace
}  // namespace tav
