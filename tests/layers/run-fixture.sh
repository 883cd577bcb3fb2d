#!/bin/sh
# Runs a layer check on a fixture tree and passes when the check ends with
# the expected status and says each expected text, each on a line of its
# own words:
#   run-fixture.sh <status> <fixture folder> <text>... [-- <check> <argument>...]
# Without a check after "--", the include-graph check runs on the tree with
# its own layers.map (and its README.md when it has one).
expected=$1
tree=$2
shift 2
texts=
count=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    texts="$texts$1
"
    count=$((count + 1))
    shift
done
if [ "$1" = "--" ]; then
    shift
    out=$("$@" 2>&1)
    status=$?
else
    readme=
    [ -f "$tree/README.md" ] && readme="--readme $tree/README.md"
    out=$(python3 "$(dirname "$0")/include_graph.py" "$tree" "$tree/layers.map" $readme 2>&1)
    status=$?
fi
printf '%s\n' "$out"
if [ "$status" -ne "$expected" ]; then
    echo "run-fixture: the check ended with status $status, expected $expected"
    exit 1
fi
printf '%s' "$texts" | while IFS= read -r text; do
    if ! printf '%s\n' "$out" | grep -qF -- "$text"; then
        echo "run-fixture: the check did not say: $text"
        exit 1
    fi
done || exit 1
[ "$count" -gt 0 ] || [ "$expected" -eq 0 ] || { echo "run-fixture: no text to expect"; exit 1; }
