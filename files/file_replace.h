#pragma once
// Replacing a file the user keeps without ever leaving half of it on disk.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tav {

// Writes bytes to a new file beside target, flushes it to the disk and renames
// it over target (a symbolic link is followed, the file it names replaced).
// An existing target that could not be opened for writing is left alone, as
// a plain write would have been refused. Any failure removes the new file
// and returns false with target untouched; nothing is thrown.
// onWritten, when given, is told the number of bytes written so far after
// each block (blocks of 1 MiB). cause, when given, says why it failed ("No
// space left on device", "Permission denied"). Without onWritten, a small
// target that already holds exactly these bytes is left as it is (see
// ReplaceHandOverFileContents): it was flushed when it was written, and a
// flush of it again would still wait for the disk.
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const std::function<void(std::size_t written)>& onWritten = {}, std::string* cause = nullptr);

// The same for contents made a block at a time, so that a large file never
// has to be held whole: nextBlock gives the next bytes, an empty view at the
// end. An exception thrown by nextBlock or onWritten counts as a failure.
using NextBlock = std::function<std::string_view()>;
bool ReplaceFileContents(const std::filesystem::path& target, const NextBlock& nextBlock,
                         const std::function<void(std::size_t written)>& onWritten = {}, std::string* cause = nullptr);

// A working file that only a later step of the same program reads (the
// source of a pair commit): written in place, block by block, and not
// flushed to the disk, which the step that keeps its bytes does; the disk is
// told to begin on it every megabyte, so that the flush waits less. False, with
// nothing left at target, when it cannot be written; cause as above.
bool WriteScratchFile(const std::filesystem::path& target, const NextBlock& nextBlock,
                      const std::function<void(std::size_t written)>& onWritten = {}, std::string* cause = nullptr);
// The same into a file already open (one without a name yet, say, that is
// named once it is wanted), from where it stands; the caller closes it.
bool WriteScratchFile(int fd, const NextBlock& nextBlock, std::string* cause = nullptr);

// The same for the session's hand-over files (the *.TMP files of the data
// folder), which the next program reads at once and nobody keeps: written
// beside the old one and renamed, so that no reader sees half a file, but
// without waiting for the disk (a crash ends the session they belong to).
// The work folder's guard and the other marks of a running session are
// written this way too: after a crash they are stale whatever they hold.
// A target that already holds exactly these bytes (a small file: up to
// kUnchangedCompareLimit) is left as it is, with true: the new file and its
// rename would only set the disk writing the same bytes again, and on a
// file system that allocates late a rename over a file, or a file removed
// soon after, waits for that writing.
bool ReplaceHandOverFileContents(const std::filesystem::path& target, std::string_view bytes,
                                 std::string* cause = nullptr);
inline constexpr std::size_t kUnchangedCompareLimit = std::size_t{64} << 10;
// The same for contents made a block at a time (nextBlock as above), so that
// a large hand-over file is written while it is made, from a block that
// stays in the processor's cache, and never held whole.
bool ReplaceHandOverFileContents(const std::filesystem::path& target, const NextBlock& nextBlock);

// Gives newFile, about to be renamed over replaced, the mode of replaced and,
// as far as this user may set it, its group: a new file has the writer's
// umask (0600 under umask 077), and a rename would take the old file's
// access with the old file, so that one user's edit of a folder shared by
// several would make its files that user's alone. Every replacement by a
// rename calls it; nothing changes where replaced is missing.
void KeepAccessOf(const std::filesystem::path& replaced, const std::filesystem::path& newFile);

// Copies from over to as std::filesystem::copy_file with overwrite_existing
// does (the bytes and from's permissions), unless to is already a regular
// file with the same bytes and permissions (small files, as above): to is
// then left as it is. ec tells a failure, as copy_file's does.
void CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// The whole file as bytes; false when it cannot be opened or read, or is no
// regular file (a FIFO or a device is not read). cause as above.
bool ReadFileContents(const std::filesystem::path& path, std::string& bytes, std::string* cause = nullptr);

// Whether the file at path has not been written to for minimumAge, by the
// clock of the file system that keeps it (a share's server may run minutes
// behind or ahead of this computer): a younger one may be a running
// program's. Any file is old enough for an age of 0; where that clock
// cannot be learned, none for a longer one.
bool UnwrittenFor(const std::filesystem::path& path, std::chrono::seconds minimumAge);

// Removes the hidden new files that ReplaceFileContents left in folder when
// the program died while writing (".NAME.xxxxxxxx.tmp"), those not written
// to for minimumAge: a younger one may still be written by a program that
// runs. Returns how many were removed.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder,
                            std::chrono::seconds minimumAge = std::chrono::minutes(10));

}  // namespace tav
