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
# An installation exists once its key file does (the installer writes it last).
if [ ! -e "$raiz/talvo.ini" ]; then
  # Also finishes after an installer that was stopped: it removes what that one left.
  status=0
  build/bin/talvo-instalar || status=$?
  if [ "$status" -eq 1 ]; then
    echo "A instalação em $raiz está incompleta: há arquivos dela, mas falta $raiz/talvo.ini" \
         "(a chave de cifra das senhas). Se esses arquivos vieram de outra instalação, copie o talvo.ini" \
         "dela para $raiz; se não há dados a guardar, apague-os e rode ./run.sh de novo." >&2
    exit 1
  elif [ "$status" -ne 0 ]; then
    exit "$status"
  fi
fi
exec "$programa"
