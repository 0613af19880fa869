#pragma once
// Reading GARCHMODEL.TMP and GARCHDATA.TMP of the data folder for the WSICM
// forms, and the report of a file that cannot be used.
#include <optional>
#include <string>

#include "num/icm/garch_wsicm_files.h"

namespace tav {

inline constexpr const char* kGarchModelFile = "GARCHMODEL.TMP";
inline constexpr const char* kGarchDataFile = "GARCHDATA.TMP";

std::optional<GarchWsicmModel> ReadGarchModelFile();
std::optional<GarchDataSeries> ReadGarchDataFile();

// "File TAVOLIN.DAT\<name> is absent or invalid!" under the program's name,
// then the program ends and the main program starts.
[[noreturn]] void GarchFileError(const std::string& name);

}  // namespace tav
