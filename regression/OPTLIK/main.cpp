// OPTLIK: maximum likelihood estimation of a model the user builds from the
// menu of transformations.
#include "regression/nonlinear/nonlinear_program.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup = tav::NonlinearProgramSetup(tav::NonlinearEstimator::MaximumLikelihood);
  setup.selection.acceptYInfoAtOnce = true;
  setup.model.likelihoodModel = true;
  setup.model.interceptAlways = true;
  return tav::RunModule(argc, argv, setup);
}
