#!/usr/bin/env bash
# Installs every Debian package that Quillora's build, tests and run need.
# Idempotent: prints nothing and changes nothing when everything is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libxcb1-dev
  libsqlite3-dev sqlite3
  libchm-dev fp-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  poppler-utils xvfb
  openbox xdotool x11-utils imagemagick
  cups cups-daemon cups-client cups-filters printer-driver-cups-pdf libcups2-dev
  locales
  desktop-file-utils
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
