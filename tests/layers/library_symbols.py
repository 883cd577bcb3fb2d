#!/usr/bin/python3
"""The built libraries call only into themselves and the layers below them.

    library_symbols.py <layer map> <library>=<archive>...

Reads the symbols of each static library (nm) and fails, naming the library,
the object that uses it, the symbol and the library that defines it, where
a library uses a symbol that it does not define itself and that no library
of a layer below it defines, but a library of its own layer or of one above
does. The include rules cannot see such a call (a routine declared by hand
instead of through its header), and static libraries would let the final
link resolve it. A symbol that no library of the program defines (Qt, the
C++ library, the system) is no concern of the layers.

The layer map is the one the include-graph check reads
(tests/layers/include_graph.py): its "level" and "kit" lines give the order.

Exit status: 0 when every library keeps the rule, 1 when one breaks it, 2
when the map, the arguments or an archive are wrong.
"""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The checks leave nothing behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from include_graph import fail_usage, read_map  # noqa: E402

# nm's kinds of a global definition (lower case ones are local to their
# object, except u, a unique global).
DEFINED = set("ABCDGIRSTVWu")
UNDEFINED = set("Uvw")


def symbols(archive):
    """(defined, used): the global symbols the archive defines, and those its
    objects use without defining, each with the first object using it."""
    try:
        out = subprocess.run(["nm", "-P", "-A", archive], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        fail_usage(f"cannot read the symbols of {archive}: {error}")
    defined, used = set(), {}
    for line in out.splitlines():
        where, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind in UNDEFINED and len(fields) == 2:
            member = where[where.find("[") + 1:-1] if where.endswith("]") else os.path.basename(where)
            used.setdefault(name, member)
        elif kind in DEFINED:
            defined.add(name)
    return defined, {name: member for name, member in used.items() if name not in defined}


def demangled(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                             text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return dict(zip(names, names))
    return dict(zip(names, out)) if len(out) == len(names) else dict(zip(names, names))


def main(arguments):
    if len(arguments) < 2:
        fail_usage("usage: library_symbols.py <layer map> <library>=<archive>...")
    levels, _, rank, *_ = read_map(arguments[0])
    archives = {}
    for argument in arguments[1:]:
        library, _, archive = argument.partition("=")
        if not archive or library not in rank:
            fail_usage(f"{argument}: not <library>=<archive> of a library in the layer order")
        archives[library] = archive
    with ThreadPoolExecutor(max_workers=8) as pool:
        read = dict(zip(archives, pool.map(symbols, archives.values())))
    definers = {}
    for library, (defined, _) in read.items():
        for name in defined:
            definers.setdefault(name, []).append(library)

    faults = []
    checked = 0
    for library in sorted(read, key=lambda name: (rank[name], name)):
        for name, member in sorted(read[library][1].items()):
            checked += 1
            by = definers.get(name)
            if not by or any(rank[other] < rank[library] for other in by):
                continue
            other = min(by, key=lambda name: (rank[name], name))
            relation = "a layer above it" if rank[other] > rank[library] else "a peer"
            faults.append((library, member, name, other, relation))
    names = demangled([fault[2] for fault in faults])
    for library, member, name, other, relation in faults:
        print(f"{library} ({member}) uses {names[name]}, which only {other} defines, {relation}: "
              "a library calls only into itself and the layers below it")
    if faults:
        print(f"{len(faults)} call(s) out of the layer order in the symbols of {len(read)} libraries")
        return 1
    print(f"{len(read)} libraries, {checked} symbols they use from elsewhere: "
          "each defined in a layer below its user or outside the program")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
