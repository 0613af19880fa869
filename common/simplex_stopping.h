#pragma once
// The simplex programs' stopping rules: the values in force for the run,
// their user's defaults in SIMPLEXSTOP.TXT of the work folder (the threshold r,
// then the iteration limit m, one number a line), and the explanation
// appended to the output text.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/session_header.h"
#include "num/optim/nelder_mead.h"
#include "num/optim/simplex_stopping_rules.h"

namespace tav {

inline constexpr const char* kSimplexStopFile = "SIMPLEXSTOP.TXT";

// The values a simplex form's run applies, and the traits the explanation
// depends on; the form holds them for its run.
struct SimplexSettings {
  SimplexStoppingRules rules;
  int16_t maximize = 0;     // 1: the simplex maximizes its objective
  int16_t randomStart = 0;  // 1: the program offers restarts from random start values
  // The seed of the start simplices' random numbers: kDefaultSimplexSeed
  // when the estimation form loads, so that two sessions of the same
  // estimation print the same numbers; shown and changeable in
  // SimplexOptions.
  uint32_t seed = 0;
};

// The seed every simplex form starts from. The results record it.
inline constexpr uint32_t kDefaultSimplexSeed = 20261229u;

// r and m from SIMPLEXSTOP.TXT in the folder, held to the limits the form
// SimplexOptions applies (0 < r < 1; m a whole number above 1 within the
// 16-bit range, rounded as the form rounds it); the defaults when the file
// is missing, or either of its first two values cannot be read or lies
// outside those limits.
SimplexStoppingRules ReadSimplexStoppingRules(const std::string& workFolder);
// Replaces SIMPLEXSTOP.TXT with r and m; false when it cannot be written.
bool WriteSimplexStoppingRules(const std::string& workFolder, const SimplexStoppingRules& rules);

// Appends a session header and the explanation (text/optim/simplex_explanation.h)
// to the output text of the start-up folder; how the append went, for the
// caller to say.
OutputAppend WriteSimplexTextToOutput(std::string_view explanation);

}  // namespace tav
