#!/usr/bin/env python3
"""Checks that the units of src/app include one another without a cycle. A unit is a header and
its source (src/app/seasons/SeasonDriver.h and .cpp); an include of "app/folder/Name.h" from
either file is an edge to that unit. CMake already refuses an include that runs to a later
feature folder; this finds the cycles inside one folder as well. Prints each cycle and exits 1
when there is one."""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"app/([^"]+)\.h"', re.MULTILINE)


def include_graph(app):
    edges = collections.defaultdict(set)
    for path in app.rglob("*"):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = path.relative_to(app).with_suffix("").as_posix()
        edges[unit]  # a unit without includes is still a unit
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != unit:
                edges[unit].add(target)
    return edges


def cycles(edges):
    """The strongly connected components of more than one unit (Tarjan's algorithm)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def main(root):
    found = cycles(include_graph(root / "src" / "app"))
    for component in found:
        print("src/app: these units include one another in a cycle: " + ", ".join(component))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)))
