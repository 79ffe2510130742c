#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as BUILD_DIR), with the flags given as CMAKE_FLAGS.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
