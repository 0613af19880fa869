#pragma once
// The working-time line of the VAR forms' long steps: the step's caption,
// then ". Working time =" and the whole seconds since the step began, shown
// anew only when the second changes.
#include <chrono>
#include <optional>
#include <string>

#include "text/core/numtext.h"

namespace tav {

class VarWorkingTime {
 public:
  void Start(std::string caption) {
    caption_ = std::move(caption);
    started_ = std::chrono::steady_clock::now();
    shown_ = -1;
  }
  // The caption to show now, or nothing when the second shown still holds.
  std::optional<std::string> Caption() {
    const auto seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
    if (seconds == shown_) return std::nullopt;
    shown_ = seconds;
    return caption_ + ". Working time =" + NumToText(static_cast<double>(seconds));
  }

 private:
  std::string caption_;
  std::chrono::steady_clock::time_point started_;
  long shown_ = -1;
};

}  // namespace tav
