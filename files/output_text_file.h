#pragma once
// The output text that collects the results of all sessions (OUTPUT.TXT in
// the data folder), and the text kept beside it (OUTPUTKEPT.TXT) when an
// append could not be made: that text goes in front of the next append that
// succeeds, so that a write-protected or full disk drops nothing.
// common/session_header.h puts the session header in front of a text.
//
// A full disk takes no new bytes, but a file can still be renamed: a session
// text that cannot be added to the kept text is renamed into it instead, as
// OUTPUTKEPT.TXT when nothing is kept, else as the next of OUTPUTKEPT2.TXT,
// OUTPUTKEPT3.TXT, ..., which follow it in that order. Where the folder of
// the output text takes nothing at all (full, or write-protected), the text
// is kept in a folder elsewhere (the user's data home), for the user to add
// by hand; failing that too, it is in no file, and the caller leaves it in
// view for the user to copy.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr const char* kOutputTextFile = "OUTPUT.TXT";
inline constexpr const char* kKeptOutputFile = "OUTPUTKEPT.TXT";

// What became of a text offered to the output text.
struct OutputTextAppend {
  bool appended = true;
  std::string cause;  // not appended: why
  // Not appended: the kept file that holds the text now, empty when none
  // could take it; renamed when it is the session text file renamed (which
  // holds the text without its header).
  std::filesystem::path keptIn;
  bool renamed = false;
  std::filesystem::path keepTarget;   // the kept file the text was to go to
  std::string keepCause;              // nothing kept: why
  std::filesystem::path sessionText;  // the file the caller named as holding the text too
  // Not kept beside the output text: the file elsewhere that the text was
  // to go to (empty when no folder elsewhere was given), and why it could
  // not when keptIn is empty.
  std::filesystem::path elsewhereTarget;
  std::string elsewhereCause;
  bool failed() const { return !appended; }
  // Not appended and in no file: only what the caller shows holds the text.
  bool inNoFile() const { return !appended && keptIn.empty(); }
  // Kept, but in the folder elsewhere, which no later append takes it from.
  bool keptElsewhere() const { return !keptIn.empty() && keptIn == elsewhereTarget; }
};

// Appends bytes (as they go to disk) to the output text at outputText, after
// any text kept beside it, all in one piece; the kept text is removed once it
// is in. When nothing could be appended, the bytes are kept for the next
// append (after what is kept already, in the last of the kept files), or,
// when even that fails (a full disk), the file sessionText, which holds the
// same text, is renamed into the kept text, so that no deletion of the
// session's files takes it; a caller whose text is in no file gives none.
// When no file beside the output text takes it, the bytes are appended to
// OUTPUTKEPT.TXT in the folder elsewhere (created when absent), when one is
// given. Keeping is never left to the caller: a caller that kept as well
// would put the text in twice.
OutputTextAppend AppendToOutputFile(const std::filesystem::path& outputText, std::string_view bytes,
                                    const std::filesystem::path& sessionText = {},
                                    const std::filesystem::path& elsewhere = {});
// The first file that keeps a text for outputText.
std::filesystem::path KeptOutputPath(const std::filesystem::path& outputText);
// The kept files beside outputText, in the order their texts go in.
std::vector<std::filesystem::path> KeptOutputPaths(const std::filesystem::path& outputText);
// Whether any text is kept for outputText.
bool HasKeptOutput(const std::filesystem::path& outputText);

}  // namespace tav
