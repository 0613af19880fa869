#pragma once
// The text of CATFIT.PDF, the document behind the discrete dependent
// variable program's "About" button: the seven models, how they are
// estimated, what the results and tests print, and what the program hands
// to the post-estimation menu. Rich text, as the build-time generator lays
// it out (text/documents/document_texts.h).
#include <string>

namespace tav {

std::string DiscreteModelsDocument();

}  // namespace tav
