// CURVFIT: nonlinear least squares on a response function the user builds
// from the menu of transformations.
#include "regression/nonlinear/nonlinear_program.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup = tav::NonlinearProgramSetup(tav::NonlinearEstimator::LeastSquares);
  setup.model.interceptAlways = true;
  setup.minimizeForTour = true;
  return tav::RunModule(argc, argv, setup);
}
