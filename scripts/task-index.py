#!/usr/bin/env python3
"""Writes docs/guide/tasks.md: every task of the guide on one page, one row each, with its call and where it is
shown. The rows come from the "Tasks at a glance" list of each subsystem page, from the host guide's "Not
computed here" list and from each page's "Not in this library" list, so the page says no more than they do and
stays as they are. With --check nothing is written; the exit status says whether the page is current."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GUIDE = ROOT / "docs" / "guide"
PAGE = GUIDE / "tasks.md"

PAGES = [
    ("store.md", "Data center and account store"),
    ("records.md", "Record helpers and translation"),
    ("datahelper.md", "Data helper services"),
    ("calc.md", "Order, deal, position and fee calculations"),
    ("commands.md", "Order commands, conditions and operation helpers"),
    ("riskcontrol.md", "Risk-control rule catalogue"),
    ("market.md", "Reference and market data"),
]
TASKS_HEADING = "## Tasks at a glance: call, needs first, answers without it"
# The classes the guide's usual receiver names stand for.
RECEIVERS = {
    "store": ("CAccountData",), "account": ("CAccountData", "CAccountInfo"), "main": ("CAccountData",),
    "dataCenter": ("IDataCenter", "DataCenter"), "dc": ("IDataCenter", "DataCenter"),
    "feeCenter": ("IFeeCenter", "CMemoryFeeCenter"), "instCenter": ("IInstrumentCenter", "CMemoryInstrumentCenter"),
    "primitive": ("IPrimitive", "CMemoryPrimitive"), "record": ("IData",), "translator": ("CDataTranslator",),
}
TASKS_ANCHOR = "tasks-at-a-glance-call-needs-first-answers-without-it"
NOT_HEADING = "## Not in this library"
NOT_ANCHOR = "not-in-this-library"


def section(text, heading):
    """The lines under a heading, up to the next heading of its level or above."""
    lines = text.split("\n")
    start = lines.index(heading) + 1
    level = heading.split(" ")[0]
    end = next((k for k in range(start, len(lines))
                if re.match(r"^#{1,%d} " % len(level), lines[k])), len(lines))
    return lines[start:end]


def calls_of(text, most=3):
    """The first code spans of a text that name calls (a call, a member, a class's static); the first spans of any
    kind when none does."""
    spans = re.findall(r"`([^`]+)`", text)
    named = [s for s in spans if re.search(r"\(|::|->", s) and not s.endswith(".h")]
    spans = named or [s for s in spans if not s.endswith(".h")]
    if not spans:
        return "none" if text.strip().lower().startswith("none") else ""
    shown = ", ".join(f"`{s}`" for s in spans[:most])
    return ("none: " if text.strip().lower().startswith("none") else "") + shown


def relink(links, page):
    """Links of a page rewritten for tasks.md, which sits beside it."""
    def fix(match):
        target = match.group(2)
        if target.startswith("#"):
            target = page + target
        return f"[{match.group(1)}]({target})"
    return re.sub(r"\[([^\]]+)\]\(([^)]+)\)", fix, links)


def bullet_entries(lines):
    """(task, call text, needs text, shown-in text) of the bullet form: "- **task**" with "*call*", "*needs first /
    answers without it*" and "*shown in*" items."""
    entries = []
    current = None
    field = None
    for line in lines:
        top = re.match(r"^- \*\*(.+?)\*\*\s*$", line)
        if top:
            current = {"task": top.group(1), "call": "", "needs": "", "shown": ""}
            entries.append(current)
            field = None
            continue
        if current is None:
            continue
        item = re.match(r"^  - \*([^*]+)\*:\s?(.*)$", line)
        if item:
            name = item.group(1)
            field = {"call": "call", "shown in": "shown", "needs first / answers without it": "needs"}.get(name)
            if field:
                current[field] = item.group(2)
            continue
        if field and line.startswith("    "):
            current[field] += " " + line.strip()
        elif not line.strip():
            field = None
    return [(e["task"], e["call"], e["needs"], e["shown"]) for e in entries]


def table_entries(lines):
    """(task, call text, needs text, shown-in text) of the table form: task | call | needs | shown in."""
    entries = []
    tables = []
    for line in lines:
        if line.startswith("| "):
            if not tables or tables[-1] is None:
                tables.append([])
            tables[-1].append(line)
        elif tables and tables[-1] is not None:
            tables.append(None)
    for rows in (t for t in tables if t):
        header = [c.strip() for c in rows[0].strip().strip("|").split(" | ")]
        if header[:2] != ["task", "call"]:
            continue
        shown = len(header) - 1
        for row in rows[2:]:
            cells = [c.strip() for c in re.split(r"(?<!\\)\|", row.strip().strip("|"))]
            if len(cells) < len(header):
                continue
            entries.append((cells[0], cells[1], cells[2] if shown > 2 else "", cells[shown]))
    return entries


def call_index():
    """The call index as qualified name -> (forms, anchor of its header's section), and bare name -> qualified
    names."""
    forms = {}
    by_name = {}
    section = ""
    current = None
    for line in (GUIDE / "calls.md").read_text(encoding="utf-8").split("\n"):
        heading = re.match(r"^## (.+)$", line)
        if heading:
            section = re.sub(r"[^\w\- ]", "", heading.group(1).strip().lower()).replace(" ", "-")
            current = None
            continue
        entry = re.match(r"^- \*\*`([^`]+)`\*\*", line)
        if entry:
            current = entry.group(1)
            forms.setdefault(current, ([], section))
            by_name.setdefault(current.split("::")[-1], []).append(current)
            continue
        # An entry's lines are indented; its forms are the items that are one code span with a call in it.
        form = re.match(r"^  - `(.+)`$", line)
        if current and form and "(" in form.group(1):
            forms[current][0].append(form.group(1))
        elif not line.startswith("  "):
            current = None
    return forms, by_name


def declared(call_text, index):
    """The declared form of the row's call, and the link to its entry's section of the call index."""
    forms, by_name = index
    for span in re.findall(r"`([^`]+)`", call_text):
        names = re.findall(r"(?:(\w+)->)?([A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)\s*(?:<[^()]*>)?\(", span)
        for receiver, name in reversed(names):
            found = [name] if name in forms else by_name.get(name.split("::")[-1], [])
            if "::" in name:
                found = [q for q in found if q.endswith(name)] or found
            if len(found) > 1 and receiver in RECEIVERS:
                found = [q for q in found if q.split("::")[0] in RECEIVERS[receiver]] or found
            if len(found) == 1 and forms[found[0]][0]:
                form, section = best_form(span, name, forms[found[0]][0]), forms[found[0]][1]
                return f"`{form}` ([index](calls.md#{section}))"
    return ""


def arguments(text, start):
    """The top-level arguments of the call whose opening parenthesis is at text[start]."""
    depth, args, current = 0, [], ""
    for k, ch in enumerate(text[start:], start):
        if ch == ">" and text[k - 1] == "-":
            pass  # a member access ("store->getKey()"), not a closing bracket
        elif ch in "(<[{":
            depth += 1
            if depth == 1:
                continue
        elif ch in ")>]}":
            depth -= 1
            if depth == 0:
                break
        if depth == 1 and ch == ",":
            args.append(current.strip())
            current = ""
        else:
            current += ch
    args.append(current.strip())
    return [a for a in args if a]


def best_form(span, name, candidates):
    """Of an overloaded call's forms, the one the row means: the same number of arguments, then the most of the
    row's argument words among its parameter names; the first form when none matches."""
    at = span.rfind(name.split("::")[-1] + "(")
    if at < 0 or len(candidates) == 1:
        return candidates[0]
    row_args = arguments(span, at + len(name.split("::")[-1]))
    words = {w.lower() for a in row_args for w in re.findall(r"[A-Za-z]+", a)}

    def score(form):
        bracket = form.find("(", form.find(name.split("::")[-1]))
        params = arguments(form, bracket) if bracket >= 0 else []
        same_count = len(params) == len(row_args)
        named = sum(1 for p in params if any(w[:5] in p.lower() for w in words if len(w) > 2))
        return (same_count, named)

    return max(candidates, key=score)


def page_text():
    index = call_index()
    out = ["# Every task on one page", "",
           "One entry per task of the guide. Its first line is the task, the call that does it and where it is shown;",
           "under it, what the call needs first and what it answers without it, then its declared form (the form the",
           "entry names in the call index, with a link to its header's entries). Grep this page for a word of the",
           "task; for a user's phrase (\"good till cancelled\", \"daily change\", \"black list\") look in [the index by",
           "word](../HostGuide.md#index-by-word) too. Tasks that no call does come first: check them before looking",
           "for a call. A first program of ten tasks, one per subsystem: [Ten first tasks](first.md). Read once, before",
           "the entries: [the units and conventions](../HostGuide.md#units-and-conventions) every call takes (market",
           "spellings, flags as characters, quote lots, seconds or milliseconds, the numbers with no name) and [the quiet",
           "answers met most](../HostGuide.md#the-quiet-answers-met-most).", ""]
    out += ["Each entry comes from a",
           "page's \"Tasks at a glance\" list: read the call's entry in [the call index](calls.md) too before relying",
           "on a figure. The recipes of checked code are listed at the top of [the cookbook](cookbook.md). This page",
           "is written by `scripts/task-index.py` from those lists; edit them, not this page.", ""]
    sections = []
    host = (ROOT / "docs" / "HostGuide.md").read_text(encoding="utf-8")
    lines = host.split("\n")
    start = lines.index("**8. Not computed here: what the host does itself**") + 1
    end = next(k for k in range(start, len(lines)) if lines[k].startswith("## "))
    body = ["From [Not computed here](../HostGuide.md#quick-reference-task--call): tasks the host does itself.",
            "Each says \"none\", then the nearest call and what it answers; the few entries with no \"none\" are",
            "tasks often taken for the host's that a call does do, their call first as on the pages below.", ""]
    for task, call, needs, shown in bullet_entries(lines[start:end]):
        fixed = []
        for text in (needs, shown):
            text = re.sub(r"\]\(guide/", "](", text)
            fixed.append(re.sub(r"\]\(#", "](../HostGuide.md#", text))
        body += entry(task, calls_of(call), fixed[1], fixed[0], "", "the nearest call answers")
    # Each page's own "Not in this library" list too, so one section holds every task no call does.
    body += ["The pages' own lists of tasks no call does, as each page gives them:", ""]
    for page, title in PAGES:
        text = (GUIDE / page).read_text(encoding="utf-8")
        # Relinked as one text: a link's words may break across lines.
        lines = relink("\n".join(section(text, NOT_HEADING)), page).split("\n")
        items = [line for line in lines if line.startswith(("- ", "  ")) and line.strip()]
        body += [f"**{title}** ([{page}]({page}#{NOT_ANCHOR})):", ""] + items + [""]
    sections.append(("What the host does itself", body))
    for page, title in PAGES:
        text = (GUIDE / page).read_text(encoding="utf-8")
        lines = section(text, TASKS_HEADING)
        body = [f"From [{page}]({page}#{TASKS_ANCHOR}).", ""]
        for task, call, needs, shown in bullet_entries(lines) + table_entries(lines):
            body += entry(relink(task, page), calls_of(call), relink(shown, page), relink(needs, page),
                          declared(call, index))
        sections.append((title, body))
    sys.path.insert(0, str(ROOT / "scripts"))
    anchor = __import__("cookbook").anchor  # the heading anchors doc-links.py checks
    out.append("Sections: " + ", ".join(f"[{title}](#{anchor(title)})" for title, _ in sections) + ".")
    out.append("")
    for title, body in sections:
        out += [f"## {title}", ""] + body + [""]
    return "\n".join(out[:-1]) + "\n"


def entry(task, call, shown, needs, form, label="needs / without it"):
    """A task's entry: its first line says what to call and where it is shown, the lines under it the rest."""
    first = f"- **{task}**: {call or 'none'}"
    if shown.strip():
        first += f" · {shown.strip()}"
    lines = [first]
    if needs.strip() and needs.strip() != "—":
        lines.append(f"  - {label}: {needs.strip()}")
    if form.strip():
        lines.append(f"  - declared: {form.strip()}")
    return lines


def main():
    text = page_text()
    if "--check" in sys.argv[1:]:
        current = PAGE.read_text(encoding="utf-8") if PAGE.exists() else ""
        if current != text:
            print("docs/guide/tasks.md is not current: run python3 scripts/task-index.py", file=sys.stderr)
            return 1
        return 0
    PAGE.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
