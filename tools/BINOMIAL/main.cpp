// BINOMIAL: binomial numbers and the binomial, hypergeometric, negative
// binomial and Poisson probabilities, stepped by buttons.
#include "forms/wallpaper.h"
#include "tools/BINOMIAL/binomial_forms.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "BinMenu";
  setup.registerForms = [] {
    for (const std::string& name : BinomialFormNames())
      ui::RegisterForm(name, [name] { return MakeBinomialForm(name); });
  };
  return RunModule(argc, argv, setup);
}
