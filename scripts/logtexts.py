#!/usr/bin/env python3
"""logtexts.py PROGRAM [--write]: the log-text page (docs/guide/logtexts.md) holds, below its marker line, what
PROGRAM (the built examples/logtexts.cpp) prints with --page. Checks that it does, or with --write rewrites the
page's part below the marker. Exits non-zero when the page is stale or the program fails."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(ROOT, "docs", "guide", "logtexts.md")
MARKER = "<!-- the rest is written by examples/logtexts.cpp --page -->\n"

env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
run = subprocess.run([sys.argv[1], "--page"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
if run.returncode != 0:
    sys.stderr.write("logtexts --page failed:\n" + run.stderr.decode("utf-8", "replace"))
    sys.exit(1)
printed = run.stdout.decode("utf-8")
text = open(PAGE, encoding="utf-8").read()
if MARKER not in text:
    sys.exit("docs/guide/logtexts.md has no marker line " + MARKER.strip())
head = text[:text.index(MARKER) + len(MARKER)]
wanted = head + "\n" + printed
if "--write" in sys.argv[2:]:
    open(PAGE, "w", encoding="utf-8").write(wanted)
    print("docs/guide/logtexts.md rewritten")
elif text != wanted:
    sys.exit("docs/guide/logtexts.md differs from what examples/logtexts.cpp prints: "
             "python3 scripts/logtexts.py <build>/examples/logtexts --write rewrites it")
else:
    print("log-text page: as the library writes the texts")
