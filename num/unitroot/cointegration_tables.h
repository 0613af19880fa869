#pragma once
// The critical values of the nonparametric cointegration tests, as data:
// the lambda-min tests of the number of cointegrating vectors (three levels),
// the lambda-max and trace tests of linear restrictions on the vectors, and
// Breitung's rank test (n = 500). A key outside a table is a mistake of the
// caller, never a value: the lookup says so in `internalError` and gives no
// number.
#include <string>

namespace tav {

// The levels of the lambda-min and restriction tests, in the order they are
// tested and printed.
enum class CointegrationLevel { Twenty = 1, Ten = 2, Five = 3 };
inline constexpr CointegrationLevel kCointegrationLevels[] = {CointegrationLevel::Twenty, CointegrationLevel::Ten,
                                                              CointegrationLevel::Five};
// 20, 10 or 5.
int LevelPercent(CointegrationLevel level);

struct [[nodiscard]] CriticalLookup {
  double value = 0;           // the table's value; meaningless when internalError is set
  std::string internalError;  // "Internal error: ..." naming the table and the key; empty when found
  bool Found() const { return internalError.empty(); }
};

// H0: r = r0 among n series (n = 1 for one series alone), 1 <= n <= 10,
// 0 <= r0 < n. H0 is rejected when the statistic does not exceed the value.
CriticalLookup LambdaMinCritical(int n, int r0, CointegrationLevel level);

// x = Hy with H of s columns, r cointegrating vectors among n series:
// 2 <= n <= 10, 1 <= s <= r <= n - 1. H0 is rejected when the statistic
// exceeds the value.
CriticalLookup RestrictionLambdaMaxCritical(int n, int r, int s, CointegrationLevel level);
CriticalLookup RestrictionTraceCritical(int n, int r, int s, CointegrationLevel level);

// Breitung's rank test at 10 % or 5 % (percent 10 or 5) for q = k - r
// common trends, 1 <= q <= 8, for series without drift (demeaned) or with
// drift (detrended). H0 is accepted when the statistic does not exceed it.
CriticalLookup BreitungCointegrationCritical(int q, bool drift, int percent);

}  // namespace tav
