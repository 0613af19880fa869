// MATRIX: the matrix store and calculator.
#include <cstdlib>
#include <memory>
#include <string>

#include "common/session.h"
#include "forms/wallpaper.h"
#include "tools/MATRIX/matrix_forms.h"

namespace {

// A scripted run may stop the program hard after a number of renames, as a
// power cut would, so that a test can see the store survive it.
tav::MatrixFileRename RenameForThisRun() {
  const char* script = std::getenv("TAVOLIN_SCRIPT");
  const char* stop = std::getenv("TAVOLIN_SCRIPT_MATRIX_STOP_AFTER_RENAMES");
  if (script == nullptr || *script == '\0' || stop == nullptr || *stop == '\0') return tav::RenameWithoutReplacing;
  const int limit = std::atoi(stop);
  return [limit, done = 0](const std::filesystem::path& from, const std::filesystem::path& to) mutable {
    if (done++ == limit) std::_Exit(9);
    return tav::RenameWithoutReplacing(from, to);
  };
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "Matrix1";
  setup.registerForms = [] {
    const auto session = [] { return MatrixSession{S().WorkFolder, RenameForThisRun()}; };
    ui::RegisterForm("Matrix1", [session] { return MakeMatrix1(session()); });
    ui::RegisterForm("MatrixIn", [session] { return MakeMatrixIn(session()); });
    ui::RegisterForm("MatrixView", [session] { return MakeMatrixView(session()); });
    ui::RegisterForm("MatrixCalc", [session] { return MakeMatrixCalc(session()); });
  };
  return RunModule(argc, argv, setup);
}
