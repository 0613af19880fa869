#pragma once
// The installer's uninstall log (*UNST.LOG in the main folder): the system
// files the installation placed outside the main folder, which a portable
// copy of the suite must carry along.
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The full paths that the log's action lines name ("ACTION:" in any case,
// then one of the keywords SharedFile:, SystemFile:, DllSelfRegister: or
// TLBRegister:, matched with case), unquoted, in the log's order; a file
// named twice is listed twice.
std::vector<std::string> UninstallLogSystemFiles(std::string_view bytes);

}  // namespace tav
