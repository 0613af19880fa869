#pragma once
// The forms of TEXTLOAD: TLDDATA0 (the format and the way to look for a
// file), TLDDataType (data type, first date, comment) and TLDDATA1 (the
// file read and staged as a new data set).
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {

// The description of the format on TLDDATA0.
std::string TextFormatExplanation();

std::unique_ptr<ui::Form> MakeTldData0();
std::unique_ptr<ui::Form> MakeTldData1();

// Registers TEXTLOAD's forms and the intake forms it shares.
void RegisterTextLoadForms();

}  // namespace tav
