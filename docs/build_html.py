#!/usr/bin/python3
"""Builds the HTML manual: docs/build_html.py OUTDIR PAGE.md...

Each Markdown page becomes OUTDIR/PAGE.html with the page's first heading as
its title and a link back to the contents. Needs python3-markdown.
"""
import html
import os
import sys

import markdown

TEMPLATE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title} - Tolvane manual</title>
<link rel="stylesheet" href="manual.css">
</head>
<body>
{nav}
{body}
</body>
</html>
"""

STYLE = """body { font-family: sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; color: #222; }
pre, code { font-family: monospace; background: #f3f3f0; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
nav { font-size: 90%; margin-bottom: 1.5em; }
"""


def title_of(text, fallback):
    for line in text.splitlines():
        if line.startswith("# "):
            return line[2:].strip()
    return fallback


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: build_html.py OUTDIR PAGE.md...")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for page in sys.argv[2:]:
        name = os.path.splitext(os.path.basename(page))[0]
        with open(page, encoding="utf-8") as f:
            text = f.read()
        body = markdown.markdown(text, extensions=["tables", "fenced_code"])
        nav = "" if name == "index" else '<nav><a href="index.html">Contents</a></nav>'
        with open(os.path.join(out, name + ".html"), "w", encoding="utf-8") as f:
            f.write(TEMPLATE.format(title=html.escape(title_of(text, name)), nav=nav, body=body))
    with open(os.path.join(out, "manual.css"), "w", encoding="utf-8") as f:
        f.write(STYLE)


if __name__ == "__main__":
    main()
