#pragma once
// What one run of a nonlinear model program keeps in memory between its
// forms, beside the prepared model (common/nonlinear_run.h): the grid size of
// the numerical integrals, whether the model holds one, and the user's wish
// to see no more notes on the last transformation.
#include <cstdint>

namespace tav {

struct NonlinearSession {
  int16_t integrationGridSize = 500;
  bool modelHasIntegral = false;
  bool quietAboutLastTransformation = false;
};

NonlinearSession& NLSession();

}  // namespace tav
