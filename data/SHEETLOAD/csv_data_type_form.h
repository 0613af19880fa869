#pragma once
// CSVDataType: the data type of the chosen file, the date of its first
// observation and a comment on the data.
#include <memory>

#include "platform/ui.h"

namespace tav {
std::unique_ptr<ui::Form> MakeCsvDataType();
}
