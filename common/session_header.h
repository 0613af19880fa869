#pragma once
// The output text that collects the results of all sessions, and the header
// each session writes into it first (its lines come from
// text/core/output_text.h).
//
// Every append to the output text goes through files/output_text_file.h, so
// that a text that could not be appended (a write-protected or full disk) is
// never dropped: it is kept beside the output text (OUTPUTKEPT.TXT) and goes
// in front of the next append that succeeds.
#include <filesystem>
#include <string>
#include <string_view>

#include "files/output_text_file.h"

namespace tav {

// The output text, relative to the start-up folder.
std::filesystem::path OutputTextPath();

struct OutputAppend {
  enum class Outcome {
    Appended,
    NoDataFolder,  // no start-up folder or no data folder: nothing to write to, not an error
    Failed,        // cause says why
  };
  Outcome outcome = Outcome::Appended;
  std::string cause;
  std::string text;  // Failed: the bytes that were not appended (header included)
  bool failed() const { return outcome == Outcome::Failed; }
};

// The time of day as "hh:mm:ss", local time.
std::string NowTimeText();

// Appends the session header to the output text of the start-up folder,
// creating it when absent. Without a start-up folder or a data folder nothing
// is written (NoDataFolder): the caller has no output text to write to. A
// failed write is Failed with its cause. Leaves the start-up folder current.
OutputAppend WriteSessionHeader();
// The same with the session's date ("Wednesday December 16, 2026") and time
// ("hh:mm:ss") given instead of read from the clock.
OutputAppend WriteSessionHeader(std::string_view dateText, std::string_view timeText);

// The session header and then body (bytes as they go to disk), appended as
// one piece, so that a failure leaves neither behind.
OutputAppend AppendSessionText(std::string_view body);
OutputAppend AppendSessionText(std::string_view body, std::string_view dateText, std::string_view timeText);

// Keeps text whose append to outputText failed: bytes (as the append had
// them) go to the kept text beside it, or, when even that fails (a full
// disk), the file sessionText, which holds the same text without its header,
// is renamed into the kept text, so that no deletion of the session's files
// takes it; a caller whose text is in no file gives none. The sentences that
// end the message about the failed append: where the text is now, naming
// the kept file that took it.
std::string KeepUnappendedSessionText(const std::filesystem::path& outputText, std::string_view bytes,
                                      const std::filesystem::path& sessionText);

}  // namespace tav
