#!/usr/bin/env bash
# Keeps the suite's numbers free of the desktop's locale: no product source
# (the tests and benchmarks aside) reads or writes a number through a
# conversion that follows the C library's locale, whose decimal mark a
# desktop may make a comma (strtod, atof, std::stod, a printf or scanf of a
# floating format, std::to_string of a floating value), nor gives a stream
# or the whole program a locale other than the classic one. Numbers go
# through the suite's own routines (text/core/numtext.h, CNumberValue of
# num/core/c_number.h) or std::to_chars and std::from_chars.
#
# Usage: check_number_locale.sh SOURCE_ROOT. Exits 1, naming every line
# found; 2 on a wrong call.
set -u
. "$(dirname "$0")/scan_texts.sh"

sources=$(printf '%s\n' "$files" | grep -E '\.(cpp|h)$' | grep -vE '^\./(tests|bench)/')
# A floating conversion of a printf format: "%f", "%.7g", "%-9.3e", "%Lf", "%.*f".
floating='%[-+ #0]*([0-9]+|\*)?(\.([0-9]+|\*))?[lL]?[fFeEgGaA]'
calls='\b(strto(d|f|ld)|wcsto(d|f|ld)|atof|(std::)?sto(d|f|ld))[[:space:]]*\('
calls+="|(printf|scanf)[[:space:]]*\\(.*\"[^\"]*$floating"
calls+='|to_string[[:space:]]*\([[:space:]]*(static_cast<[[:space:]]*(long[[:space:]]+)?(double|float)|[0-9]*\.[0-9]|[-0-9.]+[eE]|[^;]*\b(double|float)\()'
calls+='|locale::global[[:space:]]*\((?![[:space:]]*std::locale::classic)'
calls+='|imbue[[:space:]]*\((?![[:space:]]*std::locale::classic)|std::locale[[:space:]]*\([[:space:]]*"'
calls+='|setlocale[[:space:]]*\([[:space:]]*LC_(ALL|NUMERIC)[[:space:]]*,[[:space:]]*""'

end_scan "$(scan_code "$sources" -P "$calls")" \
  "A number converted by the locale (use the suite's number routines, std::to_chars or std::from_chars):"
