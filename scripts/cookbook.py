#!/usr/bin/env python3
"""Writes docs/guide/cookbook.md from the recipes of examples/cookbook_*.cpp.

A recipe in a cookbook program:

    // recipe: Title of the task
    // One or more comment lines: what it does, what to watch.
    // needs: what must be in place before its calls give their figures (centres, records, settings).
    // without it: what the calls answer then, and the line they write (or "no line").
    // see: store.md#anchor calc.md#other-anchor
    ...code, shown as it is...
    // end recipe

The page names, under each recipe's box, the installed headers that declare the classes its code names
(a class, struct, enum or namespace declared in one header only), and the functions of its program outside the
recipes that it calls; those are shown after the program's recipes, so the page holds all the code a recipe runs. Every recipe has its "needs" and "without it" lines (each may go on over further comment lines); the page
shows them in a box above the code. The code between the "see" line and "end recipe" is what the page shows,
so the page holds exactly what scripts/test.sh compiles and runs. With --check nothing is written; the exit status says whether the page is
current.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "guide" / "cookbook.md"

# Order and titles of the programs on the page.
PROGRAMS = [
    ("cookbook_store.cpp", "Data center and account store"),
    ("cookbook_records.cpp", "Record helpers and translation"),
    ("cookbook_datahelper.cpp", "Data helper services"),
    ("cookbook_calc.cpp", "Order, deal, position and fee calculations"),
    ("cookbook_commands.cpp", "Order commands, conditions and operation helpers"),
    ("cookbook_riskcontrol.cpp", "Risk-control rule catalogue"),
    ("cookbook_market.cpp", "Reference and market data"),
    ("cookbook_quotes.cpp", "Quotes, ticks, volumes and rates"),
]


def declaring_headers():
    """Class, struct, enum and namespace name -> the installed header that declares it (names declared in two
    headers are left out: qnservice, utils)."""
    sys.path.insert(0, str(ROOT / "scripts"))
    import importlib
    index = importlib.import_module("header-index")
    found = {}
    for _, _, include, path in index.installed_headers():
        source = index.blank_comments(pathlib.Path(path).read_text(encoding="utf-8"))
        for m in re.finditer(r"\b(?:class|struct|namespace|enum(?:\s+class)?)\s+(?:QN\w*\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?[:{]",
                             source):
            found.setdefault(m.group(1), set()).add(include)
    # std is opened by a header for its hash specialisations only.
    return {name: next(iter(headers)) for name, headers in found.items() if len(headers) == 1 and name != "std"}


def outside_namespace():
    """Class name -> its namespace, for the classes the call index lists in a namespace other than qnservice
    (net::CFakeQuoteServer): a recipe's program may name them unqualified after a using-declaration."""
    found = {}
    calls = ROOT / "docs" / "guide" / "calls.md"
    for m in re.finditer(r"^- \*\*`([a-z]\w*)::([A-Z]\w*)(?:::|`)", calls.read_text(encoding="utf-8"), flags=re.M):
        found.setdefault(m.group(2), m.group(1))
    return found


def qualified_names(code, namespaces):
    """The classes outside qnservice that the code names without their namespace."""
    text = "\n".join(l.split("//")[0] for l in code)
    return sorted({f"{namespaces[n]}::{n}" for n in re.findall(r"(?<![\w:])([A-Z]\w*)\b", text) if n in namespaces})


def headers_named(code, declared):
    names = set(re.findall(r"\b[A-Za-z_]\w*\b", "\n".join(l.split("//")[0] for l in code)))
    return sorted({declared[n] for n in names if n in declared})


def anchor(title):
    text = title.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def dedent(lines):
    body = [l for l in lines if l.strip()]
    if not body:
        return lines
    cut = min(len(l) - len(l.lstrip(" ")) for l in body)
    return [l[cut:] if l.strip() else "" for l in lines]


