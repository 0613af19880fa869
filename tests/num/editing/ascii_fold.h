#pragma once
// The numerics take the case fold of names from above; the letters a to z
// are enough for their tests.
#include <string>
#include <string_view>

namespace tav::test {

inline std::string FoldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace tav::test
