// ROUTE.TMP, WALDT.TMP and SHAPECAT.TMP may be cut short or hold anything:
// the readers report a failure or give values of the promised shape, every
// number finite, and what they read is written and read back unchanged. A
// file whose last line has no end is half a file, which none of them reads.
#include <cstdlib>
#include <string>

#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

bool SameNumbers(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() && a.allFinite() && (a.array() == b.array()).all();
}

}  // namespace

TAVOLIN_FUZZ_TARGET(estimation) {
  const std::string path = tav::test::ScratchFile("WALDT.TMP", data, size);
  const bool cut = size > 0 && data[size - 1] != '\n';
  const tav::ReadResult<tav::WaldInputs> wald = tav::ReadWaldInputs(path);
  if (cut && wald.ok()) std::abort();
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
  if (route.ok() && (cut || route.value().find('\n') != std::string::npos)) std::abort();
  if (route.ok() && route.value().size() > tav::kHandOverLineLimit) std::abort();
  if (const auto shape = tav::ReadIcmDiscreteModel(path)) {
    if (cut) std::abort();
    const bool negativeBinomial = shape->model.rfind("Negative", 0) == 0;
    if (negativeBinomial ? shape->m < 1 : shape->m != 0) std::abort();
    // A model name with a line end in it cannot have been read from one line.
    if (shape->model.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
