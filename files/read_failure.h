#pragma once
// A failed read of a file, as the readers return it: what was read, and why
// it failed when the reader knows. Readers never end the program and never
// show a message: the form or program that asked turns the failure into the
// message and the normal end (common/read_failure.h), so a caller that can
// do better (a description that leaves the comment out, a test) is free to.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tav {

struct ReadFailure {
  enum class Kind {
    File,               // a file of the data set could not be read
    FilePair,           // the values file and the names file, read together
    DataMatrixEntry,    // one value record (GetDataMatrixEntry)
    VariableNameEntry,  // one name record (GetVariableNameEntry)
    Comment,            // the comment records of a names file
  };
  // What is wrong with a whole file, where the reader can tell: a caller
  // that has its own words for a missing file keeps them, and says the cause
  // of any other failure.
  enum class Problem {
    Unknown,
    Missing,         // no file of that name
    NotRegularFile,  // a folder, a FIFO, a device
    Empty,
    CutShort,  // a last line without its end, fewer lines than the file's counts name
    BadLine,   // a line that is not in the file's layout
    TooLarge,  // the file or one of its lines beyond the readers' limits
  };
  Kind kind = Kind::File;
  std::filesystem::path path;       // the file read; for FilePair the values file
  std::filesystem::path namesPath;  // FilePair: the names file
  int16_t obsnr = 0;                // DataMatrixEntry: the observation asked for
  int16_t varnr = 0;                // DataMatrixEntry, VariableNameEntry: the variable asked for
  std::string cause;                // why, when known ("the file is too short"); File and FilePair messages name it
  Problem problem = Problem::Unknown;

  // A failed read of the file, with the cause its reader gave.
  static ReadFailure OfFile(std::filesystem::path path, std::string cause = {}) {
    return {Kind::File, std::move(path), {}, 0, 0, std::move(cause)};
  }
  static ReadFailure OfFile(std::filesystem::path path, Problem problem, std::string cause) {
    return {Kind::File, std::move(path), {}, 0, 0, std::move(cause), problem};
  }
  bool missing() const { return problem == Problem::Missing; }
  // A failed read of the pair, with the cause the failed read of either gave.
  static ReadFailure OfFiles(std::filesystem::path valuesPath, std::filesystem::path namesPath,
                             std::string cause = {}) {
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
  T& value() { return std::get<T>(state_); }
  T& operator*() { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  // The value, or fallback when the read failed: for a file whose absence
  // or damage means a default.
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
  // The value, or nothing when the read failed: for a holder of what was
  // read that keeps no cause (the caller says the failure where it reads).
  std::optional<T> optional() const& { return ok() ? std::optional<T>(value()) : std::nullopt; }
  std::optional<T> optional() && { return ok() ? std::optional<T>(std::move(value())) : std::nullopt; }
  // Only when !ok().
  const ReadFailure& failure() const { return std::get<ReadFailure>(state_); }
  // As std::optional compares: equal to a value when it holds an equal one.
  friend bool operator==(const ReadResult& result, const T& value) { return result.ok() && result.value() == value; }

 private:
  std::variant<T, ReadFailure> state_;
};

}  // namespace tav
