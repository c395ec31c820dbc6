#!/usr/bin/env python3
"""Census of the functions no product code calls.

Every function the programs' own code defines (outside tests/, fuzz/, bench/
and platform/) is called by some other product code, or is named in the
caller census table of docs/ARCHITECTURE.md with the reason it has no
product caller: a step still to be wired, a second copy still to be folded,
or an entry that is meant to have no caller here.

    scripts/callers.py [ROOT] [--list]

Exit status 0 when the census holds; otherwise each problem is printed.
--list prints every function found, where it is defined, who calls it
(tests only, or nothing) and its row.

Set apart, as the language or the framework calls them: constructors,
destructors, operators, virtual methods and their overrides, the handlers of
message maps (their map entry is their call) and the public functions of the
four shared libraries (Uitools, Formout, KVFILE, Rawfile), which are offered
to any program that loads them.

A function counts as called when its name is used in the body of another
function, in an initializer or in a message map of product code. Calls are
matched by name, then narrowed: a qualified call (`Class::Name`) reaches that
class and its bases, a member call (`.Name`, `->Name`) reaches members only,
and a call's argument count picks among overloads. A use inside the
function's own body (recursion) is no call. A name taken without a call (a
function pointer, a map entry) reaches every overload.
"""
import bisect
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from census import strip_code, base_names, print_report  # noqa: E402

SECTION = "## Caller census"
NOT_PRODUCT = {"tests", "testing", "fuzz", "bench", "platform"}
SKIP_DIRS = {".git", "node_modules"}
SOURCE_EXT = (".h", ".cpp")

# The shared libraries whose public functions are offered to any program.
LIBRARIES = {
    "uitools": "Uitools",
    "formout": "Formout",
    "fileformats/kvfile": "KVFILE",
    "fileformats/rawfile": "Rawfile",
}

# Names the language calls without writing the call: range-for, structured
# bindings, swaps, the program entry.
IMPLICIT = {"begin", "end", "cbegin", "cend", "rbegin", "rend", "swap", "get", "main"}

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype", "catch", "noexcept",
    "static_assert", "alignas", "new", "delete", "throw", "case", "defined", "typeid", "co_return",
    "requires", "__attribute__", "operator", "do", "else", "const", "static_cast", "reinterpret_cast",
    "const_cast", "dynamic_cast", "template", "typename", "using", "explicit", "default",
}

IDENT_RE = re.compile(r"[A-Za-z_]\w*")
MAP_MACRO_RE = re.compile(r"#define\s+(ON_\w+)\(\)\s*(?:\\\n)?[^\n]*?\b(\w+)\)\}?,?[ \t]*$", re.M)
IDENT_TAIL_RE = re.compile(r"(\w+)\s*$")
TRAILING_RE = re.compile(
    r"(?:\s*(?:const|volatile|noexcept(?:\s*\([^()]*\))?|override|final|&&|&|mutable|"
    r"throw\s*\([^()]*\)|->[^{};]*|requires[^{};]*))*\s*$")


class Function:
    def __init__(self, klass, name, path, line, arity, access, static, inline_class):
        self.klass, self.name, self.path, self.line = klass, name, path, line
        self.arity = arity            # (required, total); total None for '...'
        self.access = access          # public / protected / private / None (free)
        self.static = static
        self.inline_class = inline_class
        self.body = None              # (path, start, end) of its body
        self.product_callers = 0
        self.test_callers = 0

    @property
    def qualified(self):
        return f"{self.klass}::{self.name}" if self.klass else self.name


class ClassInfo:
    def __init__(self, name, path, bases):
        self.name, self.path, self.bases = name, path, bases
        self.virtuals = set()
        self.members = {}   # name -> [(access, static, arity)]


def is_product(rel):
    parts = rel.split(os.sep)
    return not (set(parts[:-1]) & NOT_PRODUCT)


def walk(root):
    for d, dirs, files in os.walk(root):
        dirs[:] = sorted(x for x in dirs if x not in SKIP_DIRS and not x.startswith("build"))
        for f in sorted(files):
            if f.endswith(SOURCE_EXT):
                path = os.path.join(d, f)
                yield os.path.relpath(path, root), path


def match_paren(text, start, open_c="(", close_c=")"):
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c == open_c:
            depth += 1
        elif c == close_c:
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def match_back(text, end):
    """Index of the '(' matching the ')' at end."""
    depth = 0
    for i in range(end, -1, -1):
        c = text[i]
        if c == ")":
            depth += 1
        elif c == "(":
            depth -= 1
            if depth == 0:
                return i
    return -1


