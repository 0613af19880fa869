#pragma once
// The working-time line of the VAR forms' long steps: the step's caption,
// then ". Working time =" (the structural forms: ". Working time") and the
// whole seconds since the step began, shown anew only when the second
// changes.
#include <chrono>
#include <optional>
#include <string>

#include "text/core/numtext.h"

namespace tav {

class VarWorkingTime {
 public:
  void Start(std::string caption, std::string words = ". Working time =") {
    caption_ = std::move(caption);
    words_ = std::move(words);
    started_ = std::chrono::steady_clock::now();
    shown_ = -1;
  }
  // A later stage of the same work: its caption, the clock running on.
  void Retitle(std::string caption) {
    caption_ = std::move(caption);
    shown_ = -1;
  }
  // The caption to show now, or nothing when the second shown still holds.
  std::optional<std::string> Caption() {
    const auto seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
    if (seconds == shown_) return std::nullopt;
    shown_ = seconds;
    return caption_ + words_ + NumToText(static_cast<double>(seconds));
  }

 private:
  std::string caption_, words_;
  std::chrono::steady_clock::time_point started_;
  long shown_ = -1;
};

}  // namespace tav
