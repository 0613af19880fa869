#pragma once
// The Danish money-demand series, the real data the cointegration and
// co-trending tests are checked on, as kept with the reference values.
#include "tests/support/reference_series.h"
