// A test that runs into EndModule ends its binary with this code, which no
// test runner reads as success.
#include "tests/support/program_end_guard.h"

#include "common/session.h"

namespace {
const bool kInstalled = [] {
  tav::SetProgramEndCode(tav::test::kProgramEndGuardCode);
  return true;
}();
}  // namespace
