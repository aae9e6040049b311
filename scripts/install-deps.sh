#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-charts-dev qt6-svg-dev qt6-webengine-dev libjs-leaflet
  zlib1g-dev libzip-dev libpugixml-dev
  xvfb xauth imagemagick python3-openpyxl python3-pil
  libreoffice-calc-nogui poppler-utils
  fonts-dejavu-core fonts-liberation2 sqlite3 libsqlite3-dev gzip
  qt6-image-formats-plugins xdg-utils ccache qt6-translations-l10n
  libgdal-dev gdal-bin python3-gdal
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm fetches the map's country outlines once at configure time; any npm will do (a machine may
# carry its own Node.js, which Debian's npm package would conflict with).
command -v npm >/dev/null || missing+=(npm)

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
