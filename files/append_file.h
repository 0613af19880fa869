#pragma once
// Appending to a file the suite only ever adds to (the output text and the
// text kept for it). The file may have been put in place by a user, another
// program or an accident, so only a regular file is appended to: a FIFO would
// make a plain open wait for a reader for ever, a device or a symbolic link
// in the last place of the path would send the text elsewhere. An append is
// all or nothing: when a write fails half-way (a full disk), the file is cut
// back to the size it had, so that a later try does not double a part.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// Appends bytes to the regular file at path, creating it when absent. False,
// with cause telling why when given ("Permission denied", "not a regular
// file", "No space left on device"), when it cannot be opened or written;
// the file then holds what it held before.
bool AppendToRegularFile(const std::filesystem::path& path, std::string_view bytes, std::string* cause = nullptr);

// The size of the regular file at path (not following a link); nullopt when
// there is none or it is something else.
std::optional<uint64_t> RegularFileSize(const std::filesystem::path& path);

// Cuts the regular file at path back to size when it is longer; false when
// that fails. For an append that a killed program may have left half done.
bool CutRegularFileBack(const std::filesystem::path& path, uint64_t size);

// For tests: after bytesBeforeFailure more bytes, every append write fails
// with errorNumber, as on a disk that fills up; a negative count ends that.
void FailAppendWritesForTesting(int64_t bytesBeforeFailure, int errorNumber);

}  // namespace tav
