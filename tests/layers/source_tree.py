"""The files of a source tree as the layer checks read it."""

import os


def files(root):
    """Every file under root, as (path relative to root with "/", path),
    in name order; .git and build trees (build/, build-*/, any folder cmake
    configured, which hold generated code, not the program's) aside, and
    the layer checks' own fixture trees, which break the rules on purpose."""
    for folder, subfolders, names in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        subfolders[:] = sorted(
            d for d in subfolders
            if d != ".git"
            and not (rel_folder == "." and d.startswith("build"))
            and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))
            and not (rel_folder.replace(os.sep, "/") == "tests/layers" and d == "fixtures")
        )
        for name in sorted(names):
            path = os.path.join(folder, name)
            yield os.path.relpath(path, root).replace(os.sep, "/"), path
