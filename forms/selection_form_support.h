#pragma once
// Small helpers the selection forms share.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace tav::selection_forms {

// Runs a handler that reads the selection stores; a store error is reported
// and ends the program (the selection it would go on with is not sound).
void Guarded(const std::function<void()>& handler);

// Registration of each form.
std::unique_ptr<ui::Form> MakeSelVar1();
std::unique_ptr<ui::Form> MakeSelObs();
std::unique_ptr<ui::Form> MakeSelSs1();
std::unique_ptr<ui::Form> MakeSelvarYInfo();

// The limits line of a variable list (Label3 under List2): hidden, with the
// list stretched over its place, when neither limit is set.
void ShowSelectionLimits(ui::Control& label, ui::Control& list, int minimum, int maximum);

// Dark enough to read on the grey forms (4.6:1).
inline constexpr ui::Color kRed = ui::Rgb(160, 0, 0);

}  // namespace tav::selection_forms
