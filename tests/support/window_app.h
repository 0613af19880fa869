#pragma once
// The one application of a test binary, for the suites that run the event
// loop: made by the first of them, whichever it is.
#include "platform/app.h"

namespace tav::test {

inline void EnsureWindowApp() {
  static const bool made = [] {
    static int argc = 1;
    static char name[] = "tavolin_tests";
    static char* argv[] = {name, nullptr};
    ui::InitApp(argc, argv);
    return true;
  }();
  (void)made;
}

}  // namespace tav::test
