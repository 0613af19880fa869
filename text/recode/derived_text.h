#pragma once
// The words of RECODE's forms that make new variables without the executor:
// the block dummy, the missing-value dummies, the random variates, the
// linear and multiplicative combinations with the definition the output
// text keeps of them, and the menu's help texts.
#include <string>
#include <vector>

#include "num/recode/random_variates.h"

namespace tav {

// The block dummy's summary, two lines with CR LF between them:
// "D1 = 1 for t = 6,...,10" and "D1 = 0 elsewhere".
std::string BlockDummySummary(const std::string& name, int first, int last);
// A chosen observation as the block dummy's form shows it: "1990.2 (t=2)".
std::string ChosenObservationText(const std::string& label, int t);

// The missing-value dummies of variable x (its trimmed name).
std::string NotMissingName(const std::string& x);     // "Dummy not missing[GDP]"
std::string MissingIsZeroName(const std::string& x);  // "Missing is zero[GDP]"
// The explanation of both for x, with the missing-value code's text; the
// note that they change nothing when x has no missing values.
std::string MissingDummiesExplanation(const std::string& x, double missingCode, bool hasMissing);

// The random variates' choice captions and default names.
std::string RandomOptionCaption(RandomKind kind);
std::string RandomDefaultName(RandomKind kind);  // "U[0,1] variate", "N[0,1] variate"
// What such variables are for.
std::string RandomVariatesNote();

enum class CombinationKind : unsigned char { Linear, Multiplicative };

// The term of one chosen variable: for coefficients 2, 1, -1 and -3 on A,
// B, C and D the terms 2xA, +B, -C and -3xD; for powers 2, 1 and -1 on A, B
// and C the terms A^2, " x B" and " x C^-1". first: the first variable.
std::string CombinationTerm(CombinationKind kind, bool first, double value, const std::string& name);
// The lines the output text keeps of a combination named name (its
// trailing blanks dropped) with those terms: an empty line, "New
// variable:", "Z =", one term a line.
std::vector<std::string> CombinationDefinition(const std::string& name, const std::vector<std::string>& terms);
// The refusal of a multiplicative combination whose power cannot be taken,
// and of a combination whose value leaves the range of the numbers.
std::string FailedPowerMessage();
std::string LinearOverflowMessage();

// The menu's help on topic 1 to 3 (1 if x >, <, = a, missing value if
// not, with the data set's missing-value code) and 4 (the missing-value
// dummies): the title and the text.
std::string RecodeHelpTitle(int topic);
std::string RecodeHelpText(int topic, double missingCode);

}  // namespace tav
