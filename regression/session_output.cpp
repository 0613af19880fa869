#include <fstream>

#include "common/codepage.h"
#include "common/handover_lines.h"
#include "regression/postfit_windows.h"

namespace tav {

bool AppendToSessionOutput(const std::vector<std::string>& lines) {
  std::ofstream out(DataFolderFile(kSessionOutputFile), std::ios::binary | std::ios::app);
  if (!out) return false;
  for (const std::string& line : lines) out << Utf8ToCp1252(line) << "\r\n";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace tav
