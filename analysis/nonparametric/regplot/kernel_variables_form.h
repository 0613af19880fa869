#pragma once
// KREGVAR, the variables form of both nonparametric regressions: the names
// of Y and the X variables and the summary of each, in one layout. What is
// summarised, what the form leaves for the next one and where Continue goes
// are the program's.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

struct KernelVariablesContent {
  std::string yName;
  std::vector<std::string> xNames;  // none: the form says so and offers Cancel only
  std::string summary;              // the text of the summaries
  bool canContinue = true;          // false when the program could not keep what the next form needs
};

class KernelVariablesForm : public ui::Form {
 public:
  // load gathers the content each time the form is shown; next runs on
  // Continue.
  KernelVariablesForm(std::function<KernelVariablesContent()> load, std::function<void()> next);

 private:
  void Load();

  ui::Control *Label0, *Label4, *Label2, *List2, *Label3, *Text1, *Command1, *Command2;
  std::function<KernelVariablesContent()> load_;
  std::function<void()> next_;
};

}  // namespace tav
