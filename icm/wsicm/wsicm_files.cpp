/*
 * Reports an unusable GARCH hand-over file in a message, then ends the module, so callers never
 * get control back.
 */
#include "icm/wsicm/wsicm_files.h"

#include "common/dialogs.h"
#include "common/session.h"
#include "files/regular_file.h"

namespace tav {

void GarchFileError(const ReadFailure& failure) {
  ShowMessage(
      "File TAVOLIN.DAT/" + failure.path.filename().string() + " is absent or invalid!" + CauseSuffix(failure.cause), 0,
      ProgramName());
  EndModule();
}

}  // namespace tav
