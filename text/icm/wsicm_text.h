#pragma once
// The texts of the WSICM test of a GARCH model: the explanation shown
// before the test, the model it starts from, the options the user chose and
// the closing reference. Lines end in CR LF. General numbers are written as
// NumToText writes them; the fixed-decimal numbers take the decimal mark the
// caller passes (the form shows the system's).
#include <string>
#include <vector>

#include "num/icm/garch_wsicm_model.h"

namespace tav {

// The paper's address under the suite's home address (which ends in "/").
std::string WsicmPaperAddress(const std::string& homeAddress);

// The value rounded to `decimals` places, at least one digit before the mark,
// no grouping, no blanks, the given decimal mark.
std::string WsicmFixed(double value, int decimals, char decimalMark);

std::string WsicmAboutText(const std::string& modelName, const std::string& paperAddress);

// "Time series:", the name, the count, the model label and the estimates,
// each value starting in column 12 and written with six decimals; a
// coefficient of exactly 0 is marked " [Skipped lag]".
std::string WsicmModelText(const std::string& seriesName, int n, const std::string& modelLabel,
                           const GarchWsicmModel& model, char decimalMark);

// The block appended by "Continue": an empty line, the heading and the four
// option lines.
std::string WsicmOptionsText(double a, double b, int lags, double c, int samples);

// An empty line, "The paper on the test:" and the three lines that say what
// the paper is about, the last ending with its address.
std::string WsicmReferenceText(const std::string& paperAddress);

}  // namespace tav
