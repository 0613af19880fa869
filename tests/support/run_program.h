#pragma once
// Runs one of the suite's programs as a child process, the way the e2e tests
// drive them: an argument list, extra environment, captured output.
#include <map>
#include <string>
#include <vector>

namespace tav::test {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ProgramRun RunProgram(const std::string& exe, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int timeoutSeconds = 60);

// Path of a built program in the suite's main folder.
std::string MainFolderProgram(const std::string& name);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& stem);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace tav::test
