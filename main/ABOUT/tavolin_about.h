#pragma once
// ABOUT's one form: a text handed over by the main program, and, when the
// user chose "Remove TAVOLIN.DAT and exit", the options for the data folder
// and the button that ends the suite.
#include <string>
#include <vector>

#include "main/ABOUT/data_folder_removal.h"
#include "platform/ui.h"

namespace tav::about {

class TavolinAbout : public ui::Form {
 public:
  TavolinAbout();

  ui::Control *AboutFrame, *Text1, *ClearText, *Label1;
  ui::Control *Frame1, *Option1, *Option2, *Text2, *Option3, *Command1;

 private:
  void FormLoad();
  void EnterRemovalMode(const std::string& handedOver);
  void EnterTextMode();
  std::string DataFolderListing();
  void QuitTavolin();

  bool removalMode_ = false;
  std::string dataFolder_;  // the folder named for removal, trimmed
  DataFolderCheck check_;
  std::string checkedFolder_;  // the real path of the folder whose files were listed
  std::string storageFolder_;
  std::vector<std::string> files_;  // names as listed to the user
};

}  // namespace tav::about
