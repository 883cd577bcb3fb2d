#!/usr/bin/env python3
"""The include graph of the source tree against the layer order.

    include_graph.py <tree root> <layer map> [--readme <README.md>]

The layer map (made by cmake/Layers.cmake from the layer order and the
libraries' sources; a fixture tree brings one of its own) has lines of
these kinds:

    level <library> [<peer library>...]   one layer, lowest first; libraries
                                          of one line are peers
    kit <library> [<peer library>...]     a layer built only with the tests
                                          or the benchmarks, above the
                                          program's (after every level line)
    file <path> <library>                 a file of a library
    cycle <component> <component>...      an include cycle let pass for now:
                                          exactly these components (a file's
                                          path without .h or .cpp)
    skip <folder>/                        files not read at all
    nowidgets <library>                   a library that links Qt Core and
                                          Qt Sql only
    qtheaders <module> <folder>           where the headers of a Qt module
                                          such a library keeps away from lie
                                          (relative to the map's folder when
                                          not absolute)

A file that no library holds belongs to a program (a main, a test or a
benchmark): above every library, and free to include any of them.

Every include of a file of the tree is taken where the compiler finds it:
"#include "..."" beside the including file first, then from the tree root
(what every library's include root holds); "#include <...>" from the tree
root only. Includes of files outside the tree (Qt, generated files) are not
part of the graph. Reported, each in plain words:

  - an include of a file of a library higher in the order;
  - an include of a file of a peer library (window folders meet only
    through the window contracts below them);
  - in a library that links Qt Core and Qt Sql only, an "#include <...>" of
    a header of a Qt module it keeps away from (Gui, Widgets, PrintSupport),
    by module path or found in that module's folder;
  - every include cycle other than those the map lets pass, said as the
    chain of includes that closes it; a cycle between files of different
    libraries says so. The cycles are those between components: a header
    and the source of the same name beside it are one component, so a
    header whose source includes a header that includes it back closes a
    cycle as well.

With --readme, the libraries named in the second column of the README's
layer table must be the program's layers of the map (its "level" lines), in
the same order, with peers in one row (in any order); the README must name
every library of the map; and its table of where a behaviour lives (a table
whose first column is "looking for") must name files of the tree, each name
of a routine written after a file (`file`, `Routine`) standing in that
file.

Exit status: 0 when the graph keeps the rules, 1 when it breaks one, 2 when
the map or the arguments are wrong.
"""

import os
import re
import sys

PROGRAMS = "the programs"
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
SOURCE_SUFFIXES = (".h", ".cpp")


def fail_usage(message):
    print(f"include_graph: {message}", file=sys.stderr)
    sys.exit(2)


def read_map(path):
    levels = []  # one list of libraries per layer
    program_levels = 0  # how many of them are the program's
    files = {}
    known_cycles = set()
    skipped = []
    no_widgets = set()
    qt_headers = {}  # module -> folder
    try:
        with open(path, encoding="utf-8") as stream:
            lines = stream.read().splitlines()
    except OSError as error:
        fail_usage(f"cannot read the layer map {path}: {error.strerror}")
    for number, line in enumerate(lines, 1):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        kind, rest = words[0], words[1:]
        if kind == "level" and rest:
            if program_levels != len(levels):
                fail_usage(f"{path}:{number}: a program's layer above a kit's: {line}")
            levels.append(rest)
            program_levels += 1
        elif kind == "kit" and rest:
            levels.append(rest)
        elif kind == "file" and len(rest) == 2:
            files[rest[0]] = rest[1]
        elif kind == "cycle" and len(rest) > 1:
            known_cycles.add(frozenset(rest))
        elif kind == "skip" and len(rest) == 1:
            skipped.append(rest[0].rstrip("/") + "/")
        elif kind == "nowidgets" and len(rest) == 1:
            no_widgets.add(rest[0])
        elif kind == "qtheaders" and len(rest) == 2:
            qt_headers[rest[0]] = os.path.join(os.path.dirname(os.path.abspath(path)), rest[1])
        else:
            fail_usage(f"{path}:{number}: not a line of a layer map: {line}")
    rank = {}
    for index, level in enumerate(levels):
        for library in level:
            if library in rank:
                fail_usage(f"{path}: {library} is in the layer order twice")
            rank[library] = index
    for file, library in sorted(files.items()):
        if library not in rank:
            fail_usage(f"{path}: {file} belongs to {library}, which is not in the layer order")
    for library in sorted(no_widgets):
        if library not in rank:
            fail_usage(f"{path}: {library} links no widgets, but it is not in the layer order")
    return levels, program_levels, rank, files, known_cycles, skipped, no_widgets, qt_headers


