#pragma once
// The four forms of the ICM tests of a regression, one program text in two
// modes: SHAPESER (the WICM test of a time-series regression) and SHAPEIND
// (the ICM test of a cross-section regression). The start form shows the
// model, the options form takes c (and for time series alpha and gamma),
// the statistic form computes the statistic and compares it with the upper
// bounds of its critical values, the bootstrap form runs the wild bootstrap.
// The forms share one IcmTestSession, which the registry hands to each form
// it makes; every exit starts POSTFIT again.
#include <cstdint>
#include <functional>

#include "num/icm/icm_wild_bootstrap.h"
#include "text/icm/icm_test_text.h"

namespace tav {

struct IcmTestSetup {
  IcmProgram program = IcmProgram::Series;
  // The seed of each bootstrap's random numbers; empty: a fresh one each run.
  std::function<uint32_t()> seed;
  // Threads of the statistic and the bootstrap; 0: every core.
  int workers = 0;
  // The bootstrap's multipliers and scale.
  IcmBootstrapChoice bootstrap;
};

// The name of the program's first form ("WICM_TS_Frm1", "ICM_IID_Frm1").
const char* IcmStartFormName(IcmProgram program);

// Registers the four forms for one program run.
void RegisterIcmTestForms(const IcmTestSetup& setup);

}  // namespace tav
