#pragma once
// IMGSHOW: the pictures the plot windows saved in the data folder. The user
// picks one from the list, sees it, and may open it in the image program or
// erase it; started from the post-estimation menu it only shows them and
// returns there.
#include <string>

#include "platform/ui.h"

namespace tav::imgshow {

struct ViewerState {
  std::string chosenPicture;  // "TAVOLIN.DAT\NAME.BMP"
  bool viewOnly = false;
  bool returnRead = false;  // the hand-over file was read in this run
};
ViewerState& V();

class PicMenu : public ui::Form {
 public:
  PicMenu();
  ui::Control *Label0, *Label2, *Label3, *File1, *Label1, *Command1;

 private:
  void FormLoad();
  void CentreControls();
};

class OImgShow : public ui::Form {
 public:
  OImgShow();
  ui::Control *Label0, *Picture1, *Command1, *Command3, *Command2;
};

class DelPicture : public ui::Form {
 public:
  DelPicture();
  ui::Control *Label0, *Label1, *Command1, *Command2;
};

}  // namespace tav::imgshow
