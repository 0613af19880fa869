#pragma once
// The search of a volume for data folders (TAVOLIN.DAT): breadth first from
// a folder down, without following symbolic links (a link back up would
// never end), past the kernel's and the devices' trees, and stoppable by
// the caller.
#include <functional>
#include <string>
#include <vector>

namespace tav {

struct DataFolderScan {
  std::vector<std::string> found;  // data folders, sorted
  bool stopped = false;            // the caller asked to stop: found holds what was met before
  long folders = 0;                // folders looked into
};

// visit is told every folder before it is looked into; returning false
// stops the scan there. A folder that cannot be read is passed over with
// everything below it. A data folder inside another data folder is not
// listed.
DataFolderScan ScanForDataFolders(const std::string& root, const std::function<bool(const std::string&)>& visit = {});

// The start-up folder a data folder belongs to: the path without its last
// component ("/d/p/TAVOLIN.DAT" -> "/d/p"; "/TAVOLIN.DAT" -> "/").
std::string StartFolderOfDataFolder(const std::string& dataFolder);

}  // namespace tav
