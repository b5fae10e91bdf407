#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
pacotes=(build-essential cmake ninja-build pkg-config
         qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev libgl-dev
         libzip-dev libsqlite3-dev zip unzip
         qt6-translations-l10n xvfb
         libglib2.0-bin sqlite3
         googletest libgtest-dev libbenchmark-dev)
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "Instalando: ${faltam[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${faltam[@]}"
fi
