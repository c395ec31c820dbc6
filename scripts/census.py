#!/usr/bin/env python3
"""Census of the up-call interfaces.

Every virtual method of every link, host, hook and source interface that the
lower layers call up through is either overridden by a class of the programs'
own code (not a test's fake) or named in the census table of
docs/ARCHITECTURE.md with the reason its default is the program's answer.

    scripts/census.py [ROOT] [--on-merge Class::Method ...] [--list]

Exit status 0 when the census holds; otherwise each problem is printed.
--list prints every interface with its methods and who answers each, and the
test fixtures that derive from one of them.

An interface is a class of a product header with no base class (the hooks'
common base CHookInterface aside) and virtual methods; classes that extend a
base of the class library or of their own hierarchy (commands, dialogs,
entities) are extension points, not calls up.
A method counts as answered when a class of product code below the interface
overrides it (with the keyword, or by the same name and parameters), unless
the body only passes the call on to the next host of a chain or to a base.
--on-merge names methods whose answers are on their way from other work.
"""
import os
import re
import sys

# Product code only: fakes in tests/ do not answer for the program.
SKIP_DIRS = {".git", "build", "tests", "testing", "platform", "fuzz", "bench", "node_modules"}

# Classes with virtual methods that are not calls up the stack: bases that
# the lower layer derives from itself, or value classes with one virtual
# behaviour. A new class with defaulted virtual methods must be added to the
# census (it is then checked) or here, with its reason.
NOT_UP_CALLS = {
    "CPDFunc": "the command protocol: tools/ derives its commands from it, nothing calls up through it",
    "CFormula": "the expression evaluator's own hierarchy",
    "CDlgItemResizer": "a layout helper that dialogs derive from",
    "CDLL_FileRw": "the file library's reader base",
    "CSelDir": "the folder dialog's base",
    "CFileRW": "the file library's reader base",
    "CCell": "a grid cell that the matrix window derives from",
    "CControlPos": "a layout helper that dialogs use",
    "CScrollData": "scroll bookkeeping of the list controls",
    "CSourceRecordStore": "a page's read records kept whole for the page-file library's own saves, inside outside/",
}

# Bases that only make a class a hook (common/HookInterface.h), not a call up.
HOOK_BASES = {"CHookInterface"}

# Lower-layer classes that derive from an interface as its default, or only
# pass calls on: their overrides are not the program's answer.
NOT_ANSWERS = set()

HEADER_EXT = (".h",)
SOURCE_EXT = (".h", ".cpp")


TOKEN_RE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip_code(text):
    """Comments and literals out, line count kept."""
    def blank(m):
        t = m.group(0)
        if t.startswith("/"):
            return "\n" * t.count("\n")
        return '""'
    return TOKEN_RE.sub(blank, text)


