// The hand-over files of the model specification and of the estimates (the
// series files Y, X, U, G, DG, VARGARCH and CATFITPROB, OBS, ARMAMOD, MODEL,
// and SETDATA, the data set a set was made from) may be cut short or
// damaged: each reader refuses them or reads exactly the shape the file
// declares, every value finite, and never crashes. A file
// whose last line has no end is half a file, which none of them reads.
#include <cstdlib>

#include "files/arma_lag_file.h"
#include "files/fit_series_files.h"
#include "files/handover_data_set_file.h"
#include "files/handover_lines.h"
#include "files/lag_list_file.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(handover) {
  const std::string path = tav::test::ScratchFile("X.TMP", data, size);
  const bool cut = size > 0 && data[size - 1] != '\n';
  if (const auto s = tav::ReadVariableFile(path)) {
    if (cut || !s->values.allFinite()) std::abort();
    if (static_cast<size_t>(s->values.cols()) != s->names.size()) std::abort();
    if (s->names.empty() && s->values.rows() != 0) std::abort();
    for (const std::string& name : s->names)
      if (name.size() > tav::kHandOverLineLimit) std::abort();
  }
  // U.TMP, G.TMP and VARGARCH.TMP are files of one series; CATFITPROB.TMP
  // is read as the file above.
  if (const auto one = tav::ReadSingleSeriesFile(path); one && (cut || !one->values.allFinite())) std::abort();
  if (const auto s = tav::ReadVariableFile(path, 3); s && !s->names.empty() && s->values.rows() != 3) std::abort();
  for (int variables = 0; variables <= 3; ++variables)
    if (const auto lags = tav::ReadLagListFile(path, variables)) {
      if (lags->m() != variables || lags->lags.size() != lags->counts.size()) std::abort();
      for (int v = 0; v < variables; ++v)
        if (static_cast<int>(lags->lags[static_cast<size_t>(v)].size()) != lags->counts[static_cast<size_t>(v)] ||
            lags->counts[static_cast<size_t>(v)] < 0)
          std::abort();
    }
  if (const auto arma = tav::ReadArmaLagFile(path)) {
    if (cut) std::abort();
    for (const auto* g : {&arma->ar, &arma->seasonalAr, &arma->ma, &arma->seasonalMa})
      for (int lag : *g)
        if (lag < 1) std::abort();
    // What was read is all the file held: written again, it reads back the same.
    const std::string again = tav::test::ScratchFile("ARMAMOD2.TMP", nullptr, 0);
    if (!tav::WriteArmaLagFile(again, *arma)) std::abort();
    const auto back = tav::ReadArmaLagFile(again);
    if (!back || back->ar != arma->ar || back->seasonalAr != arma->seasonalAr || back->ma != arma->ma ||
        back->seasonalMa != arma->seasonalMa)
      std::abort();
  }
  if (const auto obs = tav::ReadObservationFlagsFile(path)) {
    if (cut || obs->labels.size() != obs->flags.size()) std::abort();
    for (const auto& f : obs->flags)
      if (f.a < 0 || f.a > 1 || f.b < 0 || f.b > 1 || f.c < 0 || f.c > 1) std::abort();
  }
  if (const auto steps = tav::ReadModelStepList(path))
    if (steps->empty() || steps->back().transformation != "Model") std::abort();
  if (const auto model = tav::ReadModelDescriptionFile(path); model && (cut || model->empty())) std::abort();
  if (const auto stamp = tav::ReadDataSetStamp(path)) {
    // Two whole lines of three numbers: written again, they read back the same.
    if (cut) std::abort();
    const std::string again = tav::test::ScratchFile("SETDATA2.TMP", nullptr, 0);
    if (!tav::WriteDataSetStamp(again, *stamp) || tav::ReadDataSetStamp(again) != stamp) std::abort();
  }
  if (const auto lines = tav::ReadSessionLines(path))
    for (const auto& line : *lines)
      // A byte of the code page may be 3 in UTF-8.
      if (line.size() > 3 * tav::kHandOverLineLimit || line.find_first_of("\r\n") != std::string::npos) std::abort();
  return 0;
}
