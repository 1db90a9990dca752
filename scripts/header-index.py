#!/usr/bin/env python3
"""Writes docs/guide/headers.md (every installed header with its own summary comment and the guide pages that
name it) and docs/guide/calls.md (every public call of the installed headers with the first sentence of its own
comment and the pages that name it). With --check, fails when a file on disk differs from what would be written
(run without it to update).
"""
import glob
import os
import re
import textwrap
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "guide", "headers.md")
CALLS_OUT = os.path.join(ROOT, "docs", "guide", "calls.md")
TASKS_OUT = os.path.join(ROOT, "docs", "guide", "tasks.md")
SUMMARY_LIMIT = 170


def internal_headers():
    text = open(os.path.join(ROOT, "base", "CMakeLists.txt"), encoding="utf-8").read()
    block = re.search(r"set\(VARNEL_INTERNAL_HEADERS(.*?)\)", text, re.S)
    return set(block.group(1).split()) if block else set()


def summary(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    words = []
    for line in lines[1:]:
        stripped = line.strip()
        if not stripped.startswith("//"):
            break
        body = stripped[2:].strip()
        if not body:
            if words:
                break
            continue
        words.append(body)
    return first_sentence(" ".join(words), SUMMARY_LIMIT)


def pages():
    found = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "docs", "guide", "*.md"))):
        # The page of every task is cut from the other pages (and takes the declared forms from the call index):
        # it names no call they do not.
        if os.path.abspath(path) in (OUT, CALLS_OUT, TASKS_OUT):
            continue
        found[os.path.basename(path)] = open(path, encoding="utf-8").read()
    found["../HostGuide.md"] = open(os.path.join(ROOT, "docs", "HostGuide.md"), encoding="utf-8").read()
    return found


def installed_headers():
    """(label, folder, include, path) of every installed header, in index order."""
    hidden = internal_headers()
    found = []
    for top, label in (("base/data", "library"), ("platform", "platform stand-ins")):
        for folder in sorted(glob.glob(os.path.join(ROOT, top, "*"))):
            if not os.path.isdir(folder):
                continue
            for header in sorted(glob.glob(os.path.join(folder, "*.h"))):
                include = os.path.basename(folder) + "/" + os.path.basename(header)
                if top == "base/data" and include in hidden:
                    continue
                found.append((label, os.path.basename(folder), include, header))
    return found


def blank_comments(source):
    """The source with comments, string and character literals turned into spaces (offsets kept)."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, source, flags=re.S)


def comment_of(source, offset, end, override=False):
    """The comment of the declaration from offset to end: the // lines right above it, else (not for an override,
    which takes its base class's) those above the group of declarations it closes (no blank line between), then a
    // comment after it on its last line."""
    lines = source[:offset].split("\n")[:-1]
    words = []
    grouped = False
    while not override and lines and not lines[-1].strip().startswith("//") and lines[-1].strip() and \
            not lines[-1].strip().endswith(("{", "}", ":")):
        lines.pop()
        grouped = True
    while lines and lines[-1].strip().startswith("//"):
        body = lines.pop().strip()[2:].strip()
        if body.startswith("----"):
            break
        words.insert(0, body)
    tail = source[end:].split("\n", 1)[0]
    trailing = re.match(r"^[^/]*//(.*)$", tail)
    text = " ".join(w for w in words if w)
    if text and grouped:
        text = "*(group)* " + text
    return text, trailing.group(1).strip() if trailing else ""


def first_sentence(text, limit):
    """The first sentence, or the text cut at a word; "|" escaped for a table cell."""
    match = re.search(r"^(.*?\.)(\s|$)", text)
    if match and len(match.group(1)) <= limit:
        text = match.group(1)
    elif len(text) > limit:
        text = text[:limit].rsplit(" ", 1)[0] + " ..."
    return text.replace("|", "\\|")


SENTENCE_END = re.compile(r"(?<=[.!?])\s+(?=[A-Z(\[`'\"])")


