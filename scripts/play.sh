#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game (see `mergedrop --help`).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
exec "${BUILD_DIR:-$here/build}/mergedrop" "$@"
