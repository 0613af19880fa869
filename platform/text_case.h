#pragma once
// Case folding of UTF-8 texts, as the letters of every script have it (not
// only a to z): "ÄRGER" and "ärger" fold alike. No Qt types cross this header.
#include <string>
#include <string_view>

namespace tav::ui {

// The text with every letter folded to the one case that case-insensitive
// comparisons use (Unicode's simple case folding).
std::string FoldCase(std::string_view utf8);

}  // namespace tav::ui
