#pragma once
// CSV1: the missing-value code, then the check and conversion of the file
// into the staged data set.
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {
// The explanation of the separator the system setting implies.
std::string CsvSeparatorExplanation(bool decimalComma);
std::unique_ptr<ui::Form> MakeCsv1();
}  // namespace tav
