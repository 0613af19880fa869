#include "regression/linear/regression_session.h"

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/program_hooks.h"
#include "common/session.h"

namespace tav {

std::string& ResultText() {
  static std::string text;
  return text;
}

void StartRegressionSession() {
  DataSetHeader header;
  if (ReadDataSetHeader(CurrentValuesFile(), header) != kReadSuccess) {
    ShowMessage("Error encountered while reading file TAVOLIN.DAT\\INPUT1.RAN", 0, "Tavolin module " + ProgramName());
    EndModule();
  }
  KeepAsSessionHeader(header);
  DeleteHandOverFiles();
}

}  // namespace tav
