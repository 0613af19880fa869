// ROUTE.TMP and WALDT.TMP may be cut short or hold anything: the readers
// report a failure or give values of the promised shape, and what they read
// is written and read back unchanged.
#include <cmath>
#include <cstdlib>
#include <string>

#include "files/estimation_handover.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

bool SameNumbers(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
  for (Eigen::Index i = 0; i < a.size(); ++i) {
    const double x = a.data()[i], y = b.data()[i];
    if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
  }
  return true;
}

}  // namespace

TAVOLIN_FUZZ_TARGET(estimation) {
  const std::string path = tav::test::ScratchFile("WALDT.TMP", data, size);
  const tav::ReadResult<tav::WaldInputs> wald = tav::ReadWaldInputs(path);
  if (wald.ok()) {
    const tav::WaldInputs& w = wald.value();
    const Eigen::Index k = w.k();
    if (k < 1 || static_cast<Eigen::Index>(w.labels.size()) != k || w.V.rows() != k || w.V.cols() != k ||
        (w.W && (w.W->rows() != k || w.W->cols() != k)) || w.n < 0)
      std::abort();
    const std::string again = tav::test::ScratchFile("WALDT2.TMP", nullptr, 0);
    if (!tav::WriteWaldInputs(again, w)) std::abort();
    const tav::ReadResult<tav::WaldInputs> back = tav::ReadWaldInputs(again);
    if (!back.ok() || back.value().n != w.n || back.value().labels != w.labels ||
        !SameNumbers(back.value().estimates, w.estimates) || !SameNumbers(back.value().V, w.V) ||
        back.value().W.has_value() != w.W.has_value() || (w.W && !SameNumbers(*back.value().W, *w.W)))
      std::abort();
  }
  // A line ends at LF (after an optional CR); a lone CR is part of it.
  const tav::ReadResult<std::string> route = tav::ReadModelRoute(path);
  if (route.ok() && route.value().find('\n') != std::string::npos) std::abort();
  return 0;
}
