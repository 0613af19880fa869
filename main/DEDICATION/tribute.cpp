#include "main/DEDICATION/tribute.h"

#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "forms/wallpaper.h"

namespace tav::dedication {

using ui::Kind;

Tribute::Tribute() : Form("Tribute") {
  move(0, 0, 9540, 6855);
  Picture1 = &add(Kind::PictureBox, "Picture1", 3000, 240, 3060, 3810);
  Label2 = &add(Kind::Label, "Label2", 3450, 4320, 2000, 255);
  Label2->setCaption("For the students (May 2006)");
  Label2->setAlignment(2);
  Label2->setAutoSize(true);
  Label2->setBackColor(kFormBackground);
  Label2->setForeColor(kTextRed);
  Frame1 = &add(Kind::Frame, "Frame1", 240, 4800, 8895, 1095);
  Frame1->setCaption("Dedication");
  Frame1->setForeColor(kTextRed);
  Label1 = &add(Kind::Label, "Label1", 120, 360, 8535, 615, Frame1);
  Label1->setWordWrap(true);
  Label1->setForeColor(kTitleBlue);
  Label1->setCaption(
      "Tavolin is dedicated to the students who learn econometrics with it, in the hope that it will still be in use "
      "when the students of the next generation go to college.");
  Command1 = &add(Kind::CommandButton, "Command1", 3240, 6000, 2175, 375);
  Command1->setCaption("Back");

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    Command1->setFontName("Arial");
    Command1->setFontSize(9);
    // A missing picture leaves the box empty; the dedication still reads.
    (void)Picture1->loadImage(InFolder(S().MainFolder, "DEDICATION.BMP"));
    Label2->setFontBold(true);
  };
  onActivate = [this] {
    CentreLayout();
    if (FirstActivation()) Command1->setFocus();
  };
  Command1->onClick = [] { EndModule(); };
}

// The picture, its caption and "Back" centred across the form; the caption
// halfway between the picture's lower edge and the dedication.
void Tribute::CentreLayout() {
  const double inner = scaleWidth();
  Picture1->setLeft((inner - Picture1->width()) / 2);
  Picture1->setTop((Frame1->top() - Picture1->height()) / 2);
  Command1->setLeft((inner - Command1->width()) / 2);
  Label2->setFontBold(true);
  Label2->setLeft(Picture1->left() + (Picture1->width() - Label2->width()) / 2);
  Label2->setTop(Picture1->top() + Picture1->height());
  Label2->setTop(Label2->top() + (Frame1->top() - Label2->top() - Label2->height()) / 2);
  Label2->refresh();
}

}  // namespace tav::dedication
