#pragma once
// A small form for the platform's own tests, and two ways to run it: inside
// the test process without a script, or as a whole scripted program inside
// a death test (the script driver ends the program with its exit code).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui.h"

namespace tav::test {

class TestForm : public ui::Form {
 public:
  static constexpr const char* kName = "TestForm";
  TestForm();

  ui::Control *Label1, *List1, *Text1, *Text2, *Check1, *Timer1, *Act, *End;
};

// The application of a test without a script; made once a process.
void EnsureApp();

// Starts the program's application under the script, shows a TestForm made
// ready by prepare, and runs the event loop. Ends only through an exit: the
// driver's (3 on a failure), the End button's (0), or 99 if the loop returns.
[[noreturn]] void RunScripted(const std::string& script, const std::function<void(TestForm&)>& prepare = {});

}  // namespace tav::test
