#pragma once
// DEDICATION's one form: the picture (DEDICATION.BMP of the main folder,
// drawn at build time), its caption and the dedication, kept centred.
#include "platform/ui.h"

namespace tav::dedication {

class Tribute : public ui::Form {
 public:
  Tribute();

  ui::Control *Picture1, *Label2, *Frame1, *Label1, *Command1;

 private:
  void CentreLayout();
};

}  // namespace tav::dedication
