// TAILPROB: distribution functions, p-values, critical values and their
// tables, and the rebuild of a t-value.
#include "common/session.h"
#include "forms/wallpaper.h"
#include "tools/TAILPROB/tailprob_forms.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "TailProbMenu";
  setup.registerForms = [] {
    for (const std::string& name : TailProbFormNames())
      ui::RegisterForm(name, [name] {
        return MakeTailProbForm(name, TailProbSession{S().WorkFolder, S().MainFolder});
      });
  };
  return RunModule(argc, argv, setup);
}
