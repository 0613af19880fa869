#pragma once
// SHAPECAT's forms, shown one after another and never back: ICMStart (the
// model, read from CATFIT's hand-over files), ICMInstr (the conditioning
// variables), ICMTOPT (c and the bootstrap size) and SHAPECATTEST (the
// statistic and its bootstrap). One run value goes from form to form; every
// form leaves through LeaveShapecat, which appends the report to OUTPUT.TMP
// once a bootstrap replication has finished and starts POSTFIT.
#include <Eigen/Core>
#include <memory>
#include <string>
#include <vector>

#include "num/discrete/discrete_models.h"

namespace tav {

struct ShapecatRun {
  std::string type;  // as SHAPECAT.TMP names it
  DiscreteModel model = DiscreteModel::Logit;
  bool supported = false;
  int m = 0;  // negative binomial m
  int n = 0, k = 0;
  Eigen::VectorXd b0;
  Eigen::VectorXd y;  // shifted: the smallest value is 0
  int yMax = 0;       // the range of y
  std::string yName;  // after the shift
  std::vector<std::string> xNames;
  Eigen::MatrixXd X;  // n x k
  std::vector<std::string> zNames;
  Eigen::MatrixXd Z;  // n x kz, transformed
  std::vector<double> c;
  int B = 500;
  std::string report;
  bool resultsPending = false;
};
using ShapecatRunPtr = std::shared_ptr<ShapecatRun>;

void RegisterShapecatForms();
void StartShapecat();

void ShowShapecatInstruments(const ShapecatRunPtr& run);
void ShowShapecatOptions(const ShapecatRunPtr& run);
void ShowShapecatTest(const ShapecatRunPtr& run);

// Appends an empty line and the report to OUTPUT.TMP when results are
// pending, then starts POSTFIT; returns (false) only when that cannot be
// done, the form then staying as it is.
bool LeaveShapecat(const ShapecatRun& run);

}  // namespace tav
