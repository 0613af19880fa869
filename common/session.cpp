/*
 * Holds the running program's shared state and ends the program by handing over to another one of
 * the suite.
 */
#include "common/session.h"

#include <algorithm>
#include <cctype>

#include "common/folders.h"
#include "common/form_display.h"
#include "platform/app.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace tav {

Session& S() {
  static Session session;
  return session;
}

std::string ProgramFileName() { return ui::ExeName(); }

std::string ProgramName() {
  std::string n = ui::ExeName();
  // Taking unsigned char matters, because toupper is undefined for negative values other than EOF.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

namespace {
int gEndCode = 0;
}

void SetProgramEndCode(int code) { gEndCode = code; }

void EndModule() {
  DeleteActiveModule();
  const std::string program = ProgramPath(S().ReturnModule.empty() ? kMainProgram : S().ReturnModule);
  if (ui::Form* frame = ui::FrameWindow()) SaveFrameState(*frame);
  if (S().TestRun != 1) ui::StartProgram(program, {S().WorkFolder});
  // This has to stay last: the frame must be saved and the next program started before the exit.
  ui::ExitProgram(gEndCode);
}

}  // namespace tav
