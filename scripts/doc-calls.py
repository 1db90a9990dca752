#!/usr/bin/env python3
"""Checks that a call written with its arguments in the README or the guide (`store->updateData(order, false)`)
has as many arguments as one of the call's declared forms in the call index (docs/guide/calls.md, written from
the installed headers), so a reader who copies it gets code that compiles. Arguments written as "..." or with
an optional part in brackets are not counted. Exits non-zero and lists the calls whose argument count no form
takes."""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(ROOT)
PAGES = ["README.md", "docs/HostGuide.md"] + sorted(
    "docs/guide/" + f for f in os.listdir("docs/guide")
    if f.endswith(".md") and f not in ("calls.md", "headers.md", "cookbook.md"))
# Not the library's calls: a std::atomic of the host, a record's name in parentheses.
IGNORED = {"flag->load()", "getCanOrderVolumeWithReason(New)"}
CALL = re.compile(r"(?:(\w+)(?:::|->|\.))?(\w+)\(((?:[^()]|\((?:[^()]|\([^()]*\))*\))*)\)")


def split_arguments(text):
    """The top-level arguments: commas inside brackets, templates and quoted texts do not split."""
    depth, parts, current, quoted, previous = 0, [], "", False, ""
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if not quoted:
            if ch in "([{" or (ch == "<" and (previous.isalnum() or previous == "_")):
                depth += 1
            elif ch in ")]}" or (ch == ">" and depth > 0 and not current.rstrip().endswith(("-", " "))):
                depth -= 1
        if ch == "," and depth == 0 and not quoted:
            parts.append(current)
            current = ""
        else:
            current += ch
        previous = ch
    if current.strip():
        parts.append(current)
    return [p.strip() for p in parts]


def declared_forms():
    """(fewest, most) arguments of each form, by full name and by the bare call name."""
    by_name = collections.defaultdict(set)
    by_full = collections.defaultdict(set)
    current = None
    for line in open("docs/guide/calls.md", encoding="utf-8"):
        entry = re.match(r"- \*\*`([^`]+)`\*\*", line)
        if entry:
            current = entry.group(1)
            continue
        form = re.match(r"  - `(.*)`\s*$", line)
        if not (form and current):
            continue
        name = current.split("::")[-1]
        signature = form.group(1)
        start = signature.find(name + "(")
        if start < 0:
            continue
        begin = start + len(name) + 1
        depth, end = 1, begin
        while end < len(signature) and depth:
            depth += {"(": 1, ")": -1}.get(signature[end], 0)
            end += 1
        parameters = split_arguments(signature[begin:end - 1])
        if parameters == ["void"]:
            parameters = []
        counts = (len([p for p in parameters if "=" not in p]), len(parameters))
        by_name[name].add(counts)
        by_full[current].add(counts)
    return by_name, by_full


def main():
    by_name, by_full = declared_forms()
    bad = []
    for page in PAGES:
        text = open(page, encoding="utf-8").read()
        for span in re.finditer(r"`([^`\n]+)`", text):
            for call in CALL.finditer(span.group(1)):
                owner, name, arguments = call.groups()
                if call.group(0) in IGNORED or "..." in arguments or "[" in arguments:
                    continue
                full = "%s::%s" % (owner, name) if owner else None
                forms = by_full.get(full) or by_name.get(name)
                if not forms:
                    continue
                count = len(split_arguments(arguments)) if arguments.strip() else 0
                if not any(low <= count <= high for low, high in forms):
                    line = text.count("\n", 0, span.start()) + 1
                    bad.append("%s:%d: `%s` has %d argument(s); the declared forms take %s" % (
                        page, line, call.group(0), count,
                        ", ".join("%d" % low if low == high else "%d to %d" % (low, high)
                                  for low, high in sorted(forms))))
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
