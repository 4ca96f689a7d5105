#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (as root), only when missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config binutils
      qt6-base-dev libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libxlsxwriter-dev libshp-dev
      fonts-liberation xvfb xauth)
# The tests read workbooks (unzip) and printed PDFs (pdftotext) back.
pkgs+=(unzip poppler-utils)
# A metafile the graph window writes is rendered by libwmf's reader, one that is not ours.
pkgs+=(libwmf-bin fonts-urw-base35)
# The fuzz targets: clang with its sanitizer and libFuzzer runtimes, llvm-symbolizer for reports.
pkgs+=(clang libclang-rt-dev llvm)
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
