#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Quilltag's HTML help file: every help context number that the program opens has exactly
# one topic anchor (id="context-N"), every link inside the file leads to an existing id, ids are
# unique, nothing is loaded from outside the file, and the file decodes as UTF-8 and parses with
# every element properly closed and nested.
#
# Usage: check-help.sh [HELP_FILE [CONTEXT_NUMBERS_FILE]]
# Defaults: quilltag.html and context-numbers.txt beside this script. The numbers file holds one
# context number per line; blank lines are allowed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
html=${1:-$here/quilltag.html}
numbers=${2:-$here/context-numbers.txt}

if [[ ! -f $html || ! -s $html ]]; then
    echo "check-help: help file missing or empty: $html" >&2
    exit 1
fi
if [[ ! -f $numbers ]]; then
    echo "check-help: context number list missing: $numbers" >&2
    exit 1
fi
if ! command -v python3 >/dev/null; then
    echo "check-help: python3 is needed" >&2
    exit 1
fi

python3 -c '
import re
import sys
from collections import Counter
from html.parser import HTMLParser

html_path, numbers_path = sys.argv[1], sys.argv[2]
problems = []

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
FOREIGN = {"script", "link", "iframe", "img", "object", "embed", "audio", "video", "source"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.ids = []
        self.links = []
        self.charset = None
        self.style_text = []

    def where(self):
        line, column = self.getpos()
        return f"line {line}, column {column + 1}"

    def handle_starttag(self, tag, attrs):
        self.visit(tag, attrs)
        if tag not in VOID:
            self.stack.append((tag, self.where()))

    def handle_startendtag(self, tag, attrs):
        self.visit(tag, attrs)
        if tag not in VOID:
            problems.append(f"{self.where()}: <{tag}/> is not a void element; close it with </{tag}>")

    def handle_endtag(self, tag):
        if tag in VOID:
            problems.append(f"{self.where()}: end tag </{tag}> for a void element")
            return
        if not self.stack:
            problems.append(f"{self.where()}: </{tag}> closes nothing")
            return
        open_tag, opened_at = self.stack[-1]
        if open_tag != tag:
            problems.append(f"{self.where()}: </{tag}> found while <{open_tag}> from {opened_at} is open")
            if any(t == tag for t, _ in self.stack):
                while self.stack and self.stack[-1][0] != tag:
                    self.stack.pop()
                self.stack.pop()
            return
        self.stack.pop()

    def handle_data(self, data):
        if self.stack and self.stack[-1][0] == "style":
            self.style_text.append(data)

    def visit(self, tag, attrs):
        if tag in FOREIGN:
            problems.append(f"{self.where()}: <{tag}> is not allowed; the help file stands alone")
        for name, value in attrs:
            value = value or ""
            if name == "id":
                self.ids.append((value, self.where()))
            elif name == "href":
                self.links.append((value, self.where()))
            elif name == "src" or name.startswith("on"):
                problems.append(f"{self.where()}: attribute {name} is not allowed")
            elif name == "style" and re.search(r"url\(|@import", value, re.I):
                problems.append(f"{self.where()}: style loads an outside resource")
        if tag == "meta":
            values = dict(attrs)
            if "charset" in values:
                self.charset = (values["charset"] or "").lower()


try:
    with open(html_path, "rb") as f:
        text = f.read().decode("utf-8")
except UnicodeDecodeError as error:
    sys.exit(f"check-help: {html_path} is not valid UTF-8: {error}")

if not text.lstrip().lower().startswith("<!doctype html>"):
    problems.append("the file does not begin with <!DOCTYPE html>")

checker = Checker()
try:
    checker.feed(text)
    checker.close()
except Exception as error:
    problems.append(f"the HTML parser failed: {error}")

for tag, opened_at in checker.stack:
    problems.append(f"<{tag}> from {opened_at} is never closed")
if checker.charset != "utf-8":
    problems.append("<meta charset=\"utf-8\"> is missing")
if re.search(r"url\(|@import", "".join(checker.style_text), re.I):
    problems.append("the style sheet loads an outside resource")

id_count = Counter(value for value, _ in checker.ids)
for value, at in checker.ids:
    if not value:
        problems.append(f"{at}: empty id")
for value, count in sorted(id_count.items()):
    if count > 1:
        problems.append(f"id \"{value}\" is used {count} times")

known = set(id_count)
for href, at in checker.links:
    if href.startswith("#"):
        if href[1:] not in known:
            problems.append(f"{at}: link {href} leads to no id")
    elif not re.match(r"(https?|mailto):", href):
        problems.append(f"{at}: link \"{href}\" points outside the file")

with open(numbers_path, encoding="utf-8") as f:
    numbers = []
    for line_number, line in enumerate(f, 1):
        line = line.strip()
        if not line:
            continue
        if not line.isdigit():
            problems.append(f"{numbers_path}:{line_number}: \"{line}\" is not a context number")
            continue
        numbers.append(int(line))
if not numbers:
    problems.append(f"{numbers_path} lists no context numbers")
for number, count in sorted(Counter(numbers).items()):
    if count > 1:
        problems.append(f"{numbers_path}: context number {number} is listed {count} times")
for number in sorted(set(numbers)):
    count = id_count.get(f"context-{number}", 0)
    if count != 1:
        problems.append(f"context number {number}: expected one element with id=\"context-{number}\", found {count}")

if problems:
    print(f"check-help: {html_path}: {len(problems)} problem(s)", file=sys.stderr)
    for problem in problems:
        print(f"  {problem}", file=sys.stderr)
    sys.exit(1)

internal = sum(1 for href, _ in checker.links if href.startswith("#"))
print(f"check-help: {html_path}: {len(set(numbers))} context topics, {len(known)} ids, "
      f"{internal} internal links, all good")
' "$html" "$numbers"
