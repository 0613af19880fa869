#pragma once
// The exit code of a test binary that ran into EndModule (set by
// program_end_guard.cpp, linked into every binary that links the common
// library): no test runner reads it as success, and a death test can tell a
// program end from any other way out.
namespace tav::test {
inline constexpr int kProgramEndGuardCode = 97;
}  // namespace tav::test
