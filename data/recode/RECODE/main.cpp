// RECODE: appends new variables computed from those of the current data set
// (transformations of one variable, a formula, time-series operations, the
// constant, the trend and seasonal dummies, a block dummy, missing-value
// dummies, random variates, linear and multiplicative combinations).
#include <cstdlib>
#include <string>

#include "common/dataset_commit.h"
#include "data/recode/recode_forms.h"
#include "forms/wallpaper.h"

namespace {

// A scripted run may make one step of the data set's commit fail, as a full
// disk would ("journal", "copy", "rename" or "remove", and which of them:
// "rename 2"), so that a test can see the old data set survive it.
void InjectCommitFailureForThisRun() {
  const char* script = std::getenv("TAVOLIN_SCRIPT");
  const char* fail = std::getenv("TAVOLIN_SCRIPT_RECODE_FAIL_COMMIT_STEP");
  if (script == nullptr || *script == '\0' || fail == nullptr || *fail == '\0') return;
  const std::string spec = fail;
  const auto blank = spec.find(' ');
  const std::string step = spec.substr(0, blank);
  const int nth = blank == std::string::npos ? 1 : std::atoi(spec.c_str() + blank + 1);
  tav::SetFileFaultInjector([step, nth, calls = 0](std::string_view op, const std::filesystem::path&) mutable {
    return !(op == step && ++calls == nth);
  });
}

}  // namespace

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "IRECODE";
  setup.registerForms = [] {
    InjectCommitFailureForThisRun();
    tav::RegisterRecodeForms();
  };
  return tav::RunModule(argc, argv, setup);
}
