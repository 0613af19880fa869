#pragma once
// The Danish money-demand data set the cointegration programs are run on,
// its series named LRM, LRY and IBO.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/frame_fixture.h"
#include "tests/support/danish_money_series.h"

namespace tav::test {

// The three series as the data set of folder.
inline ::testing::AssertionResult WriteDanishMoneyDataSet(const std::string& folder) {
  return WriteSeriesDataSet(folder, DanishMoneySeries(), 2, 1974, 4, {"LRM", "LRY", "IBO"}, "Danish money demand");
}

}  // namespace tav::test
