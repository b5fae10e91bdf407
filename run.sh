#!/usr/bin/env bash
# Installs what is missing, builds, creates an installation when none exists, starts the program.
# When the program is already built and no source changed since, it starts at once.
set -euo pipefail
cd "$(dirname "$0")"
programa=build/bin/talvo-plus
atual=0
if [ -x "$programa" ] && [ -f build/build.ninja ]; then
  [ -z "$(find src skins CMakeLists.txt scripts -newer "$programa" -print -quit 2>/dev/null)" ] && atual=1
fi
if [ "$atual" -eq 0 ]; then
  scripts/dependencias.sh
  # The program, its installer, the emulated vendor libraries and the skins; the tests build apart.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_TESTS=OFF -DTALVO_BENCH=OFF >/dev/null
  cmake --build build -j"$(nproc)"
fi
raiz="${TALVO_ROOT:-$HOME/.local/share/talvo-plus}"
if [ ! -e "$raiz/dosdevices/c:/Talvo-Plus/ConfBase.ini" ]; then
  build/bin/talvo-instalar
fi
exec "$programa"
