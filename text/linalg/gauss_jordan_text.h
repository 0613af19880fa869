#pragma once
// The teaching text of a step-by-step Gauss-Jordan inversion
// (num/linalg/gauss_jordan_trace.h): the start tableau with an explanation,
// a sentence before every row operation and the tableau after it, the
// running determinant, the inverse, the check product and the verdict on
// it. Sentences are wrapped at 70 characters; every line ends in CR LF.
#include <string>

#include "num/core/decimal.h"
#include "num/linalg/gauss_jordan_trace.h"

namespace tav {

// A decimal as the suite's plain number text, all its digits kept: no
// exponent, no trailing zeros, no zero before the point, "-" for a negative
// value ("-.25", "12", "0"); no leading blank.
std::string DecimalText(const Decimal& d);

// The title line (when the title is not blank; the title itself as given)
// and the table, every cell right-aligned in its column's width and followed
// by one blank.
std::string TableauText(const DecimalTable& t, const std::string& title);

// The whole text of the trace; empty for an order below 2, which is
// inverted without steps.
std::string GaussJordanText(const GaussJordanTraceResult& r);

}  // namespace tav
