/*
 * Lays out the plot window and routes its events to the functions a derived program supplies.
 * Loading keeps the title and sets the busy pointer, and the first activation shows the form and
 * calls Draw. Pointer moves over the picture then replace the title with Readout's text and store
 * the position that a double click hands to Mark.
 */
#include "analysis/descriptive/lag_plot_form.h"

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "forms/plot_window.h"
#include "platform/app.h"

namespace tav {

using ui::Kind;

LagPlotForm::LagPlotForm(const std::string& name, const std::string& title, const std::string& picturePrefix)
    : Form(name), prefix_(picturePrefix) {
  move(0, 0, 9480, 6525);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
  Label0->setCaption(title);
  Command1 = &add(Kind::CommandButton, "Command1", 120, 500, 2055, 375);
  Command1->setCaption("Save this picture");
  Command6 = &add(Kind::CommandButton, "Command6", 2280, 500, 2295, 375);
  Command6->setCaption("How to print pictures");
  Command2 = &add(Kind::CommandButton, "Command2", 4680, 500, 2055, 375);
  Command2->setCaption("Done");
  Command3 = &add(Kind::CommandButton, "Command3", 7080, 500, 2055, 375);
  Command3->setCaption("Restore picture");
  Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 9000, 4575);
  Picture1->setBackColor(kWhite);
  Label1 = &add(Kind::Label, "Label1", 120, 5640, 8895, 495);
  Label1->setCaption(
      "Move the mousepointer over the picture in order to see the lag. Double click the picture to print the lag.");
  Label1->setWordWrap(true);
  Label1->setBackColor(kFormBackground);

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    // Kept because read-outs overwrite the label; moving off the plot puts this text back.
    savedTitle_ = Label0->caption();
    Command3->setEnabled(false);
    setMousePointer(11);
  };
  onActivate = [this] {
    if (FirstActivation()) FirstShow();
  };
  onMouseMove = [this](int, int, double, double) { Label0->setCaption(savedTitle_); };
  Picture1->onMouseMove = [this](int, int, double xTwips, double yTwips) {
    // x becomes a fraction of the picture's width and y runs from 0 at the top to ScaleHeight at
    // the bottom: with 1.1, a pointer halfway down gives 0.55.
    const double x = xTwips / Picture1->width(), y = yTwips / Picture1->height() * ScaleHeight();
    const std::string text = Readout(x, y);
    if (text.empty()) {
      Label0->setCaption(savedTitle_);
      return;
    }
    Label0->setCaption(text);
    // Reached only with a read-out, so a double click outside the plot marks the last position
    // inside it, or 0 if there was none.
    currentX_ = x;
  };
  Picture1->onDblClick = [this] {
    if (Mark(currentX_)) Command3->setEnabled(true);
  };
  Command1->onClick = [this] { SaveShownPicture(*this, *Label0, *Command1, *Picture1, prefix_, 6); };
  Command6->onClick = [] { ShowSideFormByName("APicPrn"); };
  Command3->onClick = [this] { RestoreShownPicture(*this, *Command3, *Picture1); };
  Command2->onClick = [this] { FinishPlot(*Command2, [this] { Done(); }); };
}

void LagPlotForm::FirstShow() {
  StyleTitleLabel(*this, *Label0);
  setMousePointer(0);
  show();
  if (!Draw()) {
    // Without a drawing there is no picture to save; the other buttons stay as they are.
    Command1->setEnabled(false);
    return;
  }
}

}  // namespace tav
