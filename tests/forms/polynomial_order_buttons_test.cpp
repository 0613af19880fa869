// The order buttons of the time polynomial forms: q never falls below its
// least order nor rises above its largest, each button is on exactly while
// it can move q, and the first step up takes the skip button away.
#include "forms/polynomial_order_buttons.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/app.h"
#include "platform/ui.h"
#include "tests/support/window_app.h"

namespace tav {
namespace {

using ui::Kind;

class PolynomialOrderButtonsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ui::FrameWindow() == nullptr) {
      test::EnsureWindowApp();
    }
  }
  void SetUp() override {
    form_ = std::make_unique<ui::Form>("OrderButtonsTest", ui::FormStyle::TopLevel);
    shown_ = &form_->add(Kind::Label, "qval", 0, 0, 480, 255);
    down_ = &form_->add(Kind::CommandButton, "qdown", 600, 0, 1095, 375);
    up_ = &form_->add(Kind::CommandButton, "qup", 1800, 0, 1095, 375);
    skip_ = &form_->add(Kind::CommandButton, "Skip", 3000, 0, 1095, 375);
    order_ = std::make_unique<PolynomialOrderButtons>(*shown_, *down_, *up_, *skip_);
  }
  // What the form shows: q, and whether down, up and skip are offered.
  void Expect(const char* q, bool down, bool up, bool skip) {
    EXPECT_EQ(shown_->caption(), q);
    EXPECT_EQ(down_->enabled(), down);
    EXPECT_EQ(up_->enabled(), up);
    EXPECT_EQ(skip_->visible(), skip);
  }

  std::unique_ptr<ui::Form> form_;
  ui::Control *shown_ = nullptr, *down_ = nullptr, *up_ = nullptr, *skip_ = nullptr;
  std::unique_ptr<PolynomialOrderButtons> order_;
};

TEST_F(PolynomialOrderButtonsTest, QStaysBetweenItsLeastAndLargestOrder) {
  order_->Start(1, 3);
  Expect("1", false, true, true);
  up_->onClick();
  Expect("2", true, true, false);
  up_->onClick();
  Expect("3", true, false, false);
  EXPECT_EQ(order_->q(), 3);
  down_->onClick();
  down_->onClick();
  Expect("1", false, true, false);
  down_->onClick();  // a click the form would not offer changes nothing
  EXPECT_EQ(order_->q(), 1);
  // A fresh start (the form shown again) begins at the least order.
  order_->Start(0);
  up_->onClick();
  up_->onClick();
  Expect("2", true, true, false);
}

TEST_F(PolynomialOrderButtonsTest, NoRoomAboveTheLeastOrderOffersNoStepUp) {
  order_->Start(2, 2);
  Expect("2", false, false, true);
}

}  // namespace
}  // namespace tav
