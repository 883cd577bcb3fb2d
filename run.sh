#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder when there is
# none, and starts 누리빗.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Files are picked up by folder; make moc look at the headers again so that a
# class added since the last build gets its meta-object.
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build --target nuribit nuribit-setup nuribit-backup

# Lays out the program folder when there is none; on an existing one it only
# adds what is missing and installs the current backup program (the main
# database is never overwritten).
folder="${NURIBIT_HOME:-$HOME/.local/share/nuribit}"
build/nuribit-setup "$folder"
exec build/nuribit "$@"
