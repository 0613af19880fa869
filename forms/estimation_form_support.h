#pragma once
// What the estimation forms of the Newton-fitted models (CATFIT, SELFIT,
// CENSFIT) share: the lines of a text as their result lists take them
// (SplitResultLines, from text/core/text_lines.h), and the check of the two
// stopping rules of the Newton iteration.
#include <string>

#include "platform/ui.h"
#include "text/core/text_lines.h"  // SplitResultLines

namespace tav {

// Reads the two stopping rules from their text boxes. Both are checked, so
// both messages can follow one another; a refused rule gets its default back
// and the focus. The iteration limit is refused when it is not positive or
// beyond the 16-bit range, and is otherwise written back rounded.
bool CheckNewtonStoppingRules(ui::Control& change, ui::Control& iterations, const std::string& defaultChange,
                              const std::string& defaultIterations);

}  // namespace tav
