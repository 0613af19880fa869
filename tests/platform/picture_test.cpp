// Picture boxes: a saved picture loads back into another box, which takes
// its size and shows the same pixels; a file that is no image is refused
// and changes nothing.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <memory>

#include "platform/app.h"
#include "platform/ui_internal.h"
#include "tests/platform/test_form.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

using ui::Kind;

TEST(PictureBoxes, ASavedPictureLoadsBackWithItsSize) {
  EnsureApp();
  auto form = std::make_unique<ui::Form>("Pictures", ui::FormStyle::TopLevel);
  form->move(0, 0, 9000, 6000);
  ui::Control& source = form->add(Kind::PictureBox, "Picture1", 0, 0, 3000, 1500);
  ui::Control& target = form->add(Kind::PictureBox, "Picture2", 0, 1600, 600, 600);
  form->show();
  source.setBackColor(ui::Rgb(255, 255, 255));
  source.cls();
  source.drawLine(0, 0, 2985, 1485, ui::Rgb(255, 0, 0), 3);
  const std::string dir = MakeTempFolder("picture");
  const std::string path = dir + "/P.BMP";
  ASSERT_TRUE(source.saveImageAs(path, "BMP"));

  ASSERT_TRUE(target.loadImage(path));
  EXPECT_EQ(ui::ToPixels(target.width()), ui::ToPixels(source.width()));
  EXPECT_EQ(ui::ToPixels(target.height()), ui::ToPixels(source.height()));
  EXPECT_EQ(target.impl()->image.pixelColor(100, 50), source.impl()->image.pixelColor(100, 50));
  EXPECT_EQ(target.impl()->image.pixelColor(100, 50), QColor(255, 0, 0));

  WriteWholeFile(dir + "/NOT.BMP", "no picture");
  const double width = target.width();
  EXPECT_FALSE(target.loadImage(dir + "/NOT.BMP"));
  EXPECT_FALSE(target.loadImage(dir + "/MISSING.BMP"));
  EXPECT_EQ(target.width(), width);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tav::test
