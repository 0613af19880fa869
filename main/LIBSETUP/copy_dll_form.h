#pragma once
// LIBSETUP's one form: the system files of the installation listed from its
// uninstall log, and the copy of the suite with them into CopyTavolinToCD.
#include <string>
#include <vector>

#include "forms/long_work.h"
#include "platform/ui.h"

namespace tav::libsetup {

// What the copy did, as the list shows it afterwards.
struct CopyOutcome {
  int copied = 0;
  int failed = 0;
  std::string folderCause;  // why the target folder could not be made; then nothing was copied
};

class CopyDll1 : public ui::Form {
 public:
  CopyDll1();

  ui::Control *Frame1, *Label1, *Frame2, *List1, *Command1, *Command2;

 private:
  void FormLoad();
  bool ChooseTarget();
  void StartCopy();
  void Finished(const CopyOutcome& outcome);

  std::string main_, target_, log_;
  std::vector<std::string> systemFiles_;
  LongWork<CopyOutcome> work_;  // last: goes first
};

}  // namespace tav::libsetup
