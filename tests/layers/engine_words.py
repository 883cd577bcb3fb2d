#!/usr/bin/python3
"""Engine words stay in the engine library.

Usage: engine_words.py <tree root> <allow-list>

Reads every C++ and CMake file under the root (build folders and .git
aside) and fails, naming file, line and word, when a word that only one
engine understands (its pragmas, its C interface, its catalogue) appears,
in any case, or when the string literals of a C++ file hold SQL that only
one engine runs (IFNULL(, INSERT OR IGNORE, strftime(, group_concat(, a
::type cast, ...; also split over the literals that follow one another),
outside engine/ and outside the places the allow-list names.
An allow-list line is "<path or folder/> <reason>"; a line without a
reason, or one whose place no longer holds an engine word, fails too, so
that the list stays the list of places that really speak one engine.
"""

import os
import re
import sys

# The checks leave nothing behind in the source tree.
sys.dont_write_bytecode = True
import cxx_text  # noqa: E402
import source_tree  # noqa: E402

# The engine's own folder: the one place where every engine word belongs.
ENGINE = "engine/"

# PostgreSQL's client programs and configuration files: names of tools, not
# words of its SQL or catalogue.
SERVER_PROGRAMS = {
    "pg_dump", "pg_dumpall", "pg_restore", "pg_ctl", "pg_ctlcluster", "pg_lsclusters",
    "pg_createcluster", "pg_dropcluster", "pg_upgradecluster", "pg_config", "pg_isready",
    "pg_basebackup", "pg_hba", "pg_ident",
}

WORDS = [
    # SQLite's pragmas, as statements and as table-valued functions ("#pragma"
    # of the compiler aside).
    re.compile(r"(?<![#\w])PRAGMA\b", re.IGNORECASE),
    re.compile(r"\bpragma_\w+", re.IGNORECASE),
    # SQLite's C interface and its header, and the link to its library.
    re.compile(r"\bsqlite3_\w*", re.IGNORECASE),
    re.compile(r"\bsqlite3\.h\b", re.IGNORECASE),
    re.compile(r"\bSQLite::SQLite3\b", re.IGNORECASE),
    # SQLite's catalogue tables.
    re.compile(r"\bsqlite_(?:master|schema|sequence|temp_master|stat\d)\b", re.IGNORECASE),
    # PostgreSQL's catalogue and functions (pg_catalog, pg_class,
    # pg_backend_pid(), ...), its key of an inserted row and its
    # case-blind LIKE.
    re.compile(r"\bpg_\w+", re.IGNORECASE),
    # PostgreSQL's client library (libpq): its calls, types and header, and
    # the link to it.
    re.compile(r"\bPQ[a-z]\w*"),
    re.compile(r"\bPG(?:conn|result)\b"),
    re.compile(r"\blibpq-fe\.h\b"),
    re.compile(r"\bPostgreSQL::PostgreSQL\b"),
    re.compile(r"\blastval\b", re.IGNORECASE),
    re.compile(r"\bilike\b", re.IGNORECASE),
]

# SQL that one engine runs and the other refuses or reads otherwise: the
# program writes COALESCE, CASE, CAST(... AS ...) and standard forms.
SQL_FORMS = [re.compile(pattern, re.IGNORECASE) for pattern in (
    r"\bIFNULL\s*\(",
    r"\bINSERT\s+OR\s+(?:IGNORE|REPLACE|ABORT|FAIL|ROLLBACK)\b",
    r"\bstrftime\s*\(",
    r"\bjulianday\s*\(",
    r"\bgroup_concat\s*\(",
    r"\bstring_agg\s*\(",
    r"::\s*[a-z_]\w*",
)]
# How many literals after the one a form begins in may hold its rest.
FOLLOWING = 2

SOURCE_SUFFIXES = (".cpp", ".h", ".cmake")
CXX_SUFFIXES = (".cpp", ".h")


def is_source(name):
    return name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt"


def sources(root):
    for rel, path in source_tree.files(root):
        if is_source(os.path.basename(rel)):
            yield rel, path


def engine_words(line):
    found = []
    for pattern in WORDS:
        for match in pattern.finditer(line):
            word = match.group(0)
            if word.lower() in SERVER_PROGRAMS:
                continue
            found.append(word)
    return found


def sql_forms(text):
    """(line, form) of each engine-only SQL form in the string literals of a
    C++ source."""
    literals, _ = cxx_text.read(text)
    found = []
    for index, literal in enumerate(literals):
        window = " ".join(item.text for item in literals[index:index + 1 + FOLLOWING])
        for pattern in SQL_FORMS:
            for match in pattern.finditer(window):
                if match.start() < len(literal.text):
                    found.append((literal.line, " ".join(match.group(0).split())))
    return found


def read_allow_list(path):
    places = {}
    problems = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            place, _, reason = line.partition(" ")
            if not reason.strip():
                problems.append(f"{path}:{number}: {place} gives no reason")
            places[place] = reason.strip()
    return places, problems


def allowed_place(rel, places):
    for place in places:
        if rel == place or (place.endswith("/") and rel.startswith(place)):
            return place
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, allow_path = argv[1], argv[2]
    if not os.path.isdir(root):
        print(f"no tree at {root}", file=sys.stderr)
        return 2
    places, problems = read_allow_list(allow_path)
    used = set()
    strays = []
    scanned = 0
    for rel, path in sources(root):
        scanned += 1
        if rel.startswith(ENGINE):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = text.split("\n")
        found = {}
        for number, line in enumerate(lines, 1):
            words = engine_words(line)
            if words:
                found.setdefault(number, []).extend(words)
        if rel.endswith(CXX_SUFFIXES):
            for number, form in sql_forms(text):
                if form not in found.get(number, []):
                    found.setdefault(number, []).append(form)
        if not found:
            continue
        place = allowed_place(rel, places)
        if place:
            used.add(place)
            continue
        for number, words in sorted(found.items()):
            strays.append(f"{rel}:{number}: {', '.join(words)}: {lines[number - 1].strip()}")
    for place in sorted(set(places) - used):
        problems.append(f"{allow_path}: {place} holds no engine word any more: take it off the list")
    if scanned == 0:
        problems.append(f"no source file under {root}")
    for stray in strays:
        print(f"engine word outside the engine library: {stray}")
    for problem in problems:
        print(problem)
    if strays or problems:
        print(f"{len(strays)} engine word(s) outside the engine library, {len(problems)} allow-list problem(s)")
        return 1
    print(f"{scanned} files read: engine words only in {ENGINE} and the {len(places)} places allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
