#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorlin.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
build=${QUORLIN_BUILD_DIR:-build}
exec "$build/bin/quorlin" "$@"