def parse(path):
    recipes = []
    lines = path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        m = re.match(r"\s*// recipe: (.+)$", lines[i])
        if not m:
            i += 1
            continue
        title = m.group(1).strip()
        start = i
        i += 1
        about = []
        parts = {"needs": [], "without it": []}
        current = about
        see = []
        while i < len(lines):
            s = re.match(r"\s*// see: (.+)$", lines[i])
            if s:
                see = s.group(1).split()
                i += 1
                break
            c = re.match(r"\s*// ?(.*)$", lines[i])
            if not c:
                sys.exit(f"{path.name}:{start + 1}: recipe '{title}' has no '// see:' line before its code")
            p = re.match(r"(needs|without it): (.+)$", c.group(1))
            if p:
                if parts[p.group(1)]:
                    sys.exit(f"{path.name}:{i + 1}: recipe '{title}' has two '{p.group(1)}:' lines")
                current = parts[p.group(1)]
                current.append(p.group(2))
            else:
                current.append(c.group(1))
            i += 1
        for key, text in parts.items():
            if not text:
                sys.exit(f"{path.name}:{start + 1}: recipe '{title}' has no '// {key}:' line")
        code = []
        while i < len(lines) and not re.match(r"\s*// end recipe\s*$", lines[i]):
            if re.match(r"\s*// recipe: ", lines[i]):
                sys.exit(f"{path.name}:{i + 1}: recipe '{title}' has no '// end recipe'")
            code.append(lines[i])
            i += 1
        if i == len(lines):
            sys.exit(f"{path.name}:{start + 1}: recipe '{title}' has no '// end recipe'")
        while code and not code[0].strip():
            code.pop(0)
        while code and not code[-1].strip():
            code.pop()
        join = lambda block: " ".join(a.strip() for a in block if a.strip())
        recipes.append((title, join(about), join(parts["needs"]), join(parts["without it"]), see, dedent(code),
                        start + 1))
        i += 1
    return recipes


def defined_function(line):
    """The name of the function whose definition starts on the line (not main, not a declaration), else None."""
    m = re.match(r"^[A-Za-z_][\w:<>,\s*&]*?\b(\w+)\(", line)
    if m and m.group(1) != "main" and not line.rstrip().endswith(";"):
        return m.group(1)
    return None


def helpers(path):
    """The functions a program defines outside its recipes, which recipes call: (name, lines with the comment
    above the function, line number)."""
    lines = path.read_text(encoding="utf-8").splitlines()
    inside = False
    found = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if re.match(r"\s*// recipe: ", line):
            inside = True
        elif re.match(r"\s*// end recipe\s*$", line):
            inside = False
        elif not inside:
            name = defined_function(line)
            if name:
                start = i
                while start > 0 and lines[start - 1].startswith("//") and not re.match(r"// (recipe|end recipe)", lines[start - 1]):
                    start -= 1
                end = i
                while end < len(lines) and lines[end] != "}":
                    end += 1
                found.append((name, lines[start:end + 1], i + 1))
                i = end
        i += 1
    return found


def helpers_anchor(name):
    return anchor(f"Helpers of {name}")


def link(target):
    page, _, frag = target.partition("#")
    label = page[:-3] if page.endswith(".md") else page
    if page == "HostGuide.md":
        page = "../HostGuide.md"
    return f"[{label}]({page}#{frag})" if frag else f"[{label}]({page})"


