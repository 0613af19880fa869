#pragma once
// The forms of SHAPEMED, in the order they follow one another: MEDICM2 (the
// instruments and the scale d; writes the work files of
// files/quantile_icm_files.h), MEDICM3 (a lower and an upper bound for every
// parameter), MEDICM4 (the test, and the ICM estimation on the same form);
// MEDICM1 is the reference of the test, shown beside them. Each form hands
// the next the one value the start form gathered; everything else passes
// through the work files, so that "Oops" reloads a form from them as they
// stand.
#include <optional>
#include <string>

namespace tav {

inline constexpr const char* kShapemedReferenceForm = "MEDICM1";
inline constexpr const char* kShapemedStartForm = "MEDICM2";
inline constexpr const char* kShapemedBoundsForm = "MEDICM3";
inline constexpr const char* kShapemedTestForm = "MEDICM4";

struct ShapemedInputs {
  double q = 0.5;  // the quantile of QUANTILE.TMP, a fraction
  bool median() const;
  // "median" or "quantile", for the texts that name the model.
  std::string modelWord() const;
};

void RegisterShapemedForms();
void ShowShapemedBounds(const ShapemedInputs& in);
void ShowShapemedTest(const ShapemedInputs& in);
// Starts POSTFIT and ends the program; when POSTFIT cannot be started (its
// message has been shown) it returns and the form stays usable.
void ReturnToPostfit();
// A number typed into a box: nullopt for a text that is no number (the box
// then gets its last good value back; no dialogue can end the program).
std::optional<double> BoxNumber(const std::string& text);

}  // namespace tav
