// The hand-over files of a VAR estimation may be cut short or damaged: each
// reader refuses them or reads exactly the shape the file declares. One
// input holds the dependent-values file before a record separator (0x1E)
// and the regressors file after it; the other readers take the whole input.
#include <cstdlib>
#include <string_view>

#include "files/var_files.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(varfiles) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto cut = text.find('\x1e');
  const std::string_view first = text.substr(0, cut);
  const std::string_view second = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  const std::string y =
      tav::test::ScratchFile("YSURE.TMP", reinterpret_cast<const uint8_t*>(first.data()), first.size());
  const std::string x =
      tav::test::ScratchFile("XSURE.TMP", reinterpret_cast<const uint8_t*>(second.data()), second.size());
  if (const auto s = tav::ReadVarSystemFiles(y, x)) {
    const int m = s->system.equations();
    if (m < 1 || static_cast<int>(s->seriesNames.size()) != m || s->system.Y.cols() != m ||
        static_cast<int>(s->regressorNames.size()) != m)
      std::abort();
    for (int i = 0; i < m; ++i)
      if (s->system.X[i].rows() != s->system.Y.rows() ||
          static_cast<size_t>(s->system.X[i].cols()) != s->regressorNames[i].size())
        std::abort();
  }
  const std::string whole = tav::test::ScratchFile("VARL.TMP", data, size);
  if (const auto L = tav::ReadVarFactorFile(whole))
    if (L->rows() < 1 || L->rows() != L->cols()) std::abort();
  if (const auto b = tav::ReadVarCoefficientFile(whole))
    if (b->size() < 1) std::abort();
  for (int m = 1; m <= 3; ++m)
    if (const auto z = tav::ReadVarPatternFile(whole, m))
      if (z->rows() != m || z->cols() != m || ((z->array() != 0) && (z->array() != 1)).any()) std::abort();
  return 0;
}
