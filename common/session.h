#pragma once
// Program-wide state of a running program of the suite: its folders, the
// level switches of Global.var, the header of the current data set, and the
// way a program ends.
#include <array>
#include <cstdint>
#include <string>

namespace tav {

struct Session {
  // Folders (set once by the frame's Load).
  std::string MainFolder;     // programs and suite-wide files, no trailing separator
  std::string MainDrive;      // volume of the main folder
  int16_t TestRun = 0;        // 1: running from a folder other than the one Tavolin.SYS names
  std::string WorkFolder;     // from the command line; session files
  int16_t OwnWorkFolder = 0;  // 1 when WorkFolder is not MainFolder/TEMP
  std::string StartFolder;    // start-up folder, ending in a separator; the current folder
  std::string StartDrive;
  std::string ReturnModule;  // program EndModule starts instead of TAVOLIN (empty: TAVOLIN)

  // The 23 level switches of Global.var, numbered 1 to 23 (index 0 unused).
  std::array<int16_t, 24> LevelSwitches{};

  // Display state.
  int16_t FullSize = 0;
  double NormalClientWidth = 0;   // twips
  double NormalClientHeight = 0;  // twips

  // Header of the current data set as last read (filled by the readers' callers).
  int16_t DataType = 0;
  int16_t FirstYear = 0;
  int16_t FirstPeriod = 0;
  int16_t PeriodsPerYear = 0;
  int16_t ObservationCount = 0;
  double MissingValueCode = 0.0;
};

// The running program's state.
Session& S();

inline constexpr double kDefaultMissingValueCode = -99999.99;

// Names of the level switches (line numbers of Global.var).
enum LevelSwitch : int {
  UserLevel = 1,
  SpareSwitch = 2,
  BivariateOnly = 3,
  RegressionStatistics = 4,
  OutOfSampleForecasting = 5,
  MultipleRegression = 6,
  LaggedVariables = 7,
  DurbinWatsonTest = 8,
  DummyVariables = 9,
  RobustTValues = 10,
  BreuschPaganTest = 11,
  NormalityTest = 12,
  WaldTest = 13,
  DiscreteModels1 = 14,
  DiscreteModels2 = 15,
  DiscreteModels3 = 16,
  TwoStageLeastSquares = 17,
  ArmaErrors = 18,
  ArchTest = 19,
  RootOneTests = 20,
  ErrorDensity = 21,
  CensoredModels = 22,
  ResearchTools = 23
};

// The running program's name: its file name without extension, upper case
// ("LINFIT"); ProgramFileName keeps the case as on disk.
std::string ProgramName();
std::string ProgramFileName();

// Ends the program: removes ACTIVEMODULE.TXT, saves the frame position and
// starts TAVOLIN (or ReturnModule) on the work folder; in a test run it
// starts nothing. Does not return.
[[noreturn]] void EndModule();

// The exit code EndModule ends with: 0, as every program of the suite; test
// binaries set another so that a program end inside a test cannot pass as
// a test that succeeded.
void SetProgramEndCode(int code);

}  // namespace tav