def split_pieces(text, opening, closing):
    """Top-level comma-separated pieces of text, nesting on the given brackets."""
    pieces, depth, cur = [], 0, ""
    for c in text:
        if c in opening:
            depth += 1
        elif c in closing:
            depth -= 1
        if c == "," and depth == 0:
            pieces.append(cur)
            cur = ""
        else:
            cur += c
    pieces.append(cur)
    return pieces


def split_top(params):
    """Top-level comma-separated pieces of a parameter or argument list."""
    return [p.strip() for p in split_pieces(params, "([{<", ")]}>") if p.strip()]


def split_args(args):
    """Argument pieces of a call: '<' and '>' are comparisons here, not brackets."""
    return [p for p in split_pieces(args, "([{", ")]}") if p.strip()]


def arity_of(params):
    pieces = split_top(params)
    if pieces == ["void"]:
        return (0, 0)
    total = None if any(p.endswith("...") for p in pieces) else len(pieces)
    required = sum(1 for p in pieces if "=" not in p and not p.endswith("..."))
    return (required, total)


def declarator(stmt):
    """For a statement ending in its parameter list (and qualifiers), the
    qualified name and the parameter text; None when it is no function."""
    trail = TRAILING_RE.search(stmt)
    head = stmt[:trail.start()] if trail else stmt
    head = head.rstrip()
    if not head.endswith(")"):
        return None
    # A constructor's member initializers come after ':' that follows ')'.
    open_at = match_back(head, len(head) - 1)
    if open_at <= 0:
        return None
    before = head[:open_at].rstrip()
    m = re.search(r"((?:\w+\s*(?:<[^<>;{}()]*>)?\s*::\s*)*)(~\s*\w+|\b\w+|operator\s*[^\w\s(]+|operator\s+\w[\w\s:*&]*|operator\s*\(\s*\))$",
                  before)
    if not m:
        return None
    name = re.sub(r"\s+", "", m.group(2))
    if name in KEYWORDS or name.startswith("operator") and False:
        return None
    qual = [q for q in re.sub(r"<[^<>]*>", "", m.group(1)).replace(" ", "").split("::") if q]
    prefix = before[:m.start()].rstrip()
    # An expression, not a declaration: a call after '=', 'return' or an operator.
    if prefix.endswith(("=", "return", ",", "(", "?", ":", "+", "-", "!", "|")) and not prefix.endswith("::"):
        return None
    return qual, name, head[open_at + 1:-1], m.start(2)


def ctor_split(stmt):
    """A constructor's head before its member initializers, or the statement."""
    # ') :' followed by initializers: cut at the first top-level ':' after a ')'.
    depth = 0
    for i, c in enumerate(stmt):
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        elif c == ":" and depth == 0 and i > 0 and stmt[i - 1] != ":" and i + 1 < len(stmt) and stmt[i + 1] != ":":
            before = stmt[:i].rstrip()
            if before.endswith(")") or re.search(r"\)\s*(noexcept|const)$", before):
                return stmt[:i]
    return stmt