def match_brace(text, start):
    """Index just past the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def flatten_body(body):
    """Nested braces (inline bodies, nested classes) collapse to '{}'; their
    texts are returned in order."""
    out, inner, depth, cur = [], [], 0, []
    for c in body:
        if c == "{":
            if depth == 0:
                out.append("{}")
                cur = []
            else:
                cur.append(c)
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                inner.append("".join(cur))
            else:
                cur.append(c)
        elif depth == 0:
            out.append(c)
        else:
            cur.append(c)
    return "".join(out), inner


def forwards(name, body, bases):
    """A body that only hands the call on to the same method of the next host
    of a chain or of a base class answers nothing itself."""
    b = " ".join(body.split())
    receiver = r"(?:m_pNext\s*->|Next\(\)\s*->" + "".join(r"|\b" + re.escape(x) + "::" for x in bases) + ")"
    return re.fullmatch(r"(return\s+)?" + receiver + r"\s*" + re.escape(name) + r"\s*\([^;{}]*\)\s*;", b) is not None


CLASS_RE = re.compile(
    r"(?<![\w:])(?<!enum )(class|struct)\s+(?:KV\w*API\s+|alignas\([^)]*\)\s+)?(\w+)\s*(?:final\s*)?(:\s*[^{;()]*)?\{")
NAME_RE = re.compile(r"(~?\w+)\s*\(")
KEYWORDS = {"decltype", "alignas", "static_assert", "sizeof", "noexcept", "operator", "__attribute__"}


def base_names(spec):
    if not spec:
        return []
    spec = spec.lstrip(":")
    names, depth, cur = [], 0, ""
    for c in spec:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "," and depth == 0:
            names.append(cur)
            cur = ""
            continue
        if depth == 0 and c not in "<>":
            cur += c
    names.append(cur)
    result = []
    for b in names:
        words = re.findall(r"[A-Za-z_]\w*", b)
        words = [w for w in words if w not in ("public", "protected", "private", "virtual")]
        if words:
            result.append(words[-1])
    return result


def signature(decl, start):
    """Parameter types and const-ness of the declaration whose '(' is at start."""
    depth, i = 0, start
    while i < len(decl):
        depth += {"(": 1, ")": -1}.get(decl[i], 0)
        i += 1
        if depth == 0:
            break
    params, tail = decl[start + 1:i - 1], decl[i:]
    types, depth, cur = [], 0, ""
    for c in params + ",":
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        if c == "," and depth == 0:
            p = cur.split("=")[0].strip()
            words = re.findall(r"[\w:]+|[&*]", p)
            if len(words) > 1 and re.fullmatch(r"\w+", words[-1]) and words[-1] not in ("const", "int", "long", "char", "short", "unsigned"):
                words = words[:-1]
            if words and words != ["void"]:
                types.append(" ".join(words))
            cur = ""
        else:
            cur += c
    alias = {"BOOL": "int", "UINT": "unsigned int"}
    types = [" ".join(alias.get(w, w) for w in t.split()) for t in types]
    return tuple(types) + (("const",) if re.match(r"\s*const\b", tail) else ())


def methods_of(body):
    """(name, kind) for each virtual member: kind is 'pure', 'default' or 'override'."""
    flat, inner = flatten_body(body)
    flat = re.sub(r"\b(public|protected|private)\s*:", ";", flat)
    found = []
    pieces = re.split(r"(;|\{\})", flat)
    bodies = iter(inner)
    for decl, sep in zip(pieces[0::2], pieces[1::2] + [";"]):
        inline = next(bodies) if sep == "{}" else None
        words = set(re.findall(r"\w+", decl))
        virtual = bool(words & {"virtual", "override", "final"})
        if words & {"friend", "using", "typedef"}:
            continue
        name, sig = None, ()
        for m in NAME_RE.finditer(decl):
            if m.group(1) not in KEYWORDS:
                name = m.group(1)
                if "=" in decl[:m.start()]:
                    name = None
                else:
                    sig = signature(decl, m.end() - 1)
                break
        if not name or name.startswith("~"):
            continue
        if not virtual:
            # A member of the same name and signature overrides without the
            # keyword; static members and data cannot.
            if "static" not in words:
                found.append((name, "member", inline, sig))
            continue
        if re.search(r"\)\s*(const\s*)?(noexcept\s*)?(override\s*)?=\s*0\s*$", decl.strip()):
            kind = "pure"
        elif "override" in words or "final" in words:
            kind = "override"
        else:
            kind = "default"
        found.append((name, kind, inline, sig))
    return found


class Klass:
    def __init__(self, name, path, line, bases, methods):
        self.name, self.path, self.line, self.bases, self.methods = name, path, line, bases, methods


OUT_OF_LINE_RE = re.compile(r"\b(\w+)::(\w+)\s*\(")


def out_of_line_bodies(text, found):
    """Class::Method(...) { body } definitions: {(class, method): [bodies]}."""
    for m in OUT_OF_LINE_RE.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        rest = re.match(r"\s*(const\s*)?(noexcept\s*)?(override\s*)?\{", text[i:])
        if not rest:
            continue
        start = i + rest.end() - 1
        end = match_brace(text, start)
        found.setdefault((m.group(1), m.group(2)), []).append(text[start + 1:end - 1])


def stripped_sources(folder, files):
    """(path, text without comments and strings) of the source files among files of folder."""
    for f in files:
        if f.endswith(SOURCE_EXT):
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8", errors="replace") as fh:
                yield path, strip_code(fh.read())


def scan(root):
    classes = []
    bodies = {}
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        parts = set(rel.split(os.sep))
        if parts & SKIP_DIRS or any(p.startswith("build") for p in parts):
            dirs[:] = []
            continue
        dirs[:] = [x for x in dirs if x not in SKIP_DIRS and not x.startswith("build")]
        for path, text in stripped_sources(d, files):
            for m in CLASS_RE.finditer(text):
                end = match_brace(text, m.end() - 1)
                body = text[m.end():end - 1]
                # The hooks' common base (virtual destructor, no copies) calls
                # nothing up: a hook on it is still an interface of its own.
                bases = [b for b in base_names(m.group(3)) if b not in HOOK_BASES]
                classes.append(Klass(m.group(2), os.path.relpath(path, root),
                                     text.count("\n", 0, m.start()) + 1, bases, methods_of(body)))
            if path.endswith(".cpp"):
                out_of_line_bodies(text, bodies)
    for k in classes:
        methods = []
        for name, kind, inline, sig in k.methods:
            texts = [inline] if inline is not None else bodies.get((k.name, name), [])
            if kind in ("override", "member") and texts and all(forwards(name, t, k.bases) for t in texts):
                kind = "forward"
            methods.append((name, kind, sig))
        k.methods = methods
    return classes


def scan_tests(root):
    """Classes of the tests' own folders: (name, bases, path)."""
    found = []
    for d, dirs, files in os.walk(root):
        dirs[:] = [x for x in dirs if x not in (".git", "node_modules") and not x.startswith("build")]
        if "tests" not in os.path.relpath(d, root).split(os.sep):
            continue
        for path, text in stripped_sources(d, files):
            for m in CLASS_RE.finditer(text):
                found.append((m.group(2), base_names(m.group(3)), os.path.relpath(path, root)))
    return found


