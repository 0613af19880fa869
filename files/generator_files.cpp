/*
 * Tells the generator's scratch files by their names alone, folded to capitals first; the disk is
 * not consulted.
 */
#include "files/generator_files.h"

#include <cctype>

namespace tav {

bool IsGeneratorWorkFile(const std::string& name) {
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t dot = upper.rfind('.');
  // "art1." passes with an empty extension, "ART.HTML" fails with four characters.
  if (upper.starts_with("ART") && dot != std::string::npos && upper.size() - dot - 1 <= 3) return true;
  static const char* const kScratch[] = {"TMP.TMP", "D.TMP", "B1.TMP", "B2.TMP", "B3.TMP", "B4.TMP"};
  for (const char* s : kScratch)
    if (upper == s) return true;
  return false;
}

}  // namespace tav