class Scanner:
    def __init__(self, root):
        self.root = root
        self.functions = []
        self.classes = {}
        self.texts = {}
        self.decl_spots = {}     # rel -> set of name offsets that declare, not use
        self.use_regions = {}    # rel -> list of (start, end, owner Function or None)
        self.namespaces = set()
        self.decl_arity = {}

    def scan(self):
        for rel, path in walk(self.root):
            with open(path, encoding="utf-8", errors="replace") as fh:
                text = strip_code(fh.read())
            # Preprocessor lines out, their line count kept.
            text = re.sub(r"(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: "\n" * m.group(0).count("\n"), text)
            self.texts[rel] = text
            self.decl_spots[rel] = set()
            self.use_regions[rel] = []
            self.parse_scope(rel, text, 0, len(text), None, "public")

    # A scope is namespace level (klass None) or a class body.
    def parse_scope(self, rel, text, start, end, klass, access):
        i = stmt_start = start
        n = end
        while i < n:
            c = text[i]
            if c in ";":
                self.statement(rel, text, stmt_start, i, klass, access, None)
                i += 1
                stmt_start = i
            elif c == "}":
                i += 1
                stmt_start = i
            elif c == ":" and klass is not None:
                word = re.search(r"\b(public|protected|private)\s*$", text[stmt_start:i])
                if word and (i + 1 >= n or text[i + 1] != ":"):
                    access = word.group(1)
                    i += 1
                    stmt_start = i
                else:
                    i += 1
            elif c == "(":
                i = match_paren(text, i)
            elif c == "{":
                close = match_paren(text, i, "{", "}")
                stmt = text[stmt_start:i]
                kind = self.block_kind(stmt)
                if kind != "other":
                    # A message map or macro line may stand before the keyword.
                    self.use_regions[rel].append((stmt_start, i, None))
                if kind == "namespace":
                    self.parse_scope(rel, text, i + 1, close - 1, None, "public")
                elif kind[0] == "class":
                    _, name, bases, is_struct = kind
                    info = self.classes.setdefault(name, ClassInfo(name, rel, bases))
                    if not info.bases and bases:
                        info.bases = bases
                    self.parse_scope(rel, text, i + 1, close - 1, name, "public" if is_struct else "private")
                    # 'struct X {...} x = {...};' and similar tails are plain statements.
                elif kind == "enum":
                    pass
                else:
                    self.statement(rel, text, stmt_start, i, klass, access, (i, close))
                i = close
                if kind == "other":
                    stmt_start = i
                    continue
                # A class or enum definition may go on to declare objects: 'struct X {} x;'
                stmt_start = i
            else:
                i += 1
        if stmt_start < n:
            self.statement(rel, text, stmt_start, n, klass, access, None)

    def block_kind(self, stmt):
        s = stmt.strip()
        if re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", s) or re.search(r'^extern\s*""\s*$', s):
            if re.search(r"namespace\s+(\w+)\s*$", s):
                self.namespaces.add(re.search(r"namespace\s+(\w+)\s*$", s).group(1))
            return "namespace"
        if re.search(r"\benum\b", s) and "(" not in s:
            return "enum"
        m = re.search(r"(?:^|[\s>])(class|struct|union)\s+(?:\w+API\s+|alignas\([^)]*\)\s+|\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(:\s*[^{;()]*)?$", s)
        if m and "(" not in s[m.start():]:
            return ("class", m.group(2), base_names(m.group(3)), m.group(1) != "class")
        if re.search(r"(?:^|[\s>])(class|struct|union)\s*$", s):
            return ("class", "<anonymous>", [], True)
        return "other"

    def statement(self, rel, text, start, end, klass, access, body):
        """A declaration or definition at namespace or class scope; body is the
        (open, close) of the brace that follows it, if any."""
        stmt = text[start:end]
        if not stmt.strip():
            if body:
                self.use_regions[rel].append((body[0], body[1], None))
            return
        head = ctor_split(stmt) if body else stmt
        words = set(IDENT_RE.findall(head))
        found = None
        if not (words & {"typedef", "using", "friend"} and "operator" not in words):
            d = declarator(head)
            if d and not re.search(r"=\s*$", head):
                found = d
        if found:
            qual, name, params, name_at = found
            self.decl_spots[rel].add(start + name_at)
            # Around the declarator: a message map or macro line before it,
            # default arguments after it.
            self.use_regions[rel].append((start, start + len(head), None))
            is_decl_with_default = re.search(r"=\s*(0|default|delete)\s*$", stmt.strip())
            owner = klass if not qual else qual[-1]
            if klass is not None and qual:
                owner = qual[-1]
            static = "static" in words
            virtual = bool(words & {"virtual", "override", "final"})
            arity = arity_of(params)
            if owner is not None and owner in self.namespaces and owner not in self.classes:
                owner = None
            if klass is not None:
                info = self.classes.setdefault(klass, ClassInfo(klass, rel, []))
                if virtual:
                    info.virtuals.add(name)
                info.members.setdefault(name, []).append((access, static, arity))
            if body and not is_decl_with_default:
                f = Function(owner, name, rel, text.count("\n", 0, start + name_at) + 1, arity,
                             access if klass is not None else None, static, klass)
                f.virtual_here = virtual
                f.body = (rel, body[0], body[1])
                self.functions.append(f)
                self.use_regions[rel].append((body[0], body[1], f))
                # Member initializers of a constructor are uses.
                if len(head) < len(stmt):
                    self.use_regions[rel].append((start + len(head), end, None))
            if not body:
                # Default arguments live on the declaration.
                self.decl_arity.setdefault((owner, name), []).append(arity)
            if not body and klass is None and not qual:
                # A free function's declaration in a header: the library's public face.
                self.free_decls.setdefault(rel, set()).add(name)
            return
        # Not a function: an object with an initializer, a macro line, a map.
        self.use_regions[rel].append((start, end if not body else body[1], None))

    free_decls = {}


class Census:
    def __init__(self, root):
        self.root = root
        s = Scanner(root)
        Scanner.free_decls = {}
        s.scan()
        self.s = s
        # 'Ns::Name(...) {' defines a free function of a namespace.
        for f in s.functions:
            if f.klass in s.namespaces and f.klass not in s.classes:
                f.klass = None
            for required, total in s.decl_arity.get((f.klass, f.name), []):
                if total == f.arity[1]:
                    f.arity = (min(required, f.arity[0]), total)
        self.by_name = {}
        self._up, self._down = {}, None
        for f in s.functions:
            self.by_name.setdefault(f.name, []).append(f)

    def ancestors(self, name):
        """The class and every base above it."""
        cached = self._up.get(name)
        if cached is None:
            seen, todo = set(), [name]
            while todo:
                k = todo.pop()
                if k in seen or k not in self.s.classes:
                    continue
                seen.add(k)
                todo.extend(self.s.classes[k].bases)
            cached = self._up[name] = seen
        return cached

    def descendants(self, name):
        if self._down is None:
            self._down = {}
            for k in self.s.classes:
                for a in self.ancestors(k):
                    if a != k:
                        self._down.setdefault(a, set()).add(k)
        return self._down.get(name, set())

    def set_apart(self, f):
        """Why the census leaves f out, or None."""
        if f.name.startswith("~") or f.name.startswith("operator"):
            return "operator or destructor"
        if f.klass and f.name == f.klass:
            return "constructor"
        if f.name in IMPLICIT:
            return "called by the language"
        if f.klass:
            for a in self.ancestors(f.klass):
                if f.name in self.s.classes[a].virtuals:
                    return "virtual"
            if getattr(f, "virtual_here", False):
                return "virtual"
        for prefix, lib in LIBRARIES.items():
            if f.path.startswith(prefix + "/"):
                if f.klass:
                    info = self.s.classes.get(f.klass)
                    if info and info.path.endswith(".h") and info.path.startswith(prefix + "/"):
                        accesses = [m[0] for m in info.members.get(f.name, [])]
                        if "public" in accesses:
                            return f"{lib}'s public function"
                else:
                    for hdr, names in Scanner.free_decls.items():
                        if hdr.startswith(prefix + "/") and hdr.endswith(".h") and f.name in names:
                            return f"{lib}'s public function"
                    if f.path.endswith(".h"):
                        return f"{lib}'s public function"
        return None

    def count_uses(self):
        names = set(self.by_name)
        # The message-map entries that name their handler themselves
        # (ON_WM_PAINT() is OnPaint's entry).
        self.map_macros = {}
        for rel, path in walk(os.path.join(self.root, "platform")):
            with open(path, encoding="utf-8", errors="replace") as fh:
                for m in MAP_MACRO_RE.finditer(fh.read()):
                    self.map_macros[m.group(1)] = m.group(2)
        for rel, text in self.s.texts.items():
            if rel.split(os.sep)[0] == "platform":
                continue   # the platform calls nothing of the program
            product = is_product(rel)
            merged = []
            for a, b, _ in sorted(self.s.use_regions[rel]):
                if merged and a <= merged[-1][1]:
                    merged[-1][1] = max(merged[-1][1], b)
                else:
                    merged.append([a, b])
            starts = [a for a, _ in merged]
            bodies = sorted((a, b, o) for a, b, o in self.s.use_regions[rel] if o is not None)
            body_starts = [a for a, _, _ in bodies]
            decls = self.s.decl_spots[rel]
            for m in IDENT_RE.finditer(text):
                name = m.group(0)
                pos = m.start()
                if name in self.map_macros:
                    name = self.map_macros[name]
                    implied = True
                else:
                    implied = False
                if name not in names or pos in decls:
                    continue
                k = bisect.bisect_right(starts, pos) - 1
                if k < 0 or pos >= merged[k][1]:
                    continue
                k = bisect.bisect_right(body_starts, pos) - 1
                encl = bodies[k][2] if k >= 0 and pos < bodies[k][1] else None
                for f in (self.by_name[name] if implied else self.candidates(text, m, name)):
                    if f is encl:
                        continue   # recursion
                    if product:
                        f.product_callers += 1
                    else:
                        f.test_callers += 1

    def candidates(self, text, m, name):
        funcs = self.by_name[name]
        # What stands right before the name: 'Qual::' or '.' / '->'.
        j = m.start()
        while j > 0 and text[j - 1] in " \t\n":
            j -= 1
        member = text[j - 1:j] == "." or text[j - 2:j] == "->"
        q = None
        if text[j - 2:j] == "::":
            k = j - 2
            while k > 0 and text[k - 1] in " \t\n":
                k -= 1
            if text[k - 1:k] == ">":
                k = text.rfind("<", 0, k)
            q = IDENT_TAIL_RE.search(text, max(0, k - 80), k)
        if q and q.group(1) in self.s.classes:
            up = self.ancestors(q.group(1))
            down = self.descendants(q.group(1))
            funcs = [f for f in funcs if f.klass in up or f.klass in down]
        elif q and q.group(1) in self.s.namespaces:
            funcs = [f for f in funcs if f.klass is None]
        elif member:
            funcs = [f for f in funcs if f.klass is not None]
        after = re.match(r"\s*(?:<[^<>;{}()]*>\s*)?\(", text[m.end():m.end() + 200])
        if after and len(funcs) > 1:
            open_at = m.end() + after.end() - 1
            close = match_paren(text, open_at)
            n = len(split_args(text[open_at + 1:close - 1]))
            fitting = [f for f in funcs if f.arity[0] <= n and (f.arity[1] is None or n <= f.arity[1])]
            if fitting:
                funcs = fitting
        return funcs


def read_rows(root):
    """The caller census table: [(line, where, [names], reason)]."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    rows, problems, inside = [], [], False
    with open(path, encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            if line.startswith("## "):
                inside = line.strip() == SECTION
                continue
            if not inside or not line.startswith("| `"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 3 or not cells[2]:
                problems.append(f"docs/ARCHITECTURE.md:{number}: a caller census row needs where, functions and reason")
                continue
            rows.append((number, cells[0].strip("`"), re.findall(r"`(~?\w+)`", cells[1]), cells[2]))
    return rows, problems


def run(root):
    c = Census(root)
    c.count_uses()
    found, apart = [], {}
    for f in c.s.functions:
        if f.product_callers or not is_product(f.path):
            continue
        why = c.set_apart(f)
        if why:
            apart.setdefault(why, []).append(f)
            continue
        found.append(f)
    rows, problems = read_rows(root)

    def where_matches(where, f):
        return where == f.klass if f.klass else where == f.path

    named = {}
    for number, where, names, reason in rows:
        for name in names:
            key = (where, name)
            if key in named:
                problems.append(f"docs/ARCHITECTURE.md:{number}: `{where}` `{name}` named twice")
            named[key] = (number, reason)
    listed = set()
    for f in found:
        key = (f.klass or f.path, f.name)
        if key in named:
            listed.add(key)
        else:
            problems.append(f"{f.path}:{f.line}: `{f.qualified}` has no product caller "
                            f"({'only tests call it' if f.test_callers else 'nothing calls it'}) and no caller census row")
    defined = {(f.klass or f.path, f.name): f for f in c.s.functions}
    for key, (number, reason) in sorted(named.items(), key=lambda kv: kv[1][0]):
        if key in listed:
            continue
        if key not in defined:
            problems.append(f"docs/ARCHITECTURE.md:{number}: caller census row for `{key[0]}` `{key[1]}`, "
                            "which the program no longer defines")
        else:
            problems.append(f"docs/ARCHITECTURE.md:{number}: `{key[0]}` `{key[1]}` has a product caller now; "
                            "its caller census row must go")
    report = []
    for f in sorted(found, key=lambda f: (f.path, f.line)):
        key = (f.klass or f.path, f.name)
        state = f"tests ({f.test_callers})" if f.test_callers else "nothing"
        row = named.get(key, (None, "NO ROW"))[1]
        report.append(f"{f.path}:{f.line}: {f.qualified} [{state}] {row}")
    report.append("")
    report.append(f"found: {len(found)} ({sum(1 for f in found if f.test_callers)} called only by tests, "
                  f"{sum(1 for f in found if not f.test_callers)} by nothing)")
    for why in sorted(apart):
        report.append(f"set apart without product caller, {why}: {len(apart[why])}")
    return report, problems, found, apart


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    listing = False
    for a in argv:
        if a == "--list":
            listing = True
        else:
            root = a
    report, problems, _, _ = run(root)
    return print_report("caller census", report, problems, listing)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