def read_fixture_rows(root):
    """The fixtures section: {fixture path: row text}."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    rows, inside = {}, False
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            if line.startswith("## "):
                inside = line.strip() == "## Fixtures with fakes"
                continue
            if inside and line.startswith("| "):
                cells = [c.strip() for c in line.strip().strip("|").split("|")]
                for fixture in re.findall(r"`([\w/.]+/tests/[\w.]+)`", cells[0]):
                    rows[fixture] = cells
    return rows


def read_table(root):
    """The census table: {(interface, method): reason}."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    rows, problems = {}, []
    inside = False
    with open(path, encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            if line.startswith("## "):
                inside = line.strip() == "## Up-call census"
                continue
            if not inside or not line.startswith("| `"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 3:
                problems.append(f"docs/ARCHITECTURE.md:{number}: a census row needs interface, methods and reason")
                continue
            iface = cells[0].strip("`")
            reason = cells[2]
            if not reason:
                problems.append(f"docs/ARCHITECTURE.md:{number}: `{iface}` row gives no reason")
            for method in re.findall(r"`(\w+)`", cells[1]):
                if (iface, method) in rows:
                    problems.append(f"docs/ARCHITECTURE.md:{number}: `{iface}::{method}` named twice")
                rows[(iface, method)] = reason
    return rows, problems


def census(root, on_merge):
    classes = scan(root)
    by_name = {}
    for k in classes:
        by_name.setdefault(k.name, []).append(k)

    interfaces = {}
    problems = []
    for k in classes:
        if not k.path.endswith(HEADER_EXT) or k.bases:
            continue
        virtual = [m for m in k.methods if m[1] in ("pure", "default")]
        if not virtual:
            continue
        if k.name in NOT_UP_CALLS:
            continue
        if k.name in interfaces:
            continue
        interfaces[k.name] = k

    for name in NOT_UP_CALLS:
        if name not in by_name:
            problems.append(f"scripts/census.py: `{name}` is set aside as no up-call but no longer exists")

    # Derived classes, transitively, in product code.
    children = {}
    for k in classes:
        for b in k.bases:
            children.setdefault(b, []).append(k)

    def derived(name):
        seen, todo = [], list(children.get(name, []))
        while todo:
            k = todo.pop()
            if k in seen:
                continue
            seen.append(k)
            todo.extend(children.get(k.name, []))
        return seen

    table, table_problems = read_table(root)
    problems += table_problems
    report = []
    unanswered = []
    named = set()
    for name in sorted(interfaces):
        iface = interfaces[name]
        answers = {}
        signatures = {}
        for method, kind, sig in iface.methods:
            signatures.setdefault(method, set()).add(sig)
        for k in derived(name):
            if k.name in NOT_ANSWERS:
                continue
            for method, kind, sig in k.methods:
                # A member without the keyword overrides only with the same
                # parameters; otherwise it hides the method and answers nothing.
                if kind == "override" or (kind == "member" and sig in signatures.get(method, ())):
                    answers.setdefault(method, []).append(k.name)
        lines = []
        for method, kind, _ in iface.methods:
            if kind not in ("pure", "default"):
                continue
            by = answers.get(method, [])
            key = (name, method)
            if kind == "pure":
                state = "pure: " + (", ".join(sorted(set(by))) or "nobody")
            elif by:
                state = "answered by " + ", ".join(sorted(set(by)))
                if key in table:
                    problems.append(f"docs/ARCHITECTURE.md: `{name}::{method}` is answered by "
                                    f"{', '.join(sorted(set(by)))}; its census row must go")
                if f"{name}::{method}" in on_merge:
                    problems.append(f"census test: `{name}::{method}` is answered now; "
                                    "take it off the answered-on-merge list")
            elif key in table:
                state = "default: " + table[key]
            elif f"{name}::{method}" in on_merge:
                state = "answered on merge"
            else:
                state = "UNANSWERED"
                unanswered.append(f"{iface.path}: `{name}::{method}` has only its default and no census row")
            named.add(key)
            lines.append(f"    {method}: {state}")
        report.append(f"{name} ({iface.path})")
        report.extend(lines)

    for key in sorted(table):
        if key not in named:
            if key[0] not in interfaces:
                problems.append(f"docs/ARCHITECTURE.md: census row for `{key[0]}`, which is no up-call interface")
            else:
                problems.append(f"docs/ARCHITECTURE.md: census row for `{key[0]}::{key[1]}`, "
                                "which the interface does not declare with a default")
    # Fixtures that put a fake in place of the program's own answer are
    # listed with what they prove and the road tests that prove it through
    # the started program.
    product_parent = {k.name: k.bases for k in classes}

    def interfaces_under(name, depth=0):
        if name in interfaces:
            return {name}
        if depth > 20:
            return set()
        out = set()
        for b in product_parent.get(name, []):
            out |= interfaces_under(b, depth + 1)
        return out

    fakes = {}
    for name, bases, path in scan_tests(root):
        faked = set()
        for b in bases:
            faked |= interfaces_under(b)
        if faked:
            fakes.setdefault(path, set()).update(faked)
    fixture_rows = read_fixture_rows(root)
    for path in sorted(fakes):
        if path not in fixture_rows:
            problems.append(f"docs/ARCHITECTURE.md: fixture `{path}` fakes {', '.join(sorted(fakes[path]))} "
                            "and is not listed under Fixtures with fakes")
    for path in sorted(fixture_rows):
        if path not in fakes:
            problems.append(f"docs/ARCHITECTURE.md: `{path}` is listed under Fixtures with fakes but fakes nothing")
    report.append("")
    report.append("fixtures with fakes:")
    for path in sorted(fakes):
        report.append(f"    {path}: {', '.join(sorted(fakes[path]))}")

    for entry in on_merge:
        iface, _, method = entry.partition("::")
        if (iface, method) not in named:
            problems.append(f"census test: answered-on-merge entry `{entry}` names no defaulted method")
    return report, unanswered + problems


def print_report(title, report, problems, listing):
    """Prints the listing when asked and the problems; the exit status: 1 with problems."""
    if listing:
        print("\n".join(report))
    for p in problems:
        print(p)
    if problems:
        print(f"{title}: {len(problems)} problem(s)")
        return 1
    return 0


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    on_merge, listing = set(), False
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == "--on-merge":
            i += 1
            while i < len(argv) and not argv[i].startswith("--"):
                on_merge.add(argv[i])
                i += 1
            continue
        if a == "--list":
            listing = True
        else:
            root = a
        i += 1
    report, problems = census(root, on_merge)
    return print_report("census", report, problems, listing)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
