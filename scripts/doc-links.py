#!/usr/bin/env python3
"""Checks that every relative link of the README and the guide names a file that exists and, for a page, a heading
that exists on it (GitHub's anchor form), and that a code block marked as a file's copy shows that file as it is.
Exits non-zero and lists the broken links and stale copies otherwise."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(ROOT)
FILES = ["README.md", "docs/HostGuide.md"] + sorted(
    "docs/guide/" + f for f in os.listdir("docs/guide") if f.endswith(".md"))


def anchors(path):
    found = set()
    fenced = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        match = re.match(r"^#+\s+(.*)", line)
        if match and not fenced:
            text = re.sub(r"[^\w\- ]", "", match.group(1).strip().lower())
            found.add(text.replace(" ", "-"))
    return found


bad = []
# A fenced block right after "<!-- file: PATH -->" shows that file of the source tree as it is.
for page in FILES:
    text = open(page, encoding="utf-8").read()
    for match in re.finditer(r"<!-- file: (\S+) -->\n```\w*\n(.*?)```", text, flags=re.S):
        shown = os.path.join(ROOT, match.group(1))
        if not os.path.exists(shown):
            bad.append(f"{page}: shows {match.group(1)}: no such file")
        elif open(shown, encoding="utf-8").read() != match.group(2):
            bad.append(f"{page}: the block after <!-- file: {match.group(1)} --> differs from the file")
for page in FILES:
    text = re.sub(r"```.*?```", "", open(page, encoding="utf-8").read(), flags=re.S)
    for match in re.finditer(r"\]\(([^)\s]+)\)", text):
        link = match.group(1)
        if link.startswith(("http://", "https://", "mailto:")):
            continue
        path, _, anchor = link.partition("#")
        target = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not os.path.exists(target):
            bad.append(f"{page}: {link}: no such file")
        elif anchor and target.endswith(".md") and anchor not in anchors(target):
            bad.append(f"{page}: {link}: no such heading")
for line in bad:
    print(line)
sys.exit(1 if bad else 0)