def render():
    out = [
        "# Cookbook",
        "",
        "Short recipes, one host task each, grouped by subsystem. Every recipe is cut from a program in",
        "`examples/` (`cookbook_<subsystem>.cpp`), which `bash scripts/test.sh` builds against the installed",
        "package and runs, once as it is and once under valgrind's leak check; each recipe checks its own figures",
        "and the program exits non-zero when one is wrong. So the code below is exactly what is compiled and run.",
        "A recipe uses the set-up at the top of its program (shown as that program's first recipe) and the",
        "`check` helper there; the box above each recipe's code says what must be in place first and what",
        "its calls answer without it; the line under the box names the headers that declare the classes the",
        "recipe uses (`<Varnel.h>` includes every one), and any helper function of its program it calls, shown after the",
        "program's recipes or, when another recipe defines it, linked to that recipe; the pages linked after it say why it works. This page is",
        "written by `scripts/cookbook.py` from those programs.",
        "",
    ]
    declared = declaring_headers()
    namespaces = outside_namespace()
    sections = []
    seen = set()
    for name, heading in PROGRAMS:
        path = ROOT / "examples" / name
        if not path.exists():
            continue
        recipes = parse(path)
        sections.append((name, heading, recipes))
    for name, heading, recipes in sections:
        out.append(f"- [{heading}](#{anchor(heading)}) (`examples/{name}`)")
        for title, *_ in recipes:
            a = anchor(title)
            if a in seen:
                sys.exit(f"{name}: two recipes are titled '{title}'")
            seen.add(a)
            out.append(f"  - [{title}](#{a})")
    out.append("")
    for name, heading, recipes in sections:
        out += [f"## {heading}", "", f"From `examples/{name}`.", ""]
        bodies = ["\n".join(l.split("//")[0] for l in r[5]) for r in recipes]
        own = [h for h in helpers(ROOT / "examples" / name)
               if any(re.search(r"\b%s\(" % re.escape(h[0]), b) for b in bodies)]
        # Functions a recipe defines (the set-up recipe's, mostly) that other recipes call.
        defined = {}
        for r in recipes:
            for l in r[5]:
                function = defined_function(l)
                if function:
                    defined.setdefault(function, r[0])
        for title, about, needs, without, see, code, line in recipes:
            out += [f"### {title}", ""]
            out += [f"> **Needs first:** {needs}", ">", f"> **Without it:** {without}", ""]
            headers = headers_named(code, declared)
            if headers:
                qualified = qualified_names(code, namespaces)
                out += ["Headers: " + ", ".join(f"`<{h}>`" for h in headers) + "." +
                        (" Named unqualified here, declared as " + ", ".join(f"`{q}`" for q in qualified) +
                         " (the program's using-declarations)." if qualified else ""), ""]
            body = "\n".join(l.split("//")[0] for l in code)
            called = [h for h, _, _ in own if re.search(r"\b%s\(" % re.escape(h), body)]
            elsewhere = {}
            for h, t in defined.items():
                if t != title and h not in ("check", "near") and re.search(r"\b%s\(" % re.escape(h), body):
                    elsewhere.setdefault(t, []).append(h)
            if elsewhere:
                out += ["Functions it calls from another recipe: " + "; ".join(
                    ", ".join(f"`{h}`" for h in hs) + f" ([{t}](#{anchor(t)}))" for t, hs in elsewhere.items()) + ".", ""]
            if called:
                out += ["Helpers it calls, shown under [Helpers of " + name + "](#" + helpers_anchor(name) + "): " +
                        ", ".join(f"`{h}`" for h in called) + ".", ""]
            if about:
                out += [about, ""]
            out += ["```cpp"] + code + ["```", ""]
            if see:
                out += ["See " + ", ".join(link(t) for t in see) + f". (`examples/{name}`, line {line}.)", ""]
            else:
                out += [f"(`examples/{name}`, line {line}.)", ""]
        if own:
            out += [f"### Helpers of {name}", "",
                    f"The functions of `examples/{name}` outside its recipes, which the recipes above call.", ""]
            for helper, lines, line in own:
                out += ["```cpp"] + lines + ["```", "", f"(`examples/{name}`, line {line}.)", ""]
    return "\n".join(out).rstrip("\n") + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        current = PAGE.read_text(encoding="utf-8") if PAGE.exists() else ""
        if current != text:
            sys.exit("docs/guide/cookbook.md is not current: run python3 scripts/cookbook.py")
        return
    PAGE.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