def sentence_lines(text, width=116):
    """A call's comment whole, each sentence starting a line and wrapped at the width: one paragraph when shown,
    one sentence per line when read raw or searched."""
    lines = []
    for sentence in SENTENCE_END.split(text):
        lines += textwrap.wrap(sentence, width, break_long_words=False, break_on_hyphens=False) or [""]
    return lines


TOKEN = re.compile(r"\b(class|struct|union|enum)\s+(?:[A-Z_][A-Z0-9_]*\s+)?([A-Za-z_]\w*)(?:\s*final)?\s*(:[^;{()]*)?\{"
                   r"|\b(public|private|protected)\s*:|[{};]")
BASES = {}   # class name -> names of its public bases, filled by public_calls
MEMBER_TYPES = {}   # class name -> the public types it declares (typedefs, usings, nested classes and enums)
TEMPLATES = set()   # class templates: their member types need the template's arguments, so stay as written
DECLARATION = re.compile(r"^(?:template\s*<[^>]*>\s*)?(.*?)\b(~?[A-Za-z_]\w*)\s*\(")


def signature(text):
    """The declaration as a host reads it: default arguments, static and virtual kept; no template head, body,
    inline, trailing override/final or pure-virtual mark."""
    text = re.sub(r"^template\s*<[^>]*>\s*", "", text)
    text = re.sub(r"\s*(?:=\s*0|=\s*default|=\s*delete)\s*$", "", text)
    text = re.sub(r"\s+\b(?:override|final)\b", "", text)
    text = re.sub(r"^(?:(?:inline|explicit|constexpr)\s+)+", "", text)
    text = re.sub(r"\s*__attribute__\s*\(\(.*?\)\)", "", text)
    text = re.sub(r"/\*\s*(\w+)\s*\*/", r"\1", text)
    return " ".join(text.split()).replace("|", "\\|")


def public_calls(path):
    """(scope, name, statement offset) of the public functions a header declares: members of its classes and
    free functions, without constructors, destructors, operators and private parts."""
    original = open(path, encoding="utf-8").read()
    source = blank_comments(original)
    TEMPLATES.update(re.findall(r"\btemplate\s*<[^;{]*?>\s*(?:class|struct)\s+(\w+)", source))
    source = re.sub(r"^[ \t]*#(?:\\\n|[^\n])*", lambda m: re.sub(r"[^\n]", " ", m.group(0)), source, flags=re.M)
    calls = []
    stack = []   # [kind, name, access]
    start = 0

    def statement(end):
        if any(entry[0] in ("block", "enum", "union") for entry in stack):
            return
        classes = [entry for entry in stack if entry[0] in ("class", "struct")]
        if any(entry[2] != "public" for entry in classes):
            return
        text = " ".join(source[start:end].split())
        if classes and text.startswith(("typedef", "using")):
            alias = (re.match(r"^using\s+(\w+)\s*=", text)
                     or re.search(r"(\w+)\s*(?:\)\s*\(.*\))?\s*$", text) if text.startswith("typedef") else None)
            if alias:
                MEMBER_TYPES.setdefault(classes[-1][1], set()).add(alias.group(1))
            return
        if "(" not in text or text.startswith(("typedef", "using", "friend", "return", "static_assert")):
            return
        match = DECLARATION.match(text)
        if not match:
            return
        before, name = match.group(1).strip(), match.group(2)
        if before.count("<") > before.count(">"):
            return   # a member of a function type, e.g. boost::function<R(A)> name;
        if (not before or "=" in before or "(" in before or name.startswith("~") or before.endswith("operator")
                or re.match(r"^[A-Z_0-9]+$", name) or name in ("decltype", "sizeof", "alignas")
                or (classes and name == classes[-1][1])):
            return
        offset = start + len(source[start:end]) - len(source[start:end].lstrip())
        # A namespace other than qnservice is part of the name a host writes (CPortfolioHelper::genFakeId).
        scopes = [entry for entry in stack if entry in classes
                  or (entry[0] == "namespace" and entry[1] not in ("", "qnservice"))]
        calls.append(("::".join(entry[1] for entry in scopes), name, offset, end,
                      re.search(r"\boverride\b", text) is not None, signature(text)))

    for match in TOKEN.finditer(source):
        token = match.group(0)
        if match.group(1):
            outer = [entry for entry in stack if entry[0] in ("class", "struct")]
            if outer and outer[-1][2] == "public" and not any(e[0] in ("block", "enum", "union") for e in stack):
                MEMBER_TYPES.setdefault(outer[-1][1], set()).add(match.group(2))
            stack.append([match.group(1), match.group(2), "private" if match.group(1) == "class" else "public"])
            if match.group(3):
                BASES[match.group(2)] = re.findall(r"\bpublic\s+(?:\w+::)*(\w+)", match.group(3))
        elif match.group(4):
            if stack:
                stack[-1][2] = match.group(4)
        elif token == "{":
            head = source[start:match.start()]
            if re.search(r"\bnamespace\b", head) or re.search(r'\bextern\s*$', head):
                named = re.search(r"\bnamespace\s+([\w:]+)\s*$", head)
                stack.append(["namespace", named.group(1) if named else "", "public"])
            else:
                statement(match.start())
                stack.append(["block", "", "public"])
        elif token == "}":
            if stack:
                stack.pop()
        else:
            statement(match.start())
        start = match.end()
    return original, calls


