#pragma once
// Step texts of the nonlinear model language: the transformation part
// (a menu text, or for the five constant-taking entries their prefix,
// " = " and the value of c), optionally followed by "#" and the user's
// comment, with no blanks around the "#".
#include <string>
#include <string_view>

namespace tav {

struct SplitStepText {
  std::string transformation;  // the trimmed text before the first "#"
  std::string comment;         // the trimmed text after it; empty without "#"
};

SplitStepText SplitTransformationComment(std::string_view stepText);

struct [[nodiscard]] StepConstant {
  double value = 0.0;  // 0 when the text carries no constant
  bool valid = true;   // false: the text after "=" is no number (value 0)
};

// The constant written into a transformation part: the number after the
// first "=" behind the first ", with c"; 0 when there is none. Only the part
// before any "#" is looked at, so a comment never supplies it.
StepConstant TransformationConstant(std::string_view stepText);

// Writes c into a constant-taking step text ("c*z, with c = 2.5"), replacing
// whatever followed the prefix, and keeps the comment (directly after "#").
// Other texts come back unchanged.
std::string InsertTransformationConstant(std::string_view stepText, double c);

// The line followed by " {= comment}" when the trimmed comment is not empty.
std::string AppendStepComment(std::string_view line, std::string_view comment);

}  // namespace tav
