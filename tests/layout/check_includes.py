#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the include structure of src/:

- no include cycle, counting a header and its source file as one unit
  (foo.hpp and foo.cpp), so that two units never depend on each other;
- the wings keep to their layers: base includes only base; fields only
  base, fields and the type list (types/registry.hpp); the 1.1 engine
  (table) never includes the 1.0 engine (legacy) nor a type's file, and
  legacy never includes table.

  check_includes.py SRC_DIR
  check_includes.py --self-test   (the checker finds the faults it is for)
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# What each wing may include besides itself.
ALLOWED = {
    "base": set(),
    "fields": {"base", "types/registry.hpp"},
    "table": {"base", "fields"},
    "legacy": {"base", "fields", "types/registry.hpp"},
    "types": {"base", "fields", "legacy"},
}


def unit(path):
    return os.path.splitext(path)[0]


def problems_of(src):
    edges = {}
    problems = []
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".cpp", ".hpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            with open(os.path.join(src, path), encoding="utf-8") as f:
                included = [i for i in INCLUDE.findall(f.read()) if "/" in i]
            wing = path.split("/")[0]
            for inc in included:
                if not os.path.exists(os.path.join(src, inc)):
                    continue  # a public header or one of the system's
                edges.setdefault(unit(path), set()).add(unit(inc))
                other = inc.split("/")[0]
                if other == wing or other in ALLOWED.get(wing, set()) or inc in ALLOWED.get(wing, set()):
                    continue
                problems.append(f"{path} includes {inc}: {wing}/ may not include {other}/")
    # Cycles among units, by depth-first search.
    state = {}
    stack = []

    def visit(u):
        state[u] = 1
        stack.append(u)
        for v in sorted(edges.get(u, ())):
            if v == u:
                continue
            if state.get(v) == 1:
                problems.append("include cycle: " + " -> ".join(stack[stack.index(v):] + [v]))
            elif v not in state:
                visit(v)
        stack.pop()
        state[u] = 2

    for u in sorted(edges):
        if u not in state:
            visit(u)
    return problems


def main(src):
    problems = problems_of(src)
    for p in problems:
        print(p)
    return 1 if problems else 0


def self_test():
    """Small trees with one fault each, and one without any."""
    cases = {
        "sound": ({"base/a.hpp": "", "fields/m.hpp": '#include "base/a.hpp"',
                   "fields/m.cpp": '#include "fields/m.hpp"',
                   "table/t.cpp": '#include "fields/m.hpp"\n#include "veltrac.h"'}, []),
        "cycle through a source file": (
            {"table/d.hpp": '#include "table/t.hpp"', "table/t.hpp": "",
             "table/t.cpp": '#include "table/d.hpp"'}, ["include cycle: "]),
        "1.1 engine includes 1.0": (
            {"legacy/x.hpp": "", "table/j.cpp": '#include "legacy/x.hpp"'},
            ["table/j.cpp includes legacy/x.hpp"]),
        "1.0 engine includes 1.1": (
            {"table/t.hpp": "", "legacy/w.cpp": '#include "table/t.hpp"'},
            ["legacy/w.cpp includes table/t.hpp"]),
        "base includes the model": (
            {"fields/m.hpp": "", "base/b.hpp": '#include "fields/m.hpp"'},
            ["base/b.hpp includes fields/m.hpp"]),
    }
    failed = False
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as src:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text + "\n")
            found = problems_of(src)
        ok = len(found) == len(expected) and all(
            any(p.startswith(e) for p in found) for e in expected)
        if not ok:
            print(f"self-test '{name}': expected {expected}, found {found}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
