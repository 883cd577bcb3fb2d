#!/bin/sh
# Runs the include-graph check on a fixture tree (its own layers.map, and
# its README.md when it has one) and passes when the check ends with the
# expected status and says each expected text, each on a line of its own
# words: run-fixture.sh <status> <fixture folder> <text>...
expected=$1
tree=$2
shift 2
readme=
[ -f "$tree/README.md" ] && readme="--readme $tree/README.md"
out=$(python3 "$(dirname "$0")/include_graph.py" "$tree" "$tree/layers.map" $readme 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne "$expected" ]; then
    echo "run-fixture: the check ended with status $status, expected $expected"
    exit 1
fi
for text in "$@"; do
    if ! printf '%s\n' "$out" | grep -qF -- "$text"; then
        echo "run-fixture: the check did not say: $text"
        exit 1
    fi
done
