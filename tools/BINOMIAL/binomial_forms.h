#pragma once
// The forms of BINOMIAL: the menu BinMenu, the binomial numbers BinValue
// and the probability forms BinProb (binomial), BinProbN (negative
// binomial), BinProbH (hypergeometric) and BinProbP (Poisson). Each keeps
// its values in its controls and is shown afresh at every visit.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

// The names the registry knows, upper case.
const std::vector<std::string>& BinomialFormNames();
// The form of that name (any case); nullptr for another name.
std::unique_ptr<ui::Form> MakeBinomialForm(const std::string& name);

std::unique_ptr<ui::Form> MakeBinomialMenu();
std::unique_ptr<ui::Form> MakeBinomialCalculator(const std::string& upperName);

// BINOMIAL.PDF of the main folder, opened for the form.
void OpenBinomialHelp(ui::Form& form);

}  // namespace tav
