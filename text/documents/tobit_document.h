#pragma once
// The text of CENSFITINFO.PDF, the document the Tobit program offers when it
// refuses a dependent variable: what a Tobit model assumes of y, why a
// whole-number or untruncated y does not fit it, and which programs of the
// suite suit such a y. Rich text, as the build-time generator lays it out
// (text/documents/document_texts.h).
#include <string>

namespace tav {

std::string TobitRefusalDocument();

}  // namespace tav
