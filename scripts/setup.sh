#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test.
# Only missing packages are installed; safe to run again.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"

PACKAGES=(
  g++ cmake ninja-build pkg-config git lld
  clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libeigen3-dev libboost-math-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfuse3-dev fuse3 util-linux
  fonts-liberation xdg-utils desktop-file-utils
  locales
  qt6-qpa-plugins libxcb-cursor0 xvfb xdotool x11-utils openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale that writes a decimal comma, so the tests can show that the suite
# keeps "." in its numbers whatever the user's locale; made once, left as it
# is when it is there already.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if command -v localedef >/dev/null 2>&1 &&
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 &&
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Made the locale de_DE.UTF-8"
  else
    echo "The locale de_DE.UTF-8 cannot be made here (the package locales and localedef are needed):" \
      "the tests under a decimal comma run in the C locale instead." >&2
  fi
fi
