#!/usr/bin/env bash
# Keeps the tests' locales in one place: no test but the functions of
# tests/support/comma_locale.h asks the system which locales it has
# (InstalledCommaLocale, newlocale, nl_langinfo) or names a decimal-comma
# locale itself ("de_DE.UTF-8"), so that every test that asks for a comma
# goes through them and is reported skipped, with the reason, where none is
# installed, and nothing else runs in the caller's locale.
#
# Usage: check_test_locale.sh SOURCE_ROOT. Exits 1, naming every line found;
# 2 on a wrong call.
set -u
. "$(dirname "$0")/scan_texts.sh"

sources=$(printf '%s\n' "$files" | grep -E '^\./tests/.*\.(cpp|h)$' | grep -vxF './tests/support/comma_locale.h')
asks='\b(InstalledCommaLocale|newlocale|nl_langinfo(_l)?)\b|"[a-z]{2,3}_[A-Z]{2}(\.[A-Za-z0-9-]+)?(@[a-z]+)?"'

end_scan "$(scan_code "$sources" -E "$asks")" \
  "A test asks for a locale itself (use DesktopCommaEnvironment, CommaLocaleOrSkip or CommaLocaleScope):"
