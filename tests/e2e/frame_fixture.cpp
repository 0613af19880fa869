#include "tests/e2e/frame_fixture.h"

#include <sys/stat.h>

#include <fstream>

namespace tav::test {
namespace fs = std::filesystem;

void SuiteFolders::SetUp() {
  root = MakeTempFolder("suite");
  mainFolder = root + "/main";
  work = root + "/work";
  start = root + "/start";
  dataFolder = start + "/TAVOLIN.DAT";
  log = root + "/starts.log";
  script = root + "/script.txt";
  fs::create_directories(mainFolder);
  fs::create_directories(work);
  fs::create_directories(dataFolder);
  WriteSysFile(mainFolder);
  // The main program only has to exist: under a script its start is logged.
  WriteWholeFile(mainFolder + "/TAVOLIN", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/TAVOLIN", fs::perms::owner_all);
  WriteStartDir();
}

void SuiteFolders::TearDown() {
  std::error_code ec;
  fs::remove_all(root, ec);
}

// Copied beside and renamed into place: just after a run has ended, writing
// into the program it ran can still fail with "text file busy".
void SuiteFolders::InstallProgram(const std::string& builtPath, const std::string& name) {
  const std::string target = mainFolder + "/" + name;
  fs::copy_file(builtPath, target + ".new", fs::copy_options::overwrite_existing);
  fs::rename(target + ".new", target);
}

void SuiteFolders::WriteSysFile(const std::string& namedFolder) {
  WriteWholeFile(mainFolder + "/TAVOLIN.SYS", "\"" + namedFolder + "\"\r\n");
}

void SuiteFolders::WriteStartDir() { WriteWholeFile(work + "/STARTDIR", "\"" + start + "\"\r\n"); }

ProgramRun SuiteFolders::Run(const std::string& program, const std::vector<std::string>& scriptLines,
                             const std::vector<std::string>& args) {
  std::string text;
  for (const auto& l : scriptLines) text += l + "\n";
  WriteWholeFile(script, text);
  std::error_code ec;
  fs::remove(log, ec);
  return RunProgram(mainFolder + "/" + program, args, {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}}, 60);
}

}  // namespace tav::test
