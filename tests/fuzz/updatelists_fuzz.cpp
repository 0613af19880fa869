// The updaters' lists come from the web: any bytes give a list or a refusal,
// and every name a list gives passes the name guard.
#include <cstdlib>
#include <string_view>

#include "files/update_lists.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(updatelists) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool lenient : {false, true}) {
    if (const auto list = tav::ReadSuiteUpdateList(text, lenient)) {
      for (const auto& f : *list) {
        if (!tav::IsPlainName(f.name)) std::abort();
      }
    }
  }
  if (const auto tours = tav::ReadTourUpdateList(text)) {
    for (const auto& t : *tours) {
      if (!tav::IsPlainName(t.page)) std::abort();
      for (const auto& f : t.files) {
        if (!tav::GuardedRelativeName(f)) std::abort();
      }
    }
  }
  return 0;
}
