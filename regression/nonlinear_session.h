#pragma once
// What one run of a nonlinear model program keeps in memory between its
// forms: the grid size of the numerical integrals, whether the model holds
// one, the model's dimensions and parameter bounds as the review accepted
// them, and the user's wish to see no more notes on the last transformation.
#include <cstdint>
#include <vector>

namespace tav {

struct NonlinearSession {
  int16_t integrationGridSize = 500;
  bool modelHasIntegral = false;
  bool quietAboutLastTransformation = false;
  // Set when the bounds are accepted: k parameters b(1..k), m variables
  // (initial and created), and the bounds of b(i) at i - 1.
  int16_t parameterCount = 0;
  int16_t variablesInModel = 0;
  std::vector<double> lowerBounds;
  std::vector<double> upperBounds;
};

NonlinearSession& NLSession();

}  // namespace tav
