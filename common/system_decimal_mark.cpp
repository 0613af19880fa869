#include "common/system_decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "text/core/numtext.h"

namespace tav {

int16_t DecimalCommaInUse() {
  // Asks the locale the environment names without touching the program's own
  // locale, which stays "C" so that nothing else writes a comma by accident.
  locale_t system = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (system == static_cast<locale_t>(nullptr)) return 0;
  const char* radix = nl_langinfo_l(RADIXCHAR, system);
  const int16_t comma = (radix != nullptr && std::strcmp(radix, ",") == 0) ? 1 : 0;
  freelocale(system);
  return comma;
}

void ToSystemDecimalMark(std::string& text) { ToDecimalMark(text, DecimalCommaInUse() == 1 ? ',' : '.'); }

}  // namespace tav
