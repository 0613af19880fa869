#include "main/TAVOLIN/main_numbers.h"

#include "common/number_entry.h"
#include "main/TAVOLIN/main_session.h"

namespace tav {

double MainParseNumber(std::string& text) {
  const NumberEntry entry = ParseNumber(text, RetryDefault::RejectedText);
  // The common programs' end would start the main program again.
  if (entry.cancelled) EndMainProgram();
  return entry.value;
}

double MainTextToNum(std::string& text) { return MainParseNumber(text); }

}  // namespace tav
