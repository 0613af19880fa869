#pragma once
// The output text that collects the results of all sessions, and the header
// each session writes into it first (its lines come from
// text/core/output_text.h).
#include <filesystem>
#include <string_view>

namespace tav {

// The output text, relative to the start-up folder.
std::filesystem::path OutputTextPath();

// Appends the session header to the output text of the start-up folder.
// Nothing is written when the start-up folder cannot be entered or the output
// text cannot be created (there is no data folder); this is never an error
// for the caller. Leaves the start-up folder current.
void WriteSessionHeader();
// The same with the session's date ("Wednesday December 16, 2026") and time
// ("hh:mm:ss") given instead of read from the clock.
void WriteSessionHeader(std::string_view dateText, std::string_view timeText);

}  // namespace tav
