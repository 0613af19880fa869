#include "common/simplex_stopping.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/folders.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/list_file.h"
#include "text/core/numtext.h"
#include "text/optim/simplex_explanation.h"

namespace tav {

SimplexStoppingRules ReadSimplexStoppingRules(const std::string& workFolder) {
  const SimplexStoppingRules defaults;
  const std::vector<std::string> items = ReadListItems(InFolder(workFolder, kSimplexStopFile));
  if (items.size() < 2) return defaults;
  const NumberReading r = ReadNumber(items[0]), m = ReadNumber(items[1]);
  if (!r.valid || !m.valid || TrimBlanks(items[0]).empty() || TrimBlanks(items[1]).empty()) return defaults;
  // A file edited by hand may hold what the form would refuse, such as a
  // negative r that no run ever meets.
  if (!StoppingThresholdAcceptable(r.value)) return defaults;
  const std::optional<double> limit = AcceptableIterationLimit(m.value);
  if (!limit) return defaults;
  return {r.value, *limit};
}

bool WriteSimplexStoppingRules(const std::string& workFolder, const SimplexStoppingRules& rules) {
  return WriteLines(InFolder(workFolder, kSimplexStopFile),
                    {std::string(TrimBlanks(NumToText(rules.r))), std::string(TrimBlanks(NumToText(rules.m)))});
}

OutputAppend WriteSimplexTextToOutput(std::string_view explanation) {
  return AppendSessionText(SimplexExplanationOutput(explanation));
}

}  // namespace tav
