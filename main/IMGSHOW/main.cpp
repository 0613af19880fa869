// IMGSHOW: shows, edits and erases the pictures saved in the data folder.
#include <memory>

#include "forms/wallpaper.h"
#include "main/IMGSHOW/image_show.h"

int main(int argc, char** argv) {
  using namespace tav::imgshow;
  tav::ModuleSetup setup;
  setup.firstForm = "PicMenu";
  setup.registerForms = [] {
    tav::ui::RegisterForm("PicMenu", [] { return std::make_unique<PicMenu>(); });
    tav::ui::RegisterForm("OImgShow", [] { return std::make_unique<OImgShow>(); });
    tav::ui::RegisterForm("DelPicture", [] { return std::make_unique<DelPicture>(); });
  };
  setup.start = [] { V() = ViewerState{}; };
  return tav::RunModule(argc, argv, setup);
}
