#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as BUILD_DIR), with the flags given as CMAKE_FLAGS.
# Builds with CMAKE_BUILD_PARALLEL_LEVEL jobs when that is set, else one per processor.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S "$here" -B "$build" ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
