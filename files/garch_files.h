#pragma once
// The GARCH programs' hand-over files, in the data folder:
//   GARCHMOD.TMP: the chosen lags, four groups (GARCH, seasonal GARCH, ARCH,
//     seasonal ARCH), each a count line and, when it is positive, a line of
//     its lags separated by blanks;
//   GARCHMODEL.TMP: the model the WSICM test takes, mu, delta, q,
//     gamma(1..q), p, beta(1..p), one number a line (items may also be
//     parted by commas or blanks);
//   GARCHDATA.TMP: a first line with the layout mark, which must be 1, and
//     the code of excluded values (0: none); the series name on the second
//     line; then the values, one a line, to the end of the file;
//   VARGARCH.TMP and EPSILONGARCH.TMP: the conditional variances and the
//     standardised residuals of the last estimate, for the plots, one
//     series each in the layout of U.TMP (files/fit_series_files.h).
// A GARCHMODEL.TMP or GARCHDATA.TMP that does not hold all of this (a number
// that is no number, too few numbers, a count that is not a whole number in
// range, a value that is not finite or equals the exclusion code) is refused
// whole: nothing of it is used.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/fit_series_files.h"
#include "files/read_failure.h"
#include "num/icm/garch_wsicm_model.h"
#include "num/timeseries/garch_likelihood.h"

namespace tav {

inline constexpr const char* kGarchLagFile = "GARCHMOD.TMP";
inline constexpr const char* kGarchModelFile = "GARCHMODEL.TMP";
inline constexpr const char* kGarchDataFile = "GARCHDATA.TMP";
inline constexpr const char* kGarchVarianceFile = "VARGARCH.TMP";
inline constexpr const char* kGarchEpsilonFile = "EPSILONGARCH.TMP";

// The most lags and observations the files may name (16-bit counts).
inline constexpr int kGarchWsicmMaxCount = 32767;

bool WriteGarchLagFile(const std::filesystem::path& path, const GarchLags& lags);
// A failure when a count is missing, negative or beyond 32767, or a lag is
// missing or below 1.
ReadResult<GarchLags> ReadGarchLagFile(const std::filesystem::path& path);

bool WriteGarchModelFile(const std::filesystem::path& path, const GarchWsicmModel& model);
ReadResult<GarchWsicmModel> ReadGarchModelFile(const std::filesystem::path& path);
std::optional<GarchWsicmModel> ParseGarchModelText(std::string_view text);

struct GarchDataSeries {
  std::string name;  // UTF-8 once read
  double excludedCode = 0;
  std::vector<double> values;
};
// Layout mark 1, no exclusion code; the name goes out as it is held.
bool WriteGarchDataFile(const std::filesystem::path& path, const std::string& name, const std::vector<double>& values);
// The name read in the Windows code page.
ReadResult<GarchDataSeries> ReadGarchDataFile(const std::filesystem::path& path);
std::optional<GarchDataSeries> ParseGarchDataText(std::string_view text);

// The back-up a GARCH program makes of one of the last regression's files
// (U.TMP, WALDT.TMP, G.TMP, DG.TMP), which its Cancel copies back: UTMP.TMP,
// WALDTMP.TMP, GTMP.TMP, DGTMP.TMP.
std::string GarchBackupName(const std::string& original);

// VARGARCH.TMP and EPSILONGARCH.TMP. Each write replaces the file; false on
// failure (the old file then untouched).
bool WriteGarchVarianceFile(const std::filesystem::path& path, const NamedSeries& variances);
bool WriteGarchEpsilonFile(const std::filesystem::path& path, const NamedSeries& epsilons);
// A failure when the file is missing or does not hold one series.
ReadResult<NamedSeries> ReadGarchVarianceFile(const std::filesystem::path& path);
ReadResult<NamedSeries> ReadGarchEpsilonFile(const std::filesystem::path& path);
// Removes both files from the data folder, so that neither belongs to an
// earlier model when the estimate has none.
void RemoveGarchVarianceFiles(const std::filesystem::path& dataFolder);

// One number of the free-format reader: blanks around it, an optional sign,
// digits with or without a decimal point (".5"), an optional exponent; the
// whole item must be the number.
std::optional<double> ParseFreeNumber(std::string_view item);

}  // namespace tav
