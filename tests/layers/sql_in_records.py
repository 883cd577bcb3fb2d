#!/usr/bin/python3
"""SQL stays in the records and the report definitions.

Usage: sql_in_records.py <tree root>

Reads the C++ files of the screen kit, the shell, the window frames and the
window folders and fails, naming file, line, the form found and its text,
where one holds SQL of its own:

  - a statement in its string literals, in any case and in any form of
    literal (prefixed, raw over several lines), also when it is split over
    the literals that follow one another (u"SELECT "_s + columns +
    u" FROM 고객"_s): SELECT ... FROM, INSERT ... INTO, UPDATE ... SET,
    DELETE ... FROM, REPLACE INTO, a definition (CREATE, DROP or ALTER of a
    table, index, view or trigger), or a literal that begins with a verb of
    a statement written as one (upper case, or a column list after it: the
    first piece of one put together from several);
  - a class of Qt SQL that runs statements or holds their rows (QSqlQuery,
    QSqlQueryModel, QSqlTableModel, QSqlRelationalTableModel, QSqlResult) in
    the code.

Those folders call record routines and run the queries report definitions
build; comments may speak of SQL.
"""

import os
import re
import sys

# The checks leave nothing behind in the source tree.
sys.dont_write_bytecode = True
import cxx_text  # noqa: E402
import source_tree  # noqa: E402

# The folders above the records that hold no SQL text.
CHECKED = ["screenkit/", "shell/", "frames/", "counter/", "masterdata/", "transactions/", "reports/",
           "messaging/", "app/"]

SOURCE_SUFFIXES = (".cpp", ".h")

# How many literals after the one a statement begins in may hold its rest.
FOLLOWING = 2
FLAGS = re.IGNORECASE
STATEMENTS = [
    ("a SELECT statement", re.compile(r"\bSELECT\b[\s\S]*?\bFROM\b", FLAGS)),
    ("an INSERT statement", re.compile(r"\bINSERT\b[\s\S]{0,40}?\bINTO\b", FLAGS)),
    ("a REPLACE statement", re.compile(r"\bREPLACE\s+INTO\b", FLAGS)),
    ("an UPDATE statement", re.compile(r"\bUPDATE\b[\s\S]{0,80}?\bSET\b", FLAGS)),
    ("a DELETE statement", re.compile(r"\bDELETE\b[\s\S]{0,20}?\bFROM\b", FLAGS)),
    ("a definition of the schema", re.compile(
        r"\b(?:CREATE|DROP|ALTER)\s+(?:TEMP(?:ORARY)?\s+|UNIQUE\s+|VIRTUAL\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\b",
        FLAGS)),
    ("the first piece of a statement", re.compile(r"^\s*(?:SELECT|INSERT|UPDATE|DELETE)\s")),
]
# The first piece in lower case: a verb with what only a statement puts after
# it (a column list, a star), not a caption that begins with the same word.
FIRST_PIECE = ("the first piece of a statement",
               re.compile(r"^\s*SELECT\s+(?:DISTINCT\b|\*|[\w.]+\s*(?:,|\())", FLAGS))
QUERY_CLASS = re.compile(r"\bQSql(?:Query|QueryModel|TableModel|RelationalTableModel|Result)\b")


def checked(rel):
    return rel.endswith(SOURCE_SUFFIXES) and any(rel.startswith(f) for f in CHECKED)


def sources(root):
    for rel, path in source_tree.files(root):
        if checked(rel):
            yield rel, path


def shown(text):
    text = " ".join(text.split())
    return text if len(text) <= 80 else text[:77] + "..."


def strays_in(text):
    """(line, form, text) of each SQL form in a C++ source."""
    literals, code = cxx_text.read(text)
    found = []
    for index, literal in enumerate(literals):
        window = literal.text
        for following in literals[index + 1:index + 1 + FOLLOWING]:
            window += " " + following.text
        for form, pattern in STATEMENTS + [FIRST_PIECE]:
            match = pattern.search(literal.text if pattern.pattern.startswith("^") else window)
            if match and match.start() < len(literal.text):
                found.append((literal.line, form, f'"{shown(window[match.start():])}"'))
                break
    for number, line in enumerate(code.split("\n"), 1):
        for match in QUERY_CLASS.finditer(line):
            found.append((number, f"the Qt SQL class {match.group(0)}", shown(line)))
    return sorted(found)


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
            for number, form, text in strays_in(f.read()):
                strays.append(f"{rel}:{number}: {form}: {text}")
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
