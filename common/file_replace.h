#pragma once
// Replacing a file the user keeps without ever leaving half of it on disk.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tav {

// Writes bytes to a new file beside target, flushes it to the disk and renames
// it over target (a symbolic link is followed, the file it names replaced).
// An existing target that could not be opened for writing is left alone, as
// a plain write would have been refused. Any failure removes the new file
// and returns false with target untouched; nothing is thrown.
// onWritten, when given, is told the number of bytes written so far after
// each block (blocks of 1 MiB).
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const std::function<void(std::size_t written)>& onWritten = {});

// The same for contents made a block at a time, so that a large file never
// has to be held whole: nextBlock gives the next bytes, an empty view at the
// end. An exception thrown by nextBlock or onWritten counts as a failure.
using NextBlock = std::function<std::string_view()>;
bool ReplaceFileContents(const std::filesystem::path& target, const NextBlock& nextBlock,
                         const std::function<void(std::size_t written)>& onWritten = {});

// A working file that only a later step of the same program reads (the
// source of a pair commit): written in place, block by block, and not
// flushed to the disk, which the step that keeps its bytes does. False, with
// nothing left at target, when it cannot be written.
bool WriteScratchFile(const std::filesystem::path& target, const NextBlock& nextBlock,
                      const std::function<void(std::size_t written)>& onWritten = {});

// The whole file as bytes; false when it cannot be opened or read.
bool ReadFileContents(const std::filesystem::path& path, std::string& bytes);

}  // namespace tav
