#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorlin. The program keeps the
# teacher's files in its per-user folder (or $QUORLIN_HOME), never in the
# build's output folder, which every build may write again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUORLIN_BUILD_DIR:-build}

# Earlier versions ran with build/bin as the program folder: before the build
# can rewrite those files, the first run of this version carries them over.
if [[ -z "${QUORLIN_HOME:-}" ]]; then
  home="${XDG_DATA_HOME:-$HOME/.local/share}/quorlin"
  if [[ ! -e "$home" && -f "$build/bin/配置文件.ini" ]]; then
    mkdir -p "$home"
    for f in 配置文件.ini user.edb temp.edb opendoc.dot help.doc; do
      if [[ -f "$build/bin/$f" ]]; then cp -p "$build/bin/$f" "$home/$f"; fi
    done
  fi
fi

./scripts/install-deps.sh
./scripts/build.sh
exec "$build/bin/quorlin" "$@"
