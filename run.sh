#!/usr/bin/env bash
# Installs what is missing, builds, creates an installation when none exists, starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/dependencias.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
raiz="${TALVO_ROOT:-$HOME/.local/share/talvo-plus}"
if [ ! -e "$raiz/dosdevices/c:/Talvo-Plus/ConfBase.ini" ]; then
  build/bin/talvo-instalar
fi
exec build/bin/talvo-plus
