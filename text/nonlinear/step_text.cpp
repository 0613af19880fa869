#include "text/nonlinear/step_text.h"

#include <array>

#include "text/core/numtext.h"

namespace tav {

namespace {

constexpr std::string_view kWithC = ", with c";

constexpr std::array<std::string_view, 5> kConstantPrefixes{"c*z, with c", "z^c, with c", "Dummy z>c, with c",
                                                            "Dummy z<c, with c", "Dummy z=c, with c"};

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

SplitStepText SplitTransformationComment(std::string_view stepText) {
  const size_t hash = stepText.find('#');
  if (hash == std::string_view::npos) return {std::string(TrimBlanks(stepText)), {}};
  return {std::string(TrimBlanks(stepText.substr(0, hash))), std::string(TrimBlanks(stepText.substr(hash + 1)))};
}

StepConstant TransformationConstant(std::string_view stepText) {
  const std::string part = SplitTransformationComment(stepText).transformation;
  const size_t with = part.find(kWithC);
  if (with == std::string::npos) return {};
  // The "=" of "Dummy z=c" stands before ", with c" and is not the one read.
  const size_t equals = part.find('=', with + kWithC.size());
  if (equals == std::string::npos) return {};
  const NumberReading reading = ReadNumber(std::string_view(part).substr(equals + 1));
  return {reading.value, reading.valid};
}

std::string InsertTransformationConstant(std::string_view stepText, double c) {
  const SplitStepText split = SplitTransformationComment(stepText);
  for (std::string_view prefix : kConstantPrefixes) {
    if (!split.transformation.starts_with(prefix)) continue;
    std::string text = std::string(prefix) + " = " + WithoutBlanks(NumToText(c));
    if (!split.comment.empty()) text += "#" + split.comment;
    return text;
  }
  return std::string(stepText);
}

std::string AppendStepComment(std::string_view line, std::string_view comment) {
  const std::string_view trimmed = TrimBlanks(comment);
  if (trimmed.empty()) return std::string(line);
  return std::string(line) + " {= " + std::string(trimmed) + "}";
}

}  // namespace tav
