#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (as root), only when missing;
# `--look` adds those of scripts/look.sh, `--bench` those of the benchmarks' comparisons.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config binutils
      qt6-base-dev libgl-dev qt6-webengine-dev libgl1-mesa-dri
      libgtest-dev libgmock-dev libbenchmark-dev
      libxlsxwriter-dev libshp-dev
      fonts-liberation xvfb xauth)
# The tests read workbooks (unzip) and printed PDFs (pdftotext) back.
pkgs+=(unzip poppler-utils)
# A metafile the graph window writes is rendered by libwmf's reader, one that is not ours.
pkgs+=(libwmf-bin fonts-urw-base35)
# The fuzz targets: clang with its sanitizer and libFuzzer runtimes, llvm-symbolizer for reports.
pkgs+=(clang libclang-rt-dev llvm)
# The style checks of scripts/check-style.sh and the suite's style tests.
pkgs+=(clang-format-14 clang-tidy-14)
# With --look, also what scripts/look.sh uses to show the program on a desktop: a window manager,
# the key and mouse driver and the screenshots. Neither the build nor the tests need them.
# With --bench, NumPy for the market pass written in NumPy (bench/numpy_market_pass.py), which
# scripts/engine-table.sh runs beside the engine's.
for option in "$@"; do
  case "$option" in
    --look) pkgs+=(openbox xdotool imagemagick) ;;
    --bench) pkgs+=(python3-numpy) ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# CesiumJS for the globe window, the one package that does not come from Debian: the npm package
# "cesium", pinned with its integrity hash in web/package-lock.json and installed without running
# any of its scripts. The npm on the PATH is used, else Debian's. A failed install is reported and
# stops neither the packages above nor the build: the globe window then says that Cesium is missing.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ ! -f "$root/web/node_modules/cesium/Build/Cesium/Cesium.js" ]; then
  if ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    { $SUDO apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm; } ||
      echo "install-deps: nodejs and npm could not be installed" >&2
  fi
  if command -v npm >/dev/null; then
    (cd "$root/web" && npm ci --ignore-scripts --no-audit --no-fund) ||
      echo "install-deps: CesiumJS could not be installed; the globe window will say that it is missing" >&2
  else
    echo "install-deps: no npm, so CesiumJS is not installed; the globe window will say that it is missing" >&2
  fi
fi
