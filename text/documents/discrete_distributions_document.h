#pragma once
// The text of BINOMIAL.PDF, the help document of the discrete-distributions
// program: what its five calculators compute, how their buttons step the
// counts, and how the probabilities are formed. Rich text, as the
// build-time generator lays it out (text/documents/document_texts.h).
#include <string>

namespace tav {

std::string DiscreteDistributionsDocument();

}  // namespace tav
