#include "main/IMGSHOW/image_show.h"

#include <algorithm>
#include <filesystem>

#include "common/browser.h"
#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/viewer_handover.h"
#include "forms/unappended_text.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"

namespace tav::imgshow {

using ui::Kind;

ViewerState& V() {
  static ViewerState state;
  return state;
}

namespace {

std::string PictureFolder() { return ui::ResolveCase(ui::JoinPath(S().StartFolder, kDataFolderName)); }

}  // namespace

PicMenu::PicMenu() : Form("PicMenu") {
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(" Picture menu");
  Label2 = &add(Kind::Label, "Label2", 1800, 600, 5895, 255);
  Label2->setCaption("Picture files in folder");
  Label2->setAlignment(2);
  Label3 = &add(Kind::Label, "Label3", 1800, 900, 5895, 495);
  Label3->setAlignment(2);
  Label3->setWordWrap(true);
  File1 = &add(Kind::FileListBox, "File1", 2760, 1500, 3975, 3015);
  Label1 = &add(Kind::Label, "Label1", 1320, 4620, 6855, 495);
  Label1->setAlignment(2);
  Label1->setWordWrap(true);
  Command1 = &add(Kind::CommandButton, "Command1", 3840, 5280, 1815, 375);
  Command1->setCaption("Cancel");
  for (ui::Control* l : {Label2, Label3, Label1}) l->setBackColor(kFormBackground);

  onLoad = [this] { FormLoad(); };
  onActivate = [this] {
    StyleTitleLabel(*this, *Label0);
    CentreControls();
  };
  File1->onDblClick = [this] {
    const int i = File1->listIndex();
    if (i < 0) return;
    V().chosenPicture = UpperCase(std::string(kDataFolderName) + "\\" + File1->list(i));
    setMousePointer(11);
    ShowFormByName("OImgShow");
  };
  Command1->onClick = [] { EndModule(); };
}

void PicMenu::FormLoad() {
  ApplyStandardFontToForm(*this);
  ApplyListFont(*File1);
  const std::string folder = PictureFolder();
  // The hand-over file binds this run alone: it is removed once read, so a
  // later start from the main menu is not view-only.
  if (!V().returnRead) {
    V().returnRead = true;
    if (const auto r = TakeImageViewReturn(ui::ResolveCase(ui::JoinPath(folder, kImageViewReturnFile)))) {
      V().viewOnly = true;
      S().ReturnModule = r->program.value_or("");
    }
  }
  Label3->setCaption(folder);
  Label2->setCaption("Bitmap picture files in folder");
  if (V().viewOnly) Label0->setCaption(" View previously stored pictures");
  File1->clear();
  for (const std::string& name : ui::MatchFiles(folder, "*.BMP")) File1->addItem(name);
  if (File1->listCount() > 0) {
    Label1->setCaption(V().viewOnly ? "Double click to choose a picture file to be viewed"
                                    : "Double click to choose a picture file to be viewed and/or edited");
    setMousePointer(0);
    show();
    return;
  }
  File1->setEnabled(false);
  Label1->setCaption("No picture files available");
  EndModule();
}

void PicMenu::CentreControls() {
  for (ui::Control* c : controls())
    if (c->container() == nullptr && c != Label0) c->setLeft((scaleWidth() - c->width()) / 2);
}

OImgShow::OImgShow() : Form("OImgShow") {
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(" Picture");
  Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2775, 375);
  Command1->setCaption("Return to picture menu");
  Command3 = &add(Kind::CommandButton, "Command3", 3360, 5880, 2775, 375);
  Command3->setCaption("Edit and/or print picture");
  Command2 = &add(Kind::CommandButton, "Command2", 6600, 5880, 2775, 375);
  Command2->setCaption("Erase picture file");
  Picture1 = &add(Kind::PictureBox, "Picture1", 0, 400, 9495, 5400);
  Picture1->setBackColor(kWhite);

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    Picture1->move(0, 400, scaleWidth(), Picture1->height());
    Label0->setCaption(" Picture file " + ShownPath(UpperCase(V().chosenPicture)));
    if (!Picture1->loadImage(PicturePath(V().chosenPicture)))
      Label0->setCaption(" Picture file " + ShownPath(UpperCase(V().chosenPicture)) + " cannot be shown");
    // The buttons stay below the picture, however large it is.
    const double below = Picture1->top() + Picture1->height() + 120;
    for (ui::Control* b : {Command1, Command3, Command2}) b->setTop(std::max(b->top(), below));
    if (V().viewOnly) {
      Command2->setVisible(false);
      Command3->setVisible(false);
    }
    setMousePointer(0);
    show();
  };
  onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  Command1->onClick = [] { ShowFormByName("PicMenu"); };
  Command3->onClick = [this] {
    int started = 0;
    OpenInPaint(PicturePath(V().chosenPicture), started);
    if (started == 0) Command3->setEnabled(false);
  };
  Command2->onClick = [] { ShowSideFormByName("DelPicture"); };
}

DelPicture::DelPicture() : Form("DelPicture") {
  move(0, 0, 4575, 1530);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 4575, 255);
  Label0->setCaption(" Confirm erasing picture file");
  Label1 = &add(Kind::Label, "Label1", 120, 360, 4335, 255);
  Label1->setCaption("Are you sure to erase this picture file ?");
  Label1->setForeColor(kTextRed);
  Label1->setBackColor(kFormBackground);
  Command1 = &add(Kind::CommandButton, "Command1", 120, 840, 1815, 375);
  Command1->setCaption("Yes");
  Command2 = &add(Kind::CommandButton, "Command2", 2520, 840, 1815, 375);
  Command2->setCaption("No");
  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    show();
  };
  onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  Command1->onClick = [] {
    // The output text notes an erasure only once the file is gone: a picture
    // that cannot be erased is said, and stays listed.
    std::error_code ec;
    if (!std::filesystem::remove(PicturePath(V().chosenPicture), ec) || ec) {
      ShowMessage("The picture file " + UpperCase(V().chosenPicture) + " could not be erased" +
                      (ec ? " (" + ec.message() + ")." : "."),
                  0, ProgramName());
      ShowFormByName("PicMenu");
      return;
    }
    const OutputAppend appended = AppendOutputText(ui::JoinPath(PictureFolder(), kOutputTextFile),
                                                   "\r\nErase picture file " + V().chosenPicture + "\r\n");
    SayUnappendedText(appended, "The note of the erased picture", ProgramName());
    ShowFormByName("PicMenu");
  };
  Command2->onClick = [this] {
    Display().SideSlot.name.clear();
    hide();
  };
}

}  // namespace tav::imgshow
