#pragma once
// A text taken apart into its lines, as the result lists, the forms' text
// boxes and the plot files of the viewers take it.
#include <string>
#include <vector>

namespace tav {

// The end of a line in every text the suite writes: results, session texts
// and the files it hands over.
inline const std::string kCrLf = "\r\n";

// The lines of a text ending at LF or CR LF; a last line without an end
// counts, the empty text after a final end does not.
std::vector<std::string> SplitResultLines(const std::string& text);

// The items as a sentence lists them: "a", "a and b", "a, b and c".
std::string ListedInASentence(const std::vector<std::string>& items);

}  // namespace tav
