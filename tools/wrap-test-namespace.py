#!/usr/bin/env python3
"""Puts each test source's own code in a namespace named after its file, so the sources of a test
program can be compiled together in batches (a unity build) without their helpers' names meeting.

    tools/wrap-test-namespace.py FILE...      wraps the files that are not wrapped yet
    tools/wrap-test-namespace.py --check FILE...   lists the files that are not wrapped (exit 1)
    tools/wrap-test-namespace.py --check --root DIR  the same for every tests/*_test.cpp under DIR
"""
import os
import pathlib
import re
import sys


def namespace_of(path):
    return re.sub(r"[^A-Za-z0-9_]", "_", pathlib.Path(path).stem)


def wrapped(text, ns):
    return re.search(r"^namespace %s \{" % re.escape(ns), text, re.M) is not None


def wrap(text, ns):
    lines = text.split("\n")
    # After the opening block of includes (and the preprocessor lines around them).
    last = -1
    depth = 0
    in_comment = False
    for i, line in enumerate(lines):
        s = line.strip()
        if in_comment:
            in_comment = "*/" not in s
            continue
        if s.startswith("/*"):
            in_comment = "*/" not in s
            continue
        if s and not s.startswith(("#", "//")):
            break  # the first line of code ends the opening block
        if s.startswith("#include"):
            last = i
        elif s.startswith("#if"):
            depth += 1
        elif s.startswith("#endif"):
            depth -= 1
            if depth == 0 and last >= 0:
                last = i
    if last < 0:
        raise ValueError("no include")
    body_end = len(lines)
    while body_end > 0 and lines[body_end - 1].strip() == "":
        body_end -= 1
    out = lines[: last + 1] + ["", "namespace %s {" % ns] + lines[last + 1 : body_end]
    out += ["", "} // namespace %s" % ns, ""]
    return "\n".join(out)


def test_sources(root):
    """Every tests/**/*_test.cpp under root, build folders and hidden folders left out unread: the
    tests running beside this check make and remove folders in the build tree as it walks."""
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(("build", ".")))
        rel = pathlib.Path(folder).relative_to(root).parts
        if "tests" not in rel:
            continue
        for name in names:
            if name.endswith("_test.cpp"):
                yield os.path.join(folder, name)


def main(argv):
    check = argv[:1] == ["--check"]
    files = argv[1:] if check else argv
    if files[:1] == ["--root"] and len(files) == 2:
        files = sorted(test_sources(files[1]))
    missing = []
    for f in files:
        text = pathlib.Path(f).read_text(encoding="utf-8")
        ns = namespace_of(f)
        if wrapped(text, ns):
            continue
        if check:
            missing.append(f)
            continue
        pathlib.Path(f).write_text(wrap(text, ns), encoding="utf-8")
    for f in missing:
        print(f"{f}: its code is not inside 'namespace {namespace_of(f)} {{' (tools/wrap-test-namespace.py wraps it)")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
