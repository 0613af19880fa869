/*
 * Saves and reloads a model name, followed by its parameter m when the name begins with
 * "Negative", and passes probability columns straight to the variable file code. Writer and reader
 * share one name test, so they agree on whether a second line belongs.
 */
#include "files/discrete_choice_files.h"

#include "files/handover_lines.h"

namespace tav {

namespace {

// A search limited to position 0 is a prefix test: "Binomial Logit" does not match.
bool NegativeBinomial(const std::string& model) { return model.rfind("Negative", 0) == 0; }

}  // namespace

bool WriteIcmDiscreteModel(const std::filesystem::path& path, const IcmDiscreteModel& file) {
  std::vector<std::string> lines = {WrittenText(file.model)};
  if (NegativeBinomial(file.model)) {
    // Refused before the replacement starts, so the old file stays.
    if (file.m < 1) return false;
    lines.push_back(WrittenInteger(file.m));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<IcmDiscreteModel> ReadIcmDiscreteModel(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  IcmDiscreteModel file;
  file.model = TextOfLine((*lines)[0]);
  if (NegativeBinomial(file.model)) {
    if (lines->size() < 2) return ReadFailure::OfFile(path, "the negative binomial model has no parameter m");
    const auto m = IntegerOfLine((*lines)[1]);
    if (!m || *m < 1) return ReadFailure::OfFile(path, "line 2 is no parameter m of 1 or more");
    file.m = *m;
  }
  return file;
}

bool WritePredictedProbabilities(const std::filesystem::path& path, const SeriesSet& columns) {
  return WriteVariableFile(path, columns);
}

ReadResult<SeriesSet> ReadPredictedProbabilities(const std::filesystem::path& path, int observations) {
  return ReadVariableFile(path, observations);
}

}  // namespace tav