def tree_files(root, skipped):
    """Every source and header below root, as paths relative to it. Build
    folders (a CMakeCache.txt in them) and hidden folders are left out."""
    found = []
    for folder, subfolders, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative.replace(os.sep, "/") + "/"
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith(".")
            and not os.path.exists(os.path.join(folder, name, "CMakeCache.txt"))
            and not any((relative + name + "/").startswith(skip) for skip in skipped))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(relative + name)
    return found


def read_includes(root, path, pattern=INCLUDE):
    """(line, name, quoted) of each include of the file; quoted tells
    "..." from <...>."""
    includes = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
        for number, line in enumerate(stream, 1):
            match = pattern.match(line)
            if match:
                quoted = match.lastindex == 1 and pattern is INCLUDE
                includes.append((number, match.group(match.lastindex), quoted))
    return includes


def qt_module_of(name, qt_headers):
    """The Qt module among qt_headers whose header <name> is, or None."""
    for module, folder in sorted(qt_headers.items()):
        if name.startswith(module + "/") or os.path.isfile(os.path.join(folder, name)):
            return module
    return None


def component(path):
    return os.path.splitext(path)[0]


def resolve(known, includer, name, quoted=True):
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), name)).replace(os.sep, "/")
    if quoted and beside in known:
        return beside
    from_root = os.path.normpath(name).replace(os.sep, "/")
    if from_root in known:
        return from_root
    return None


