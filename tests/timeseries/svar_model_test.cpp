// The structural model form's rows of A: a candidate list leaves out the
// equation's own variable, so its positions shift past it.
#include <gtest/gtest.h>

#include "timeseries/var/svar_forms.h"

namespace tav {
namespace {

TEST(StructuralPatternRow, PutsEachMarkOnTheVariableItsListPositionStandsFor) {
  const struct {
    int k, m;
    std::vector<bool> marked;
    std::vector<int> row;
  } cases[] = {
      {1, 1, {}, {1}},
      {2, 3, {false, true}, {0, 1, -1}},  // the second candidate of equation 2 is variable 3
      {2, 3, {true, false}, {-1, 1, 0}},
      {3, 3, {true, true}, {-1, -1, 1}},
      {1, 3, {false, false}, {1, 0, 0}},
      {1, 4, {false, true, false}, {1, 0, -1, 0}},
  };
  for (const auto& c : cases) {
    const Eigen::VectorXi row = StructuralPatternRow(c.k, c.m, c.marked);
    EXPECT_EQ(std::vector<int>(row.data(), row.data() + row.size()), c.row) << "equation " << c.k << " of " << c.m;
  }
}

}  // namespace
}  // namespace tav