QUIET_HEAD = re.compile(r"^## Quiet answers\s*$")


def quiet_answers(texts):
    """(page, bullet text, [(scope or "", name)]) of every bullet of the pages' "Quiet answers" sections, with the
    calls its leading code spans name ("`store->getX(...)`, `Y::z(...)`: ..."); links to the page's own headings
    made links to the page, so they hold from the call index."""
    found = []
    for page, text in texts.items():
        if page.startswith(".."):
            continue
        inside = False
        bullets = []
        for line in text.split("\n"):
            if line.startswith("## "):
                inside = bool(QUIET_HEAD.match(line))
                continue
            if not inside:
                continue
            if line.startswith("- "):
                bullets.append(line[2:].strip())
            elif line.startswith("  ") and bullets and line.strip():
                bullets[-1] += " " + line.strip()
            elif line.strip() and not line.startswith("  "):
                inside = inside and not bullets   # prose before the list; the list's end closes the section
        for bullet in bullets:
            head = re.match(r"^((?:`[^`]+`(?:,\s*|\s+and\s+|\s+or\s+)?)+)", bullet)
            if not head:
                continue
            calls = []
            for span in re.findall(r"`([^`]+)`", head.group(1)):
                called = re.match(r"^(?:[\w:]*(?:->|\.))?([A-Za-z_][\w:]*)\s*\(", span)
                if not called:
                    continue
                parts = called.group(1).split("::")
                calls.append((parts[-2] if len(parts) > 1 else "", parts[-1]))
            if calls:
                shown = re.sub(r"\]\(#", "](" + page + "#", bullet)
                found.append((page, shown, calls))
    return found


