// The matrix calculator's stored matrices: any bytes either fail with a
// cause or read into a matrix of the counted shape whose every value is
// finite, and such a matrix written again reads back the same.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "files/matrix_store.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(matrixfile) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto m = tav::ParseMatrixFileText(text, "M0000000.TMP");
  if (!m) {
    if (m.failure().cause.empty()) std::abort();
    return 0;
  }
  if (m->values.size() < 1 || !m->values.allFinite()) std::abort();
  const auto again = tav::ParseMatrixFileText(tav::MatrixFileText(*m));
  if (!again || !(*again == *m)) std::abort();
  return 0;
}
