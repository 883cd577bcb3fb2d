#!/usr/bin/python3
"""SQL stays in the records and the report definitions.

Usage: sql_in_records.py <tree root>

Reads the C++ files of the screen kit, the shell, the window frames and the
window folders (reports/ without its definitions in reports/data/) and
fails, naming file, line and text, where one holds SQL of its own: a string
literal with a statement (SELECT ... FROM, INSERT INTO, UPDATE ... SET,
DELETE FROM, or a literal that begins with one of those words), or a
QSqlQuery in the code. Those folders call record routines and run the
queries report definitions build; comments may speak of SQL.
"""

import os
import re
import sys

# The checks leave nothing behind in the source tree.
sys.dont_write_bytecode = True
import source_tree  # noqa: E402

# The folders above the records that hold no SQL text.
CHECKED = ["screenkit/", "shell/", "frames/", "counter/", "masterdata/", "transactions/", "reports/",
           "messaging/", "app/"]
# Widget-free report definitions: their queries are their business.
EXEMPT = ["reports/data/"]

SOURCE_SUFFIXES = (".cpp", ".h")

STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')
STATEMENTS = [
    re.compile(r"\bSELECT\b.*\bFROM\b"),
    re.compile(r"\bINSERT\s+INTO\b"),
    re.compile(r"\bUPDATE\s+\S+\s+SET\b"),
    re.compile(r"\bDELETE\s+FROM\b"),
    # The first piece of a statement put together from several.
    re.compile(r'^"\s*(?:SELECT|INSERT|UPDATE|DELETE)\s'),
]
QUERY_CLASS = re.compile(r"\bQSqlQuery\b")


def checked(rel):
    return (rel.endswith(SOURCE_SUFFIXES) and any(rel.startswith(f) for f in CHECKED)
            and not any(rel.startswith(f) for f in EXEMPT))


def sources(root):
    for rel, path in source_tree.files(root):
        if checked(rel):
            yield rel, path


def strays_in(line):
    found = []
    strings = STRING.findall(line)
    for literal in strings:
        if any(p.search(literal) for p in STATEMENTS):
            found.append(literal)
    code = STRING.sub('""', line).split("//", 1)[0]
    if QUERY_CLASS.search(code):
        found.append("QSqlQuery")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    if not os.path.isdir(root):
        print(f"no tree at {root}", file=sys.stderr)
        return 2
    strays = []
    scanned = 0
    for rel, path in sources(root):
        scanned += 1
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for text in strays_in(line):
                    strays.append(f"{rel}:{number}: {text}")
    for stray in strays:
        print(f"SQL outside the records: {stray}")
    if scanned == 0:
        print(f"no source file of the checked folders under {root}")
        return 1
    if strays:
        print(f"{len(strays)} SQL text(s) outside the records and the report definitions")
        return 1
    print(f"{scanned} files read: no SQL text above the records")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
