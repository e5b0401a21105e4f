#!/usr/bin/env bash
# Configures and builds Quorlin into build/ (or $QUORLIN_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUORLIN_BUILD_DIR:-build}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
