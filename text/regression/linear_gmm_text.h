#pragma once
// The results text of the linear GMM program: the table of estimates with
// t-values and normal p-values, the pseudo R-square, RSS and TSS of every
// equation, the J test of the overidentifying restrictions, and the
// variance matrices of the errors and of sqrt(n)(b - true value); the
// messages of a failed run; and the WALDT.TMP labels, which repeat the
// lines of the table.
//
// The program's results box shows a fixed-pitch font, so the columns are
// padded with blanks. Numbers go through FormatNum and NumToText only;
// lines end in CR LF.
#include <string>
#include <vector>

#include "num/regression/linear_gmm.h"

namespace tav {

struct [[nodiscard]] LinearGmmText {
  std::string text;                          // appended to the results box as it stands
  std::vector<std::string> parameterLabels;  // the table line of each parameter, without its line end
};

// For a successful run (result.failure None).
LinearGmmText WriteLinearGmmResults(const LinearGmmResult& result);

// The lines appended when a run failed.
std::string LinearGmmFailureText(const LinearGmmResult& result);

// The table line of one parameter: label, estimate, t-value in a field of
// tWidth columns and p-value. Exposed for the width rule's tests.
std::string ParameterLine(int l, double b, double t, double p, int tWidth);

}  // namespace tav
