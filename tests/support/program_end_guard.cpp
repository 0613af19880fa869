// A test that runs into EndModule ends its binary with this code, which no
// test runner reads as success.
#include "common/session.h"

namespace {
const bool kInstalled = [] {
  tav::SetProgramEndCode(97);
  return true;
}();
}  // namespace
