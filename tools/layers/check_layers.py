#!/usr/bin/env python3
"""Holds the layering of src/: each top folder is a layer and may include only its own layer and
the layers below it; no two folders (a layer or a folder inside one) include each other, directly
or through others. Prints every offending include and exits 1; prints a summary and exits 0 when
the tree keeps to its layers. A folder built apart from its layer (the radio and sensors modules) is part of
the layer for the rules above, and no file outside it includes it: the layer's library lacks it.
usage: check_layers.py SRC_DIR"""
import os
import re
import sys

# Bottom first. A layer may include any layer to its left.
LAYERS = ['base', 'text', 'program', 'protocol', 'interpreter', 'link', 'display', 'screens', 'app']
RANK = {name: i for i, name in enumerate(LAYERS)}
# Built apart from their layer's library and loaded at run time.
APART = ['link/radio', 'display/sensors']
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(src):
    for root, _, names in os.walk(src):
        for n in sorted(names):
            if n.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(root, n), src)


def folder(rel):
    """The folder a file belongs to for the cycle check: its layer and, when the file sits deeper,
    the first folder inside the layer."""
    parts = rel.split('/')
    return '/'.join(parts[:2]) if len(parts) > 2 else parts[0]


def cycles(edges):
    """Strongly connected sets of more than one folder (Tarjan, iterative)."""
    index, low, on, stack, found, counter = {}, {}, set(), [], [], 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter; counter += 1
        stack.append(start); on.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter; counter += 1
                    stack.append(w); on.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop(); on.discard(w); comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    found.append(sorted(comp))
    return found


def main(src):
    files = set(sources(src))
    problems, edges, example = [], {}, {}
    for rel in sorted(files):
        layer = rel.split('/')[0]
        if layer not in RANK:
            problems.append(f'{rel}: sits outside every layer ({", ".join(LAYERS)})')
            continue
        with open(os.path.join(src, rel), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in files:
                    continue
                other = target.split('/')[0]
                if RANK.get(other, -1) > RANK[layer]:
                    problems.append(f'{rel}:{number}: includes {target}, of the higher layer {other}')
                for apart in APART:
                    if target.startswith(apart + '/') and not rel.startswith(apart + '/'):
                        problems.append(f'{rel}:{number}: includes {target}, of {apart}, which is built apart')
                a, b = folder(rel), folder(target)
                if a != b:
                    edges.setdefault(a, set()).add(b)
                    example.setdefault((a, b), f'{rel} -> {target}')
    for comp in cycles(edges):
        pairs = [f'{example[(a, b)]}' for a in comp for b in comp if (a, b) in example]
        problems.append(f'folders that include each other: {" ".join(comp)} ({"; ".join(pairs)})')
    for p in problems:
        print(p)
    arrows = sum(len(v) for v in edges.values())
    print(f'{len(files)} files, {len(edges)} folders with includes, {arrows} folder arrows, '
          f'{len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else 'src'))
