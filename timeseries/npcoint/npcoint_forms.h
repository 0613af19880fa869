#pragma once
// The forms of the two nonparametric cointegration programs. NPLINK: after
// the shared selection and SelvarYInfo, NPLINK1 (c and the standardization),
// NPLINK2 (the tests and the choice of r), NPLINK4 (the session text, what
// next) and NPLINK3 (a test of restrictions on the vectors). NPLINKB: after
// the selection, BreitungCoint (both cases, the simulation) with its options
// BREITSIM. Each form receives the value the form before it filled.
#include <Eigen/Core>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// The selected series over the chosen observations.
struct CointegrationSeries {
  std::vector<std::string> names;
  Eigen::MatrixXd y;  // observations x series
  int first = 0;      // the chosen observations, numbers of the data set
  int last = 0;
};

// The series from the selection stores; none when one has a missing value
// inside the chosen observations (said to the user).
std::optional<CointegrationSeries> GatherCointegrationSeries();

void RegisterNplinkForms();
void StartNplink();
void RegisterNplinkbForms();
void StartNplinkb();
void StartNpcointSession();

}  // namespace tav