def render_calls():
    texts = pages()
    quiet = quiet_answers(texts)
    out = [
        "# Call index",
        "",
        "Every public call of the installed headers, header by header. Each entry is one call, in three parts:",
        "",
        "1. its name as a host writes it (class or namespace and call; a bare name for a free function of qnservice or",
        "  the global namespace), the line of its first declaration in the installed header (its comment is just",
        "  above it) and the guide pages that name it (*header only*: no page does, and the comment is its whole",
        "  documentation);",
        "2. each declared form, as written in the header (default arguments included; a type the class or a base of it",
        "  declares is named with that class, `CAccountData::SubRequest`, as a host writes it; a name without \"static\" in a",
        "  class is a member function of an object, one in a namespace, such as `CAssetUnitHelper`, a free function);",
        "3. the call's own comment, whole, one sentence per line in the text: what it reads, its units, what each form",
        "  needs and what it answers without it. Overloads share the comment of the first one; a later form with a",
        "  comment of its own follows with it (\"The form ...\"). *(group)* marks a call",
        "  without a comment of its own: the text is the comment above the run of declarations it stands in, which may",
        "  speak of the first of them only;",
        "4. *Quiet answer*: each bullet of a guide page's \"Quiet answers\" list that names the call, copied whole with",
        "  its page: what the call answers, without an error, when a precondition is missing.",
        "",
        "Search for `Class::call**` to land on one entry. Written by `scripts/header-index.py` (in the source tree).",
        "To find a header by what it does, read the [header index](headers.md): one line per header, by folder, each",
        "linking to its section here.",
        "",
    ]
    parsed = [(include, public_calls(path)) for label, folder, include, path in installed_headers()]
    comments = {}
    for include, (original, calls) in parsed:
        for scope, name, offset, end, override, _ in calls:
            comment = comment_of(original, offset, end, override)
            if any(comment) and (scope, name) not in comments:
                comments[(scope, name)] = comment

    def inherited(scope, name):
        """The comment of the same call in a base class, for an override without one of its own."""
        todo = list(BASES.get(scope.split("::")[-1], [])) if scope else []
        while todo:
            base = todo.pop(0)
            if (base, name) in comments:
                text, trailing = comments[(base, name)]
                return ("As " + base + "::" + name + ": " + text if text else text), trailing
            todo += BASES.get(base, [])
        return "", ""

    def qualified_types(scope, form):
        """The form with each type its class (or a base of it) declares named with that class, as a host writes
        it outside the class: `boost::shared_ptr<CAccountData::SubRequest>`."""
        owners, todo = {}, [scope.split("::")[-1]] if scope else []
        while todo:
            cls = todo.pop(0)
            for alias in (() if cls in TEMPLATES else MEMBER_TYPES.get(cls, ())):
                owners.setdefault(alias, cls)
            todo += BASES.get(cls, [])
        if not owners:
            return form
        words = re.compile(r"(?<![\w:.])(" + "|".join(sorted(map(re.escape, owners))) + r")(?=\s*(?:[\w&*<>,:]|$))")
        return words.sub(lambda m: owners[m.group(1)] + "::" + m.group(1), form)

    for include, (original, calls) in parsed:
        rows = []
        seen = {}
        lines = {}
        forms = {}
        own = {}    # key -> [(form, comment)] of later forms with a comment of their own
        for scope, name, offset, end, override, declared in calls:
            key = (scope, name)
            declared = qualified_types(scope, declared)
            comment = comment_of(original, offset, end, override)
            if key in seen:
                if not any(seen[key]) and any(comment):
                    seen[key] = comment
                elif (comment[0] and not comment[0].startswith("*(group)*") and comment != seen[key]
                      and declared not in forms[key]):
                    own.setdefault(key, []).append((declared, comment))
                if declared not in forms[key]:
                    forms[key].append(declared)
                continue
            forms[key] = [declared]
            seen[key] = comment
            rows.append(key)
            lines[key] = original.count("\n", 0, offset) + 1
        if not rows:
            continue
        out += ["## `<%s>`" % include, ""]
        for scope, name in rows:
            qualified = scope + "::" + name if scope else name
            word = re.compile(r"(?<![\w])" + re.escape(name) + r"(?!\w)")
            owner = re.compile(r"(?<![\w])" + re.escape(scope.split("::")[-1]) + r"(?!\w)") if scope else None
            named = [page for page, text in texts.items()
                     if qualified in text or (word.search(text) and (owner is None or owner.search(text)))]
            links = ", ".join("[%s](%s)" % (os.path.splitext(os.path.basename(p))[0], p) for p in named)
            text, trailing = seen[(scope, name)] if any(seen[(scope, name)]) else inherited(scope, name)
            summary_text = text
            if trailing:
                summary_text = summary_text + " (" + trailing + ")" if summary_text else trailing
            summary_text = summary_text or "(no comment)"
            out.append("- **`%s`** (line %d) · %s" % (qualified, lines[(scope, name)], links or "*header only*"))
            out += ["  - `%s`" % form for form in forms[(scope, name)]]
            comment = sentence_lines(summary_text, 112)
            out += ["  - " + comment[0]] + ["    " + line for line in comment[1:]]
            for form, (form_text, form_trailing) in own.get((scope, name), []):
                form_summary = form_text + (" (" + form_trailing + ")" if form_trailing else "")
                form_lines = sentence_lines("The form `%s`: %s" % (form, form_summary), 112)
                out += ["  - " + form_lines[0]] + ["    " + line for line in form_lines[1:]]
            owner_name = scope.split("::")[-1]
            for page, bullet, calls in quiet:
                if not any(called == name and (qualifier == owner_name if qualifier else page in named)
                           for qualifier, called in calls):
                    continue
                where = "[%s](%s#quiet-answers)" % (os.path.splitext(page)[0], page)
                quiet_lines = sentence_lines("*Quiet answer* (%s): %s" % (where, bullet), 112)
                out += ["  - " + quiet_lines[0]] + ["    " + line for line in quiet_lines[1:]]
        out.append("")
    return "\n".join(out)