def cycles(graph):
    """The strongly connected parts of the graph with more than one file or a
    file including itself (Tarjan's method, without recursion)."""
    index_of, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index_of:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index_of[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index_of:
                    index_of[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index_of[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index_of[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1 or node in graph[node]:
                    parts.append(sorted(part))
    return parts


def one_cycle(graph, part):
    """A shortest chain of includes inside part from its first file back to it."""
    members = set(part)
    start = part[0]
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for successor in sorted(graph[node]):
            if successor == start:
                chain = [node]
                while came_from[chain[-1]] is not None:
                    chain.append(came_from[chain[-1]])
                chain.reverse()
                return chain + [start]
            if successor in members and successor not in came_from:
                came_from[successor] = node
                queue.append(successor)
    return [start, start]


def readme_rows(path):
    """The libraries (nb_...) named in the second column of each row of the
    README's layer table, row by row."""
    try:
        with open(path, encoding="utf-8") as stream:
            lines = stream.read().splitlines()
    except OSError as error:
        fail_usage(f"cannot read {path}: {error.strerror}")
    rows, inside = [], False
    for line in lines:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not inside:
            inside = line.startswith("|") and len(cells) > 1 and cells[1] == "library"
            continue
        if not line.startswith("|"):
            break
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(re.findall(r"`(nb_\w+)`", cells[1]))
    if not rows:
        fail_usage(f"{path} has no layer table (a table whose second column is \"library\")")
    return rows


def behaviour_rows(path):
    """(file, [names]) of each file the README's table of where a behaviour
    lives names in its second column, with the routines named after it."""
    with open(path, encoding="utf-8") as stream:
        lines = stream.read().splitlines()
    found, inside = [], False
    for line in lines:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not inside:
            inside = line.startswith("|") and len(cells) > 1 and cells[0] == "looking for"
            continue
        if not line.startswith("|"):
            break
        if set(cells[0]) <= set("-: ") or len(cells) < 2:
            continue
        for token in re.findall(r"`([^`]+)`", cells[1]):
            if "/" in token:
                found.append((token, []))
            elif found:
                found[-1][1].append(token.split("::")[-1])
    return found


def main(arguments):
    readme = None
    if len(arguments) == 4 and arguments[2] == "--readme":
        readme = arguments[3]
        arguments = arguments[:2]
    if len(arguments) != 2:
        fail_usage("usage: include_graph.py <tree root> <layer map> [--readme <README.md>]")
    root, map_path = arguments
    levels, program_levels, rank, owner, known_cycles, skipped, no_widgets, qt_headers = read_map(map_path)
    top = len(levels)

    def library_of(path):
        return owner.get(path, PROGRAMS)

    def rank_of(library):
        return rank.get(library, top)

    files = tree_files(root, skipped)
    known = set(files)
    faults = []
    for path in sorted(owner):
        if path not in known:
            faults.append(f"{path} belongs to {owner[path]} in the layer map but is not in the tree")

    # The graph's nodes are components: a header and the source of the same
    # name beside it are one (what one needs of the other, it needs of both).
    # Each edge keeps the first include that makes it, to tell it by.
    graph = {component(path): {} for path in files}
    for path in files:
        library = library_of(path)
        for line, name, quoted in read_includes(root, path):
            target = resolve(known, path, name, quoted)
            if target is None:
                continue
            if component(target) != component(path):
                graph[component(path)].setdefault(component(target), f"{path}:{line} includes {target}")
            target_library = library_of(target)
            if target_library == library:
                continue
            where = f"{path}:{line} ({library}) includes {target} ({target_library})"
            if rank_of(target_library) > rank_of(library):
                faults.append(f"{where}, a layer above it")
            elif rank_of(target_library) == rank_of(library) and library != PROGRAMS:
                faults.append(f"{where}, a peer: peers meet only through the layers below them")

    for path in files:
        library = library_of(path)
        if library not in no_widgets:
            continue
        for line, name, _ in read_includes(root, path, SYSTEM_INCLUDE):
            module = qt_module_of(name, qt_headers)
            if module:
                faults.append(f"{path}:{line} ({library}) includes <{name}> of {module}, in a library that "
                              "links Qt Core and Qt Sql only")

    libraries_of = {}
    for path in files:
        libraries_of.setdefault(component(path), set()).add(library_of(path))
    let_pass = 0
    for part in cycles(graph):
        if frozenset(part) in known_cycles:
            known_cycles.discard(frozenset(part))
            let_pass += 1
            continue
        chain = one_cycle(graph, part)
        said = ", then ".join(graph[a][b] for a, b in zip(chain, chain[1:]))
        libraries = sorted(set().union(*(libraries_of[member] for member in part)))
        if len(libraries) > 1:
            faults.append(f"include cycle between the libraries {', '.join(libraries)}: {said}")
        else:
            faults.append(f"include cycle in {libraries[0]}: {said}")
        if len(part) > len(chain) - 1:
            faults.append(f"  (the cycle runs through {len(part)} components: {', '.join(part)})")

    for gone in sorted(sorted(cycle) for cycle in known_cycles):
        faults.append(f"the include cycle through {', '.join(gone)} that the layer map lets pass is "
                      "no longer there as listed: take it out of the list, or list the cycle as it is now")

    if readme is not None:
        rows = readme_rows(readme)
        table = levels[:program_levels]
        # Peers in any order within their row.
        if [sorted(row) for row in rows] != [sorted(level) for level in table]:
            said_rows = ", then ".join(" ".join(row) or "(none)" for row in rows)
            said_levels = ", then ".join(" ".join(level) for level in table)
            faults.append(f"the layer table of {readme} names the libraries row by row as {said_rows}, "
                          f"but the layer order is {said_levels}")
        with open(readme, encoding="utf-8") as stream:
            named = set(re.findall(r"`(nb_\w+)`", stream.read()))
        for library in sorted(set(rank) - named):
            faults.append(f"{readme} does not name the library {library}")
        for file, names in behaviour_rows(readme):
            if not os.path.isfile(os.path.join(root, file)):
                faults.append(f"the table of where a behaviour lives in {readme} names {file}, which is not in the tree")
                continue
            with open(os.path.join(root, file), encoding="utf-8", errors="replace") as stream:
                text = stream.read()
            for name in names:
                if not re.search(r"\b" + re.escape(name) + r"\b", text):
                    faults.append(f"the table of where a behaviour lives in {readme} finds {name} in {file}, "
                                  "which does not hold it")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the include graph of {root}")
        return 1
    edges = sum(len(targets) for targets in graph.values())
    print(f"{len(files)} files in {len(graph)} components, {edges} dependencies between them: "
          "no include upwards or between peers, no include cycle"
          + (f" but the {let_pass} the layer map lets pass" if let_pass else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
