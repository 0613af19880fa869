#pragma once
// The explanation of the simplex method that the stopping rules form shows
// and may append to the output text.
#include <string>
#include <string_view>

namespace tav {

struct SimplexExplanationInputs {
  bool maximize = false;    // the program maximizes its objective (else it minimizes)
  std::string programName;  // in upper case
  double r = 0.001;         // the stopping rules in force
  double m = 10000;
  bool randomStart = false;  // the program offers restarts from random start values
};

// The explanation as one text: paragraphs of long lines, the stopping rule
// on a line of its own, CR LF between them and at the end.
std::string SimplexExplanation(const SimplexExplanationInputs& in);

// What is appended to the output text after the session header: an empty
// line, the heading in upper case, every non-empty line of the explanation
// wrapped at 75 characters, an empty line. Lines end in CR LF.
std::string SimplexExplanationOutput(std::string_view explanation);

}  // namespace tav
