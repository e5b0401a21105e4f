#!/usr/bin/env bash
# Installs every Debian package Quorlin needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-multimedia-dev libqt6svg6
  qt6-l10n-tools qt6-translations-l10n
  libreoffice-writer libreoffice-math libreoffice-dev libreoffice-l10n-zh-cn
  # Teachers' visible Writer runs on the X11 plugin of libreoffice-core;
  # Liberation fonts keep the line breaks of Word documents (Times New
  # Roman, Arial).
  libreoffice-core fonts-liberation2
  libsqlite3-dev sqlite3 libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth
  # A file system with whole-second times for the table tests (run as root).
  e2fsprogs mount
  # A window manager for the tests that place windows on a framed desktop.
  openbox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
