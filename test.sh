#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps --server-tests
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Files are picked up by folder; make moc look at the headers again so that a
# class added since the last build gets its meta-object.
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs" "$@"
