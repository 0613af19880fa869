#pragma once
// A failed read of a data-set file, as the readers return it, and the
// message the suite shows for it. Readers never end the program: the form or
// program that asked turns the failure into the message and the normal end,
// so a caller that can do better (a description that leaves the comment
// out, a test) is free to.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace tav {

// The data-set readers keep the cause of their last failure ("the file is
// too short", "No such file or directory") with the file it concerned, so
// that the message about that file can name it.
void NoteReadCause(const std::filesystem::path& path, const std::string& cause);
// The cause the last failed read of path gave; empty when the last failure
// concerned another file or gave none.
std::string LastReadCause(const std::filesystem::path& path);

struct ReadFailure {
  enum class Kind {
    File,               // a file of the data set could not be read
    FilePair,           // the values file and the names file, read together
    DataMatrixEntry,    // one value record (GetDataMatrixEntry)
    VariableNameEntry,  // one name record (GetVariableNameEntry)
    Comment,            // the comment records of a names file
  };
  Kind kind = Kind::File;
  std::filesystem::path path;       // the file read; for FilePair the values file
  std::filesystem::path namesPath;  // FilePair: the names file
  int16_t obsnr = 0;                // DataMatrixEntry: the observation asked for
  int16_t varnr = 0;                // DataMatrixEntry, VariableNameEntry: the variable asked for
  std::string cause;                // why, when known; File and FilePair messages name it

  // A failed read of the file, with the cause its reader gave.
  static ReadFailure OfFile(std::filesystem::path path) {
    std::string cause = LastReadCause(path);
    return {Kind::File, std::move(path), {}, 0, 0, std::move(cause)};
  }
  static ReadFailure OfFiles(std::filesystem::path valuesPath, std::filesystem::path namesPath) {
    std::string cause = LastReadCause(valuesPath);
    if (cause.empty()) cause = LastReadCause(namesPath);
    return {Kind::FilePair, std::move(valuesPath), std::move(namesPath), 0, 0, std::move(cause)};
  }
};

// A value read from a file, or why it could not be read.
template <class T>
class [[nodiscard]] ReadResult {
 public:
  ReadResult(T value) : state_(std::move(value)) {}
  ReadResult(ReadFailure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const T& value() const { return std::get<T>(state_); }
  const T& operator*() const { return value(); }
  // Only when !ok().
  const ReadFailure& failure() const { return std::get<ReadFailure>(state_); }

 private:
  std::variant<T, ReadFailure> state_;
};

struct ReadFailureMessage {
  std::string text;  // CR LF between lines
  std::string title;
};

// The message the running program shows for the failure: the whole-file
// failures name the file(s) under "Tavolin module <program>", followed by
// the cause in parentheses when it is known; the record
// readers' failures are fatal errors that name the routine, the numbers
// asked for and the file, and say the module will be aborted.
ReadFailureMessage MessageFor(const ReadFailure& failure);

// Shows MessageFor(failure), then ends the program as EndModule does. For
// forms and programs, where a failed read leaves nothing to go on with.
[[noreturn]] void EndOnReadFailure(const ReadFailure& failure);

}  // namespace tav
