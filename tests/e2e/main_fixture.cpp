#include "tests/e2e/main_fixture.h"

#include <filesystem>

namespace tav::test {
namespace fs = std::filesystem;

void MainProgramRun::SetUp() {
  SuiteFolders::SetUp();
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  WriteWholeFile(work + "/NODATA.MSG", "\"Don't show me the 'no data message' anymore!\"\r\n");
  screenConfig = root + "/screen.json";
  UseScreen(1200, 900);
}

void MainProgramRun::UseScreen(int widthPixels, int heightPixels) {
  WriteWholeFile(screenConfig,
                 "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " + std::to_string(widthPixels) +
                     ", \"height\": " + std::to_string(heightPixels) + ", \"logicalDpi\": 96}]}\n");
}

ProgramRun MainProgramRun::RunMain(const std::vector<std::string>& scriptLines,
                                   const std::map<std::string, std::string>& env) {
  std::string text;
  for (const auto& l : scriptLines) text += l + "\n";
  WriteWholeFile(script, text);
  std::error_code ec;
  fs::remove(log, ec);
  std::map<std::string, std::string> all = {{"TAVOLIN_SCRIPT", script},
                                            {"TAVOLIN_SCRIPT_LOG", log},
                                            {"QT_QPA_PLATFORM", "offscreen:configfile=" + screenConfig}};
  for (const auto& [k, v] : env) all[k] = v;
  return RunProgram(mainFolder + "/TAVOLIN", {work}, all, 60);
}

void MainProgramRun::WriteDataSet(const DataSetHeader& header, const Eigen::MatrixXd& values,
                                  const std::vector<std::string>& names, const std::string& comment) {
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", header, values));
  ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, comment));
}

void MainProgramRun::InstallStub(const std::string& name) {
  WriteWholeFile(mainFolder + "/" + name, "#!/bin/sh\n");
  fs::permissions(mainFolder + "/" + name, fs::perms::owner_all);
}

std::vector<std::string> MainProgramRun::WithJustExit(std::vector<std::string> lines) {
  lines.insert(lines.end(), {"form TavolinFront", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  return lines;
}

std::pair<int, int> MainProgramRun::PictureSize(const std::string& pngPath) {
  const std::string bytes = ReadWholeFile(pngPath);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto big = [&bytes](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

}  // namespace tav::test
