#include "num/unitroot/breitung_cointegration.h"

namespace tav {

std::string BreitungIssueMessage(const BreitungIssue&, const std::vector<std::string>&) { return {}; }
BreitungEigenResult BreitungEigenvalues(const Eigen::MatrixXd&, bool) { return {{}, {BreitungFailure::BadInput}}; }
BreitungCase BreitungRankTest(const Eigen::MatrixXd&, bool drift) {
  BreitungCase result;
  result.drift = drift;
  result.issue.failure = BreitungFailure::BadInput;
  return result;
}
BreitungSimulationResult SimulateBreitungPValues(const BreitungSimulation&, const std::atomic<bool>*,
                                                 std::atomic<long>*, const std::function<void(long, long)>&) {
  return {};
}

}  // namespace tav
