// The two files of the WSICM test come from the data folder, where they may
// have been damaged or edited by hand. One input holds both, the model text
// before a record separator (0x1E) and the series after it: the readers
// refuse them or give a model and a series that keep their promises, and a
// model and series they accept are tested without a crash. Read as files,
// as the programs read them, they are also refused when cut short (no end
// on the last line) or when a line is beyond the line limit, and what the
// file reader accepts is what the text reading gives. The GARCH lag file
// is read from the model text as well.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "files/garch_files.h"
#include "num/icm/wsicm_bootstrap.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(garchwsicm) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto cut = text.find('\x1e');
  const std::string_view modelText = text.substr(0, cut);
  const std::string_view dataText = cut == std::string_view::npos ? text : text.substr(cut + 1);
  const auto model = tav::ParseGarchModelText(modelText);
  if (model) {
    if (model->p() < 1 || model->p() > tav::kGarchWsicmMaxCount || model->q() > tav::kGarchWsicmMaxCount) std::abort();
    if (!std::isfinite(model->mu) || !std::isfinite(model->delta)) std::abort();
  }
  const auto series = tav::ParseGarchDataText(dataText);
  const auto cutShort = [](std::string_view t) { return !t.empty() && t.back() != '\n'; };
  const std::string modelPath = tav::test::ScratchFile("GARCHMODEL.TMP", data, modelText.size());
  if (const auto read = tav::ReadGarchModelFile(modelPath)) {
    if (cutShort(modelText) || !model || read->gamma != model->gamma || read->beta != model->beta) std::abort();
  }
  const std::string dataPath =
      tav::test::ScratchFile("GARCHDATA.TMP", reinterpret_cast<const uint8_t*>(dataText.data()), dataText.size());
  if (const auto read = tav::ReadGarchDataFile(dataPath)) {
    if (cutShort(dataText) || !series || read->values != series->values) std::abort();
  }
  if (const auto lags = tav::ReadGarchLagFile(modelPath)) {
    if (cutShort(modelText)) std::abort();
    for (const auto& g : lags->groups)
      for (int lag : g)
        if (lag < 1) std::abort();
  }
  if (series) {
    if (series->values.empty() || static_cast<int>(series->values.size()) > tav::kGarchWsicmMaxCount) std::abort();
    for (double v : series->values)
      if (!std::isfinite(v) || (series->excludedCode != 0 && v == series->excludedCode)) std::abort();
  }
  // Small enough to run in a moment.
  if (model && series && model->p() + model->q() <= 12 && series->values.size() <= 300 &&
      tav::CheckGarchWsicmModel(*model) == tav::GarchModelFault::None) {
    const int n = static_cast<int>(series->values.size());
    const Eigen::VectorXd y = Eigen::Map<const Eigen::VectorXd>(series->values.data(), n);
    tav::WsicmBootstrap test(y, *model, {std::max(1, std::min(4, n - 2)), .9, 5}, 1);
    if (test.status() == tav::NumericStatus::Success && test.PrepareAndTest() == tav::NumericStatus::Success) {
      if (!(test.W0() > -1e-6)) std::abort();
      (void)test.Sample(1);
    }
  }
  return 0;
}