def render():
    texts = pages()
    groups = []
    for label, folder, include, header in installed_headers():
        name = os.path.splitext(os.path.basename(header))[0]
        source = open(header, encoding="utf-8").read()
        # The header by its path or its file name, or any class it declares.
        names = [name] + re.findall(r"^(?:class|struct)\s+([A-Z]\w+)\b(?!;)", source, re.M)
        words = re.compile(r"(?<![\w/])(?:" + "|".join(re.escape(n) for n in names) + r")(?!\w)")
        named = [page for page, text in texts.items() if include in text or words.search(text)]
        links = ", ".join("[%s](%s)" % (os.path.splitext(os.path.basename(p))[0], p) for p in named)
        shown = "`<%s>`" % include
        if public_calls(header)[1]:
            shown = "[%s](calls.md#%s)" % (shown, re.sub(r"[^\w\- ]", "", shown.lower()).replace(" ", "-"))
        row = "| %s | %s | %s |" % (shown, summary(header), links or "not in the guide")
        if groups and groups[-1][:2] == (label, folder):
            groups[-1][2].append(row)
        else:
            groups.append((label, folder, [row]))
    out = [
        "# Header index",
        "",
        "Every installed header, by folder: what it holds (the first sentence of its own comment) and the guide",
        "pages that name it. Include a header by the path shown. The header's comments say what each call needs",
        "and answers; the pages say how the calls fit together. A header name links to its calls in the",
        "[call index](calls.md): each call's declaration, header line and comment. Names are in namespace",
        "`qnservice`, except those of the platform's top-level namespaces `net`, `persist`, `bson`, `utils`,",
        "`quoter`, `tools`, `zentar` and `qnlog` (not inside `qnservice`) and a few global names such as",
        "`ConfigCollector` (the list: [Headers](../HostGuide.md#headers-instead-of-varnelh)). Written by",
        "`scripts/header-index.py` (in the source tree).",
        "",
    ]
    for label, folder, rows in groups:
        out += ["## %s/ (%s)" % (folder, label), "", "| header | what it holds | guide |", "| --- | --- | --- |"]
        out += rows
        out.append("")
    return "\n".join(out)


def main():
    outputs = ((OUT, render()), (CALLS_OUT, render_calls()))
    if "--check" in sys.argv[1:]:
        stale = False
        for path, text in outputs:
            current = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            if current != text:
                sys.stderr.write("docs/guide/%s is out of date: run python3 scripts/header-index.py\n"
                                 % os.path.basename(path))
                stale = True
        return 1 if stale else 0
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
