#pragma once
// CSV0: what a CSV file must look like, then on to the file finder.
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {

// The explanation of the CSV layout; decimalComma chooses which example is
// marked as the user's case.
std::string CsvLayoutExplanation(bool decimalComma);

std::unique_ptr<ui::Form> MakeCsv0();

// Starts the import over at CSV0 with the separator of the system setting.
void ShowCsvStart();

}  // namespace tav
