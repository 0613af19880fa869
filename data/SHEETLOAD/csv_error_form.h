#pragma once
// CSVError: shown beside CSV1 when a data record holds text; guesses the
// separator the file uses and offers to read it again with that one.
#include <memory>

#include "platform/ui.h"

namespace tav {
std::unique_ptr<ui::Form> MakeCsvError();
}
