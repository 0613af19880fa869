// The suite's small settings and hand-over files are read with the list
// reader and the number tests; any bytes give items, never a crash.
#include <string>

#include "files/list_file.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "text/core/numtext.h"

TAVOLIN_FUZZ_TARGET(listfile) {
  const std::string path = tav::test::ScratchFile("Global.var", data, size);
  for (const std::string& item : tav::ReadListItems(path)) {
    tav::IsIntegerText(item);
    tav::IsNumberText(item);
    tav::IsCsvNumberText(item);
    std::string copy = item;
    tav::StripQuotes(copy, 1);
  }
  std::string line;
  tav::ReadFirstLine(path, line);
  return 0;
}
