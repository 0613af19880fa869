#pragma once
// Runs one of the suite's programs as a child process, the way the e2e tests
// drive them: an argument list, extra environment, captured output.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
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

// A process that runs under a name of its own (the name the system shows for
// it, cut at 15 characters) until the object goes: a stand-in for a running
// program of the suite, whose guard a test can write.
class NamedProcess {
 public:
  explicit NamedProcess(const std::string& name);
  NamedProcess(const NamedProcess&) = delete;
  NamedProcess& operator=(const NamedProcess&) = delete;
  ~NamedProcess();
  long pid() const { return pid_; }

 private:
  long pid_ = -1;
  int release_ = -1;
};

// Waits until the child ends or the time is up, woken by its end rather
// than by a clock; the wait status (as waitpid gives it) once it has ended,
// nullopt while it still runs.
std::optional<int> WaitChild(pid_t pid, std::chrono::milliseconds limit);

// Path of a built program in the suite's main folder.
std::string MainFolderProgram(const std::string& name);

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& stem);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A program start that a scripted run wrote to TAVOLIN_SCRIPT_LOG.
struct ProgramStart {
  std::string name;
  std::vector<std::string> args;
  friend bool operator==(const ProgramStart&, const ProgramStart&) = default;
};
void PrintTo(const ProgramStart& start, std::ostream* os);

// Reads the log of program starts: one start a line, `start NAME "ARG" ...`,
// every argument in double quotes with a quote inside it doubled (a line
// break inside the quotes belongs to the argument). Throws
// std::runtime_error on anything else, saying where.
std::vector<ProgramStart> ParseStartLog(const std::string& text);

// Runs op in a child process without root's power to write anywhere: as
// the user nobody (65534), a second user beside the test's own.
// Exit code: 0 op returned false, 1 true, 77 the privileges could not be dropped.
int RunUnprivileged(const std::function<bool()>& op);

}  // namespace tav::test
