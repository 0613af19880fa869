// The series both programs take from the shared selection, and the start of
// their session.
#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "timeseries/npcoint/npcoint_forms.h"

namespace tav {

// Copies the chosen variables and observation range from the shared selection into one matrix, a
// row per observation and a column per variable, and gives nothing as soon as one value is
// missing. Separately, it keeps the data set's header for the session if that header can be read.
std::optional<CointegrationSeries> GatherCointegrationSeries() {
  CointegrationSeries s;
  s.first = Sel().FirstChosenObs;
  s.last = Sel().LastChosenObs;
  const int k = SelectedVariableCount();
  const int T = s.last - s.first + 1;
  s.y.resize(std::max(T, 0), k);
  const double missing = S().MissingValueCode;
  for (int j = 1; j <= k; ++j) {
    s.names.push_back(SelectedVariableName(j));
    const std::span<const double> column = SelectedDataColumn(j);
    for (int t = s.first; t <= s.last; ++t) {
      // Observations count from 1, matrix rows from 0: with first = 5, observation 5 is column[4]
      // and goes to row 0.
      const double v = column[static_cast<size_t>(t - 1)];
      // A missing-value code of 0 turns the check off, so zeros pass as data.
      if (missing != 0 && v == missing) {
        ShowMessage("The series " + s.names.back() +
                        " has a missing value within the chosen observations. The test needs complete series: "
                        "choose observations without gaps.",
                    48, "Module " + ProgramName());
        return std::nullopt;
      }
      s.y(t - s.first, j - 1) = v;
    }
  }
  return s;
}

void StartNpcointSession() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  if (header) KeepAsSessionHeader(*header);
}

}  // namespace tav
