#pragma once
// Tests read a data set into values they already hold; a reader's result is
// unpacked here so that a check reads as one line.
#include <utility>

#include "common/read_failure.h"

namespace tav {

// True, with the value moved into out, when the read succeeded; out is left
// as it was otherwise.
template <class T, class U>
bool ReadInto(ReadResult<T> read, U& out) {
  if (!read) return false;
  out = std::move(*read);
  return true;
}

}  // namespace tav
