#pragma once
// Why a file could not be written, as the system said it ("No space left on
// device", "Permission denied", "Read-only file system"), kept by the
// writers of files/ for the message that names the file. A write's result
// passes through roads and lists of unwritten names that keep no cause; the
// cause is kept here, beside the file's name, so that every box that says
// a file could not be written says why, and a full disk is not taken for a
// folder without permission.
#include <filesystem>
#include <string>
#include <vector>

namespace tav {

// The outcome of a write of file: a failure keeps its cause (an empty cause
// keeps nothing), a success forgets any failure kept for the file.
void NoteWriteOutcome(const std::filesystem::path& file, bool written, const std::string& cause = {});

// The cause kept for the last failed write of file; for a folder, that of
// the latest failed write of a file in it. Empty when none is known (the
// file was written since, or by no writer of files/).
std::string WriteFailureCause(const std::filesystem::path& fileOrFolder);

// The cause as a message puts it after the file's name: " (No space left on
// device)", or nothing when none is known. Every message that says a file
// could not be written says its cause through this.
std::string WriteFailureSuffix(const std::filesystem::path& fileOrFolder);

// Files of folder that could not be written, named with their causes: "Y.TMP,
// Z.TMP (No space left on device)" where they share one, else each with its
// own.
std::string UnwrittenNames(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace tav
