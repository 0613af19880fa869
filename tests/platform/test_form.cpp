#include "tests/platform/test_form.h"

#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "tests/support/run_program.h"

namespace tav::test {

using ui::Kind;

TestForm::TestForm() : Form(kName, ui::FormStyle::TopLevel) {
  move(0, 0, 7200, 5400);
  Label1 = &add(Kind::Label, "Label1", 120, 120, 3000, 300);
  List1 = &add(Kind::ListBox, "List1", 120, 540, 3000, 1200);
  Text1 = &add(Kind::TextBox, "Text1", 120, 1860, 3000, 300);
  Text2 = &add(Kind::TextBox, "Text2", 120, 2280, 3000, 900);
  Text2->setMultiLine(true);
  Check1 = &add(Kind::CheckBox, "Check1", 120, 3300, 3000, 300);
  Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0);
  Act = &add(Kind::CommandButton, "Act", 3600, 120, 1200, 360);
  End = &add(Kind::CommandButton, "End", 3600, 600, 1200, 360);
  End->onClick = [] { ui::ExitProgram(0); };
}

namespace {
int gArgc = 1;
char gName[] = "platform_tests";
char* gArgv[] = {gName, nullptr};
}  // namespace

void EnsureApp() {
  static const bool made = [] {
    unsetenv("TAVOLIN_SCRIPT");
    ui::InitApp(gArgc, gArgv);
    return true;
  }();
  (void)made;
}

void RunScripted(const std::string& script, const std::function<void(TestForm&)>& prepare) {
  const std::string folder = MakeTempFolder("platform");
  WriteWholeFile(folder + "/script.txt", script);
  setenv("TAVOLIN_SCRIPT", (folder + "/script.txt").c_str(), 1);
  setenv("TAVOLIN_SCRIPT_LOG", (folder + "/starts.log").c_str(), 1);
  ui::InitApp(gArgc, gArgv);
  ui::RegisterForm(TestForm::kName, [] { return std::make_unique<TestForm>(); });
  auto* form = static_cast<TestForm*>(ui::FormByName(TestForm::kName));
  if (prepare) prepare(*form);
  form->show();
  ui::RunEventLoop();
  ui::ExitProgram(99);
}

}  // namespace tav::test
