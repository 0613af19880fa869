#pragma once
// PERSALT's forms: after the shared selection of one series, the
// introduction and the choice of the grid, the standardized periodogram and
// its listing, the plot on which the cycles are chosen (edited in a side
// form), the complex unit root test at those cycles, and the tests of the
// stationary AR(p) hypothesis at the same cycles. The forms pass one
// PersaltInputs along; the chosen cycles are in PERSALTC.TMP, which the user
// may edit.
#include <string>
#include <vector>

namespace tav {

struct PersaltInputs {
  std::string seriesName;
  std::vector<double> y;  // the chosen observations, in order
  std::string firstLabel;
  std::string lastLabel;
  int gridPoints = 0;           // 0: the cycle grid k = 1..n; else N points pi k / N
  std::vector<float> ordinate;  // rho hat as PERSALT.TMP holds it: k = 1..n, or k = 0..N
};

void ShowPersaltInfo(const PersaltInputs& in);
void ShowPersaltOptions(const PersaltInputs& in);
void ShowPersaltPeriodogram(const PersaltInputs& in);  // the grid's choice first when gridPoints < 0
void ShowPersaltPlot(const PersaltInputs& in);
void ShowPersaltArTests(const PersaltInputs& in);

// The most cycles a test takes and the plot chooses.
inline constexpr int kPersaltMostClicked = 10;

// The chosen cycles of PERSALTC.TMP; a file that cannot be read, or that
// holds no period or more than the tests take, is said (under the title
// given) and gives nothing.
bool ReadPersaltCycles(std::vector<double>& periods, const std::string& title);
void DeletePersaltCycles();

// The side form of the chosen cycles, shown by name from the plot.
void RegisterPersaltCyclesForm();
void RegisterPersaltForms();
void StartPersalt();

}  // namespace tav
