#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder when there is
# none, and starts 누리빗.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target nuribit nuribit-setup

folder="${NURIBIT_HOME:-$HOME/.local/share/nuribit}"
if [ ! -f "$folder/DBS/dbMain.db" ]; then
    build/nuribit-setup "$folder"
fi
exec build/nuribit "$@"
