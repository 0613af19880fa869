#pragma once
// The two hand-over files of the discrete dependent variable program besides
// the estimation files every estimator writes:
// - SHAPECAT.TMP names the estimated model for the ICM test of discrete
//   models: line 1 the model name in double quotes; for the negative
//   binomial model ("Negative ..."), line 2 its parameter m as digits.
// - CATFITPROB.TMP, the predicted probabilities, in the VariableFile layout
//   (files/variable_file.h): the column count, the quoted column names, then
//   for every observation of the data set its values, the missing-value code
//   where there is no probability. The post-estimation menu reads it with the
//   VariableFile reader and appends its columns to the data set.
// Lines end in CR LF; the readers also take LF and never create the file.
#include <filesystem>
#include <string>

#include "files/read_failure.h"
#include "files/variable_file.h"

namespace tav {

inline constexpr const char* kIcmDiscreteModelFile = "SHAPECAT.TMP";
inline constexpr const char* kPredictedProbabilityFile = "CATFITPROB.TMP";
// The SICM test's own work files, in the VariableFile layout: the dependent
// variable moved to a smallest value of 0, and the transformed conditioning
// variables.
inline constexpr const char* kShiftedYFile = "YCATFIT.TMP";
inline constexpr const char* kSicmConditioningFile = "Z_SICM.TMP";

struct IcmDiscreteModel {
  std::string model;  // "Logit", "Probit", "Poisson", "Negative Binomial Logit" or "Binomial Logit"
  int m = 0;          // the negative binomial parameter; 0 for the other models (not written)

  friend bool operator==(const IcmDiscreteModel&, const IcmDiscreteModel&) = default;
};

// Replaces the file; false on failure (the old file then untouched), or when
// a negative binomial model comes without m >= 1.
bool WriteIcmDiscreteModel(const std::filesystem::path& path, const IcmDiscreteModel& file);
// A failure, with its cause, when missing, empty, cut short, or a negative
// binomial model without a whole m >= 1 on line 2.
ReadResult<IcmDiscreteModel> ReadIcmDiscreteModel(const std::filesystem::path& path);

// The probability columns over all observations; false when it cannot be written.
bool WritePredictedProbabilities(const std::filesystem::path& path, const SeriesSet& columns);
// A failure, with its cause, as ReadVariableFile gives it.
ReadResult<SeriesSet> ReadPredictedProbabilities(const std::filesystem::path& path, int observations = -1);

}  // namespace tav
