#!/usr/bin/env python3
"""Writes docs/guide/headers.md: every installed header with its own summary comment and the guide pages that
name it. With --check, fails when the file on disk differs from what would be written (run without it to update).
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "guide", "headers.md")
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
    text = " ".join(words)
    # The first sentence, or the text cut at a word.
    match = re.search(r"^(.*?\.)(\s|$)", text)
    if match and len(match.group(1)) <= SUMMARY_LIMIT:
        text = match.group(1)
    elif len(text) > SUMMARY_LIMIT:
        text = text[:SUMMARY_LIMIT].rsplit(" ", 1)[0] + " ..."
    return text.replace("|", "\\|")


def pages():
    found = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "docs", "guide", "*.md"))):
        if os.path.abspath(path) == OUT:
            continue
        found[os.path.basename(path)] = open(path, encoding="utf-8").read()
    found["../HostGuide.md"] = open(os.path.join(ROOT, "docs", "HostGuide.md"), encoding="utf-8").read()
    return found


def render():
    hidden = internal_headers()
    texts = pages()
    groups = []
    for top, label in (("base/data", "library"), ("platform", "platform stand-ins")):
        for folder in sorted(glob.glob(os.path.join(ROOT, top, "*"))):
            if not os.path.isdir(folder):
                continue
            rows = []
            for header in sorted(glob.glob(os.path.join(folder, "*.h"))):
                include = os.path.basename(folder) + "/" + os.path.basename(header)
                if top == "base/data" and include in hidden:
                    continue
                name = os.path.splitext(os.path.basename(header))[0]
                source = open(header, encoding="utf-8").read()
                # The header by its path or its file name, or any class it declares.
                names = [name] + re.findall(r"^(?:class|struct)\s+([A-Z]\w+)\b(?!;)", source, re.M)
                words = re.compile(r"(?<![\w/])(?:" + "|".join(re.escape(n) for n in names) + r")(?!\w)")
                named = [page for page, text in texts.items() if include in text or words.search(text)]
                links = ", ".join("[%s](%s)" % (os.path.splitext(os.path.basename(p))[0], p) for p in named)
                rows.append("| `<%s>` | %s | %s |" % (include, summary(header), links or "not in the guide"))
            if rows:
                groups.append((label, os.path.basename(folder), rows))
    out = [
        "# Header index",
        "",
        "Every installed header, by folder: what it holds (the first sentence of its own comment) and the guide",
        "pages that name it. Include a header by the path shown. The header's comments say what each call needs",
        "and answers; the pages say how the calls fit together. Written by `scripts/header-index.py` (in the source tree).",
        "",
    ]
    for label, folder, rows in groups:
        out += ["## %s/ (%s)" % (folder, label), "", "| header | what it holds | guide |", "| --- | --- | --- |"]
        out += rows
        out.append("")
    return "\n".join(out)


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        current = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if current != text:
            sys.stderr.write("docs/guide/headers.md is out of date: run python3 scripts/header-index.py\n")
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
