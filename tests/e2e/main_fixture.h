#pragma once
// The main program TAVOLIN in a suite laid out for one test, on a headless
// screen of a size the test chooses (pixels; 15 twips a pixel).
#include <Eigen/Dense>

#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {

class MainProgramRun : public SuiteFolders {
 protected:
  // TAVOLIN with its installation list and release date, a screen of
  // 1200 x 900 pixels (larger than the normal frame), and no "no data"
  // question.
  void SetUp() override;

  // The screen every later run gets.
  void UseScreen(int widthPixels, int heightPixels);
  // Runs TAVOLIN with the work folder; env adds to (or overrides) the
  // environment of the run.
  ProgramRun RunMain(const std::vector<std::string>& scriptLines, const std::map<std::string, std::string>& env = {});
  // Installs the current data set of the start-up folder.
  void WriteDataSet(const DataSetHeader& header, const Eigen::MatrixXd& values, const std::vector<std::string>& names,
                    const std::string& comment);
  // A program of the main folder that only has to exist.
  void InstallStub(const std::string& name);

  // The front page, then "Exit > Just exit".
  static std::vector<std::string> WithJustExit(std::vector<std::string> lines);

  // Width and height in pixels of a PNG picture the script saved.
  static std::pair<int, int> PictureSize(const std::string& pngPath);

  std::string screenConfig;
};

}  // namespace tav::test
