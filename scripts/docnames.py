#!/usr/bin/env python3
"""Checks that the documents name only what exists.

Reads README.md, docs/*.md and every README.md below the root, takes each
back-quoted name, and reports:
  - a path into the tree (first part a top-level folder of the tree, or a
    file beside the README) that does not exist;
  - a class name (CName, or CName::Member) that no source file declares or uses.
Names of build output, of files the programs write and of platform classes
that only stand in texts are not paths into the tree, so they are not asked
about. Exit status 1 and one line per name when something is missing.

Usage: docnames.py ROOT
"""
import os
import re
import subprocess
import sys

SOURCE_EXTENSIONS = (".cpp", ".h", ".hpp", ".c", ".cc", ".rc", ".cmake", ".txt", ".py")
TICKED = re.compile(r"`([^`\n]+)`")
CLASS = re.compile(r"^(C[A-Z][A-Za-z0-9_]*)(?:::(~?[A-Za-z_][A-Za-z0-9_]*))?(?:\(\))?$")
PATHLIKE = re.compile(r"^[A-Za-z0-9_.\-/*<>]+$")
UNQUOTED_SOURCE = re.compile(r"(?<![\w/.<>*-])((?:[A-Za-z0-9_\-]+/)+[A-Za-z0-9_\-]+\.(?:cpp|h|hpp|py|cmake))(?![\w/])")
CODE_FILES = (".cpp", ".h", ".hpp", ".c", ".cc", ".py", ".cmake")
# Names the documents give on purpose for what this tree does not have (the
# platform's in-place frame, the frame's two search-and-replace slots that no
# command fills, the SDK header a resource script may include).
NAMED_AS_ABSENT = {"CInPlaceFrame", "CSearchReplaceDialog", "CSearchReplaceXDialog", "winres.h"}


def tracked_files(root):
    try:
        out = subprocess.run(["git", "ls-files"], cwd=root, capture_output=True, text=True, check=True).stdout
        return [line for line in out.splitlines() if line]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for base, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            for name in files:
                found.append(os.path.relpath(os.path.join(base, name), root))
        return found


def documents(files):
    return sorted(f for f in files
                  if f.endswith(".md") and (os.path.basename(f) == "README.md" or f.startswith("docs/"))
                  and not f.startswith("fuzz/corpus/"))


def strip_code_blocks(text):
    # Fenced blocks are examples and command lines, not claims about the tree.
    kept, fenced = [], False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        kept.append("" if fenced else line)
    return kept


def path_claim(name, top_dirs):
    """The tree path a back-quoted name claims, or None when it is no path into the tree."""
    if " " in name or not PATHLIKE.match(name) or "/" not in name:
        return None
    if any(ch in name for ch in "*<>") or name.startswith(("/", "./", "../")):
        return None
    first = name.split("/", 1)[0]
    if first not in top_dirs or first.startswith("build"):
        return None
    return name.rstrip("/")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    files = tracked_files(root)
    existing = set(files)
    folders = set()
    for f in files:
        parts = f.split("/")
        for i in range(1, len(parts)):
            folders.add("/".join(parts[:i]))
    top_dirs = {f.split("/", 1)[0] for f in files if "/" in f}

    words = set()
    for f in files:
        if f.endswith(SOURCE_EXTENSIONS) and not f.endswith(".md"):
            try:
                with open(os.path.join(root, f), encoding="utf-8", errors="replace") as handle:
                    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", handle.read()))
            except OSError:
                pass

    def exists(path, here):
        for candidate in (path, f"{here}/{path}" if here else path):
            if candidate in existing or candidate in folders:
                return True
        return False

    missing = []
    for doc in documents(files):
        with open(os.path.join(root, doc), encoding="utf-8", errors="replace") as handle:
            lines = strip_code_blocks(handle.read())
        here = os.path.dirname(doc)
        for number, line in enumerate(lines, 1):
            # Source paths written without back quotes: the tree's own or the
            # README folder's, or the tail of one (tests/X.cpp of a subsystem).
            for path in UNQUOTED_SOURCE.findall(TICKED.sub(" ", line)):
                if not exists(path, here) and not any(e.endswith("/" + path) for e in existing):
                    missing.append(f"{doc}:{number}: no such path {path}")
            for name in TICKED.findall(line):
                name = name.strip()
                if name in NAMED_AS_ABSENT:
                    continue
                claim = path_claim(name, top_dirs)
                if claim is not None:
                    if not exists(claim, here):
                        missing.append(f"{doc}:{number}: no such path `{name}`")
                    continue
                if ("/" not in name and not name.startswith(".") and PATHLIKE.match(name)
                        and not any(ch in name for ch in "*<>") and name.endswith(CODE_FILES)):
                    beside = f"{here}/{name}"
                    if beside not in existing and not any(e.endswith("/" + name) for e in existing):
                        missing.append(f"{doc}:{number}: no such file `{name}`")
                    continue
                match = CLASS.match(name)
                if match:
                    for part in match.groups():
                        if part and part.lstrip("~") not in words:
                            missing.append(f"{doc}:{number}: no such name `{part}` (in `{name}`)")
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
