#include "regression/postfit/handover_inputs.h"

#include "files/handover_lines.h"

namespace tav {

std::optional<WaldInputs> ReadLastWaldInputs() {
  auto r = ReadWaldInputs(DataFolderFile(kWaldFileName));
  if (!r) return std::nullopt;
  return r.value();
}

}  // namespace tav
