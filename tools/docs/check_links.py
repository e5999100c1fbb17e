#!/usr/bin/python3
"""Checks that every relative link of the manual resolves: README.md and the pages of docs/.

A link's file or folder must exist, and a "#anchor" must name a heading of the page it points
to (the anchor a Markdown renderer makes of it: lower case, punctuation dropped, spaces to
hyphens, "-1", "-2" after repeats). Links with a scheme (https:, mailto:) and text in code
spans or fenced blocks are not links. Each broken link is one "ERROR: <file>:<line>: ..." line;
the status is 1 when any is broken.

Usage: check_links.py <repository folder>
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the tools' one opener of a file)

LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
DEFINITION = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+\1")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """Yields (line number, line) outside fenced blocks, with code spans blanked."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1) == fence:
                fence = None
            continue
        if opening:
            fence = opening.group(1)
            continue
        yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def slug(heading):
    text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", lambda m: m.group(1) or "", heading)
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def anchors(text):
    found, seen = set(), {}
    for _, line in prose_lines(text):
        heading = HEADING.match(line)
        if not heading:
            continue
        base = slug(heading.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def pages(root):
    listed = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    for folder, _, files in os.walk(docs):
        listed += [os.path.join(folder, name) for name in sorted(files) if name.endswith(".md")]
    return [page for page in listed if os.path.isfile(page)]


def targets(text):
    for number, line in prose_lines(text):
        for match in LINK.finditer(line):
            yield number, match.group(1)
        definition = DEFINITION.match(line)
        if definition:
            yield number, definition.group(1)


def broken_links(root):
    problems = []
    read = {}

    def text_of(path):
        if path not in read:
            read[path] = content_file.read_text(path)
        return read[path]

    for page in pages(root):
        name = os.path.relpath(page, root)
        for number, target in targets(text_of(page)):
            if SCHEME.match(target) or target.startswith("//"):
                continue
            path, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(resolved):
                problems.append(f"{name}:{number}: {target}: no file {os.path.relpath(resolved, root)}")
                continue
            if anchor and (not resolved.endswith(".md") or anchor not in anchors(text_of(resolved))):
                problems.append(f"{name}:{number}: {target}: no heading #{anchor} in "
                                f"{os.path.relpath(resolved, root)}")
    return problems


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if not os.path.isfile(os.path.join(argv[1], "README.md")):
        print(f"ERROR: {argv[1]}: no README.md", file=sys.stderr)
        return 1
    problems = broken_links(argv[1])
    for problem in problems:
        print(f"ERROR: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(content_file.run(lambda: main(sys.argv)))
