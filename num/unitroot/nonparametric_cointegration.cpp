#include "num/unitroot/nonparametric_cointegration.h"

namespace tav {

std::string NonparametricIssueMessage(const NonparametricIssue&, const std::vector<std::string>&) { return {}; }
StandardizedSeries StandardizeSeries(const Eigen::MatrixXd& z) { return {z, {}, {NonparametricFailure::BadInput}}; }
WeightedSumsResult CosineWeightedSums(const Eigen::MatrixXd&) { return {{}, {NonparametricFailure::BadInput}}; }
Eigen::MatrixXd OuterProductSum(const Eigen::MatrixXd& X, int) { return Eigen::MatrixXd::Zero(X.cols(), X.cols()); }
int ChooseM(int, int, CointegrationLevel) { return 0; }
LambdaMinMatricesResult ComputeLambdaMinMatrices(const WeightedSums&, int, double) {
  return {{}, {NonparametricFailure::BadInput}};
}
bool LambdaMinAccepts(double statistic, double critical) {
  return static_cast<float>(statistic) > static_cast<float>(critical);
}
double Ghat(int, const Eigen::VectorXd&, double) { return 0; }
NonparametricTestResult NonparametricCointegrationTest(const WeightedSums&, double) {
  NonparametricTestResult result;
  result.issue.failure = NonparametricFailure::BadInput;
  return result;
}
Eigen::MatrixXd CointegratingVectorsResult::Vectors(int r) const { return E.rightCols(r).rowwise().reverse(); }
CointegratingVectorsResult EstimateCointegratingVectors(const WeightedSums&, double) {
  CointegratingVectorsResult result;
  result.issue.failure = NonparametricFailure::BadInput;
  return result;
}
std::string RestrictionFailureMessage(RestrictionFailure) { return {}; }
RestrictionTestResult RestrictionTest(const WeightedSums&, double, int, const Eigen::MatrixXd&) {
  RestrictionTestResult result;
  result.failure = RestrictionFailure::Incorrect;
  return result;
}

}  // namespace tav
