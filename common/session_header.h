#pragma once
// The output text that collects the results of all sessions, and the header
// each session writes into it first (its lines come from
// text/core/output_text.h).
//
// Every append to the output text goes through files/output_text_file.h, so
// that a text that could not be appended (a write-protected or full disk) is
// never dropped: the append itself keeps it beside the output text
// (OUTPUTKEPT.TXT), and it goes in front of the next append that succeeds.
// Where the data folder takes nothing, the text is kept in the user's data
// home (UserDataFolder) instead. The caller tells the user through
// forms/unappended_text.h, in the words of UnappendedOutputMessage, which
// shows a text that is in no file at all (textInNoFile) for the user to copy.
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
  std::string text;       // Failed: the bytes that were not appended (header included)
  OutputTextAppend kept;  // Failed: where the text is kept instead
  bool failed() const { return outcome == Outcome::Failed; }
  // Failed, and the text is in no file: it is shown for the user to copy
  // (the message tells how).
  bool textInNoFile() const { return failed() && kept.inNoFile(); }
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
// one piece, so that a failure leaves neither behind. sessionText: the file
// that holds body as well, renamed into the kept text when the disk takes
// no bytes (see AppendToOutputFile); none when body is in no file.
OutputAppend AppendSessionText(std::string_view body, const std::filesystem::path& sessionText = {});
OutputAppend AppendSessionText(std::string_view body, std::string_view dateText, std::string_view timeText,
                               const std::filesystem::path& sessionText = {});
// The session header as it goes in front of a text appended now to the
// output text at outputText, with the session's date and time given or read
// from the clock.
std::string SessionHeaderBytes(const std::filesystem::path& outputText, std::string_view dateText,
                               std::string_view timeText);
std::string SessionHeaderBytes(const std::filesystem::path& outputText);
// Bytes appended to the output text at outputText without a header, kept
// as AppendToOutputFile keeps them when they cannot be, the user's data home
// being the folder elsewhere.
OutputAppend AppendOutputText(const std::filesystem::path& outputText, std::string_view bytes,
                              const std::filesystem::path& sessionText = {});

// The sentences that end the message about a failed append: where the text
// is now, naming the kept file that took it. shownInView: the text, when it
// is in no file, is shown below the message, which then tells the user how
// to copy it from there.
std::string WhereUnappendedTextIs(const OutputAppend& failed, bool shownInView = false);
// The whole message: what (as "The results") could not be written, why, and
// where it is now.
std::string UnappendedOutputMessage(const OutputAppend& failed, std::string_view what = "The text",
                                    bool shownInView = false);

}  // namespace tav
