// The hand-over files of the structural VAR may be cut short or damaged:
// each reader refuses them or reads exactly the shape the file declares.
#include <cstdlib>

#include "files/svar_files.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(svarfiles) {
  const std::string path = tav::test::ScratchFile("SVARA.TMP", data, size);
  for (int m = 1; m <= 3; ++m) {
    if (const auto A = tav::ReadStructuralPatternFile(path, m)) {
      if (A->rows() != m || A->cols() != m || (A->array().abs() > 1).any() || (A->diagonal().array() == 0).any())
        std::abort();
    }
    if (const auto f = tav::ReadFactorBackup(path, m))
      if (f->L.rows() != m || f->W.rows() != m * (m + 1) / 2 || f->W.cols() != f->W.rows()) std::abort();
  }
  if (const auto b = tav::ReadStructuralStartFile(path))
    if (b->empty()) std::abort();
  if (const auto log = tav::ReadStructuralRunLog(path)) {
    if (log->K < 1) std::abort();
    for (const tav::StructuralRun& run : log->runs)
      if (static_cast<int>(run.b.size()) != log->K) std::abort();
  }
  if (const auto count = tav::ReadStructuralWaldCount(path))
    if (count->n < 0 || count->r < 0) std::abort();
  return 0;
}
