#pragma once
// The environment that makes a program of the suite fail or die at a rename,
// or fail to read or write a file (tests/support/rename_faults.cpp,
// preloaded): for the e2e tests of what a program hands over or says when a
// disk fails or the program is killed half-way.
#include <cstdlib>
#include <map>
#include <string>

namespace tav::test {

inline constexpr const char* kKillAtRenameVariable = "TAVOLIN_TEST_KILL_AT_RENAME";
inline constexpr const char* kFailRenameVariable = "TAVOLIN_TEST_FAIL_RENAME";
inline constexpr const char* kFailReadVariable = "TAVOLIN_TEST_FAIL_READ";
inline constexpr const char* kFailWriteVariable = "TAVOLIN_TEST_FAIL_WRITE";
inline constexpr const char* kNoRoomVariable = "TAVOLIN_TEST_NO_ROOM";
inline constexpr const char* kReadOnlyVariable = "TAVOLIN_TEST_READ_ONLY";
// The exit code of a program ended at a rename.
inline constexpr int kKilledAtRename = 86;

#ifdef TAVOLIN_RENAME_FAULTS
// The variables that load the library, with one of the faults above. A
// sanitized program refuses a library loaded before its runtime unless told
// not to check.
inline std::map<std::string, std::string> RenameFault(const char* variable, const std::string& value) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {{"LD_PRELOAD", TAVOLIN_RENAME_FAULTS},
          {"ASAN_OPTIONS", std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"},
          {variable, value}};
}
inline std::map<std::string, std::string> KillAtRename(int k) {
  return RenameFault(kKillAtRenameVariable, std::to_string(k));
}
inline std::map<std::string, std::string> FailRenameOnto(const std::string& name) {
  return RenameFault(kFailRenameVariable, name);
}
// Every open for reading of a file of the name fails; the first write into one.
inline std::map<std::string, std::string> FailReadOf(const std::string& name) {
  return RenameFault(kFailReadVariable, name);
}
inline std::map<std::string, std::string> FailFirstWriteInto(const std::string& name) {
  return RenameFault(kFailWriteVariable, name);
}
// Every write into a file of one of the names (NAME:NAME...) meets a full
// disk; a folder is read-only, with all below it.
inline std::map<std::string, std::string> NoRoomFor(const std::string& names) {
  return RenameFault(kNoRoomVariable, names);
}
inline std::map<std::string, std::string> ReadOnlyFolder(const std::string& folder) {
  return RenameFault(kReadOnlyVariable, folder);
}
#endif

}  // namespace tav::test
