#!/usr/bin/env python3
"""The folders of src/ as layers: which folder includes which, checked against the architecture
notes.

The order of the layers is the folder list of docs/architecture.md ("Folders and layers"),
bottom to top. An include from a folder into one listed above it is an arrow that runs up; the
notes name each one allowed, under "Arrows that run up", as a line "- `from` → `to`: why".

    tools/layers.py           the folder graph: every arrow with its count
    tools/layers.py --check   exit 1 on a folder cycle, on more than three arrows that run up,
                              or on one the notes do not name
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOTES = os.path.join(ROOT, "docs", "architecture.md")
SRC = os.path.join(ROOT, "src")
MAX_UP = 3


def layer_order(notes):
    section = notes.split("## Folders and layers", 1)[1]
    block = section.split("```", 2)[1]
    order = []
    for line in block.splitlines():
        m = re.match(r"src/([a-z/]+?)/\s", line)
        if m:
            order.append(m.group(1))
    return order


def allowed_up(notes):
    if "### Arrows that run up" not in notes:
        return set()
    section = notes.split("### Arrows that run up", 1)[1].split("\n#", 1)[0]
    return set(re.findall(r"^- `([a-z/]+)` → `([a-z/]+)`", section, re.M))


def folder_of(path, order):
    # The deepest listed folder that holds the file.
    best = ""
    for f in order:
        if (path + "/").startswith(f + "/") and len(f) > len(best):
            best = f
    return best or path.split("/")[0]


def arrows(order):
    count = collections.Counter()
    example = {}
    for d, _, files in os.walk(SRC):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(d, name), SRC)
            a = folder_of(rel, order)
            with open(os.path.join(d, name), encoding="utf-8") as f:
                text = f.read()
            for inc in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
                if not os.path.exists(os.path.join(SRC, inc)):
                    continue
                b = folder_of(inc, order)
                if a != b:
                    count[(a, b)] += 1
                    example.setdefault((a, b), f"{rel} includes {inc}")
    return count, example


def cycle(edges):
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    state = {}

    def visit(n, path):
        state[n] = 1
        for m in sorted(graph[n]):
            if state.get(m) == 1:
                return path[path.index(m):] + [m] if m in path else [n, m]
            if m not in state:
                found = visit(m, path + [m])
                if found:
                    return found
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n, [n])
            if found:
                return found
    return None


def main():
    with open(NOTES, encoding="utf-8") as f:
        notes = f.read()
    order = layer_order(notes)
    rank = {f: i for i, f in enumerate(order)}
    count, example = arrows(order)
    problems = []
    unknown = sorted({f for e in count for f in e if f not in rank})
    if unknown:
        problems.append("folders missing from the notes' layer list: " + ", ".join(unknown))
    up = [e for e in count if e[0] in rank and e[1] in rank and rank[e[1]] > rank[e[0]]]
    named = allowed_up(notes)
    if "--check" not in sys.argv:
        for (a, b), n in sorted(count.items(), key=lambda x: (rank.get(x[0][0], 99), rank.get(x[0][1], 99))):
            mark = "  UP" if (a, b) in up else ""
            print(f"{a:18} -> {b:18} {n:4}{mark}")
        return 0
    found = cycle(count)
    if found:
        problems.append("folder cycle: " + " -> ".join(found))
    if len(up) > MAX_UP:
        problems.append(f"{len(up)} arrows run up the layers, at most {MAX_UP} may")
    for e in sorted(up):
        if e not in named:
            problems.append(f"{e[0]} -> {e[1]} runs up and the notes do not name it ({example[e]})")
    for p in problems:
        print(p)
    if not problems:
        print(f"{len(order)} layers, {len(count)} arrows, {len(up)} running up, no cycle")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
