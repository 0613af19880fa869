#pragma once
// What the post-estimation windows read of the last estimation's hand-over
// files, as plain values.
#include <optional>

#include "files/estimation_handover.h"

namespace tav {

// WALDT.TMP of the data folder; nullopt when it cannot be read (missing, no
// parameters, cut short).
std::optional<WaldInputs> ReadLastWaldInputs();

}  // namespace tav
