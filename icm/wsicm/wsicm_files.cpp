#include "icm/wsicm/wsicm_files.h"

#include "common/dialogs.h"
#include "common/session.h"

namespace tav {

void GarchFileError(const std::string& name) {
  ShowMessage("File TAVOLIN.DAT\\" + name + " is absent or invalid!", 0, ProgramName());
  EndModule();
}

}  // namespace tav
