#!/usr/bin/env bash
# Installs what is missing, builds the tests in a folder of their own and runs every test.
#   ./test.sh           clean build from scratch (what CI runs)
#   ./test.sh --rapido  incremental build in the same folder, for development
# The program's own build folder (build/, used by run.sh) is never touched.
set -euo pipefail
cd "$(dirname "$0")"
pasta=build-testes
rapido=0
for a in "$@"; do
  case "$a" in
    --rapido|-r) rapido=1 ;;
    *) echo "uso: $0 [--rapido]" >&2; exit 2 ;;
  esac
done
scripts/dependencias.sh
[ "$rapido" -eq 1 ] || rm -rf "$pasta"
cmake -S . -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$pasta" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$pasta" --output-on-failure -j"$(nproc)" --timeout 300
