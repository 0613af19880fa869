/*
 * Builds tables of critical values and of the normal distribution function, and settles the row
 * and column steps they are laid out with. The chi-square, t and F tables check their arguments,
 * then hand a function for one cell to a shared filler, which may call it from several threads at
 * once. That function must therefore be fit for concurrent calls. The normal table is computed
 * directly, from a last row derived from the largest z wanted.
 */
#include "num/distributions/critical_tables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "num/distributions/critical_values.h"
#include "num/distributions/f_distribution.h"

namespace tav {
namespace {

bool ValidLevels(std::span<const double> levels) {
  if (levels.empty() || levels.size() > static_cast<size_t>(kMaxCriticalTableLevels)) return false;
  // Levels are percentages strictly between 0 and 100; the negated test also turns away NaN.
  for (double l : levels)
    if (!(l > 0 && l < 100)) return false;
  return true;
}

// Severity is the numeric order of the enumerators, so reordering NumericStatus would change which
// status a table reports.
NumericStatus Worse(NumericStatus a, NumericStatus b) { return static_cast<int>(b) > static_cast<int>(a) ? b : a; }

// Fills rows x columns cells by cell(i, j), reading the cancel flag before
// each cell. The cells are independent, so a large table is shared out
// among a few threads by columns (the values are the same, made in any
// order): a table of 100 x 100 F critical values then takes a fraction of
// the time one thread needs.
CriticalTable Fill(int rows, int columns, const std::function<DistributionValue(int, int)>& cell,
                   const std::atomic<bool>* cancel) {
  CriticalTable t;
  // Cells not reached before a cancellation stay NaN.
  t.values = Eigen::MatrixXd::Constant(rows, columns, std::numeric_limits<double>::quiet_NaN());
  const int wanted = rows * columns >= 400 ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
  // hardware_concurrency may return 0, which the clamp lifts to 1; no thread is started without a
  // column to fill.
  const int threads = std::clamp(wanted, 1, std::min(4, columns));
  std::vector<NumericStatus> status(static_cast<size_t>(threads), NumericStatus::Success);
  // Elements of char rather than bool, since vector<bool> packs its flags into shared words and
  // threads setting neighbouring ones would race.
  std::vector<char> stopped(static_cast<size_t>(threads), 0);
  auto part = [&](int p) {
    // Columns are dealt out in turn: with 4 threads and 10 columns, part 1 fills columns 1, 5 and
    // 9. No two threads write the same cell or status slot, so no lock is needed.
    for (int j = p; j < columns; j += threads)
      for (int i = 0; i < rows; ++i) {
        if (cancel != nullptr && cancel->load()) {
          stopped[static_cast<size_t>(p)] = 1;
          return;
        }
        const DistributionValue v = cell(i, j);
        t.values(i, j) = v.value;
        status[static_cast<size_t>(p)] = Worse(status[static_cast<size_t>(p)], v.status);
      }
  };
  std::vector<std::thread> helpers;
  for (int p = 1; p < threads; ++p) helpers.emplace_back(part, p);
  part(0);
  // The joins must come before the slots are merged, as the helpers write to them and to the table
  // until they end.
  for (std::thread& h : helpers) h.join();
  t.status = NumericStatus::Success;
  for (int p = 0; p < threads; ++p) {
    t.status = Worse(t.status, status[static_cast<size_t>(p)]);
    t.cancelled = t.cancelled || stopped[static_cast<size_t>(p)] != 0;
  }
  return t;
}

}  // namespace

CriticalTable ChiSquareCriticalTable(int k, std::span<const double> levels, const std::atomic<bool>* cancel) {
  if (k < 1 || k > kMaxCriticalTableRows || !ValidLevels(levels)) return {};
  return Fill(
      k, static_cast<int>(levels.size()),
      [&](int i, int j) { return ChiSquareCriticalChecked(i + 1, levels[static_cast<size_t>(j)]); }, cancel);
}

CriticalTable TCriticalTable(int k, std::span<const double> levels, const std::atomic<bool>* cancel) {
  if (k < 1 || k > kMaxCriticalTableRows || !ValidLevels(levels)) return {};
  return Fill(
      k, static_cast<int>(levels.size()),
      [&](int i, int j) { return TCriticalChecked(i + 1, levels[static_cast<size_t>(j)]); }, cancel);
}

// Rows follow ms and columns follow ks, the reverse of the argument order, and the whole table is
// for one level.
CriticalTable FCriticalTable(std::span<const int> ks, std::span<const int> ms, double level,
                             const std::atomic<bool>* cancel) {
  if (ks.empty() || ms.empty() || ms.size() > static_cast<size_t>(kMaxCriticalTableRows) || !(level > 0 && level < 100))
    return {};
  for (int k : ks)
    if (k < 1) return {};
  for (int m : ms)
    if (m < 1) return {};
  return Fill(
      static_cast<int>(ms.size()), static_cast<int>(ks.size()),
      [&](int i, int j) { return FCriticalChecked(ks[static_cast<size_t>(j)], ms[static_cast<size_t>(i)], level); },
      cancel);
}

std::vector<int> TableSteps(int from, int step, int to) {
  std::vector<int> v;
  if (step < 1) return v;
  // The wide counter lets the last addition pass the int range when to is near its limit. From 1
  // by 5 to 12 gives 1, 6, 11: to itself appears only if a step lands on it.
  for (long long x = from; x <= to; x += step) v.push_back(static_cast<int>(x));
  return v;
}

FTableOptions NormalizeFTableOptions(int k, int m, FTableOptions o) {
  if (o.sk <= 1 || o.sk >= k) o.sk = 1;
  if (o.sm <= 1 || o.sm >= m) o.sm = 1;
  if (o.k0 <= 1 || o.k0 >= k) o.k0 = 1;
  if (o.m0 <= 1 || o.m0 >= m) o.m0 = 1;
  // Uses the start already normalised above, so the order matters. With k = 10, k0 = 8 and sk = 5,
  // only 3 values remain, fewer than the step, and sk falls back to 1.
  if (k - o.k0 + 1 < o.sk) o.sk = 1;
  if (m - o.m0 + 1 < o.sm) o.sm = 1;
  return o;
}

double SnapNormalTableMaximum(double z) { return std::trunc(10 * z - 0.9) / 10 + 0.09; }

int NormalTableLastRow(double z) {
  // NaN fails this test too; the -1 makes NormalTableValues return an empty matrix.
  if (!(z > 0 && z < kNormalTableLimit)) return -1;
  // The added 0.00001 keeps r / 10 + 0.09 from falling a row short through
  // the rounding of z.
  return static_cast<int>(std::trunc(10 * (z + 0.00001) - 0.9));
}

Eigen::MatrixXd NormalTableValues(int lastRow) {
  if (lastRow < 0) return {};
  Eigen::MatrixXd v(lastRow + 1, 10);
  // Row i holds the first decimal and column j the second, so row 19, column 6 is z = 1.96.
  for (int i = 0; i <= lastRow; ++i)
    for (int j = 0; j < 10; ++j) v(i, j) = NormalCDF(0.1 * i + 0.01 * j);
  return v;
}

}  // namespace tav
