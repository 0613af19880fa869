// The picture of one innovation response: where the horizons lie under the
// pointer, and a variable that no innovation moves said in the picture
// rather than given an empty vertical range.
#include "timeseries/var/var_response_plot.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui.h"
#include "tests/support/window_app.h"

namespace tav {
namespace {

class VarResponsePlot : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureWindowApp();
    form_ = std::make_unique<ui::Form>("VarPlotTest", ui::FormStyle::TopLevel);
    form_->move(0, 0, 9600, 6000);
    picture_ = &form_->add(ui::Kind::PictureBox, "Picture1", 120, 120, 9000, 3600);
  }
  std::unique_ptr<ui::Form> form_;
  ui::Control* picture_ = nullptr;
};

TEST_F(VarResponsePlot, HorizonsLieEvenlyInTheFrame) {
  ScaledPicture pic(*picture_, 1, 1.1);
  ResponsePlotBlock block{"Response of g to a unit shock in c", 2.0, {0, 1, -2, 0.5}, {0, 0.5, 0.5, 3}};
  ResponsePlotFrame frame;
  EXPECT_EQ(DrawResponsePlot(pic, block, 3, frame), "");
  EXPECT_EQ(frame.horizon, 3);
  ASSERT_LT(frame.left, frame.right);
  EXPECT_LT(frame.bottom, 1.1);
  const double step = (frame.right - frame.left) / 3;
  EXPECT_EQ(HorizonUnder(frame, frame.left - 0.5), 0);  // left of the frame
  EXPECT_EQ(HorizonUnder(frame, frame.left + 1.4 * step), 1);
  EXPECT_EQ(HorizonUnder(frame, frame.left + 1.6 * step), 2);
  EXPECT_EQ(HorizonUnder(frame, frame.right + 0.5), 3);        // right of it
  EXPECT_EQ(HorizonUnder(frame, frame.left + 0.5 * step), 0);  // halves to even
  EXPECT_EQ(HorizonUnder(frame, frame.left + 1.5 * step), 2);
}

TEST_F(VarResponsePlot, AVariableNoInnovationMovesIsSaid) {
  ScaledPicture pic(*picture_, 1, 1.1);
  ResponsePlotBlock block{"Response of g to a unit shock in c", 0.0, {0, 0, 0}, {0, 0, 0}};
  ResponsePlotFrame frame;
  EXPECT_NE(DrawResponsePlot(pic, block, 2, frame).find("every response is 0"), std::string::npos);
  EXPECT_EQ(HorizonUnder(frame, 0.7), 1);
}

}  // namespace
}  // namespace tav
