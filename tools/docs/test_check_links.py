#!/usr/bin/python3
"""Checks check_links.py on small manuals: sound links pass, and each broken one is named with
its page and line.

Usage: test_check_links.py
"""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_links.py")

SOUND_PAGE = """# Page

## Shell and front end
## Notes
## Notes

Links: [up](../README.md#run), [self](#shell-and-front-end), [repeat](#notes-1),
[folder](../tools/), [web](https://example.com/x.md), [mail](mailto:someone@example.com).
A code span is no link: `[x](missing.md)`.

```
[neither is a fenced block](missing.md)
```

[defined]: ../README.md
"""

# (case, README text, the text the one error line must hold); each README is added to a sound
# manual whose page is SOUND_PAGE.
BROKEN = [
    ("missing file", "# R\n## Run\n\nSee [it](docs/gone.md).\n", "README.md:4: docs/gone.md: no file"),
    ("missing anchor", "# R\n## Run\n\n[x](docs/page.md#nowhere)\n", "README.md:4: docs/page.md#nowhere: no heading"),
    ("anchor in own page", "# R\n## Run\n\n[x](#running)\n", "README.md:4: #running: no heading"),
    ("anchor of a picture", "# R\n## Run\n\n![x](tools/pic.png#top)\n", "no heading #top"),
    ("third repeat", "# R\n## Run\n\n[x](docs/page.md#notes-2)\n", "no heading #notes-2"),
    ("broken definition", "# R\n## Run\n\n[ref]: docs/none.md\n", "README.md:4: docs/none.md: no file"),
]


def manual(folder, readme):
    os.makedirs(os.path.join(folder, "docs"))
    os.makedirs(os.path.join(folder, "tools"))
    with open(os.path.join(folder, "tools", "pic.png"), "wb") as f:
        f.write(b"\x89PNG")
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write(readme)
    with open(os.path.join(folder, "docs", "page.md"), "w") as f:
        f.write(SOUND_PAGE)


def check(folder):
    return subprocess.run([sys.executable, CHECKER, folder], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        sound = os.path.join(scratch, "sound")
        manual(sound, "# R\n\n## Run\n\n[page](docs/page.md#notes) ![pic](tools/pic.png) [docs](docs/)\n")
        result = check(sound)
        if result.returncode != 0 or result.stderr:
            failures.append(f"a sound manual fails: {result.stderr.strip()}")
        for case, readme, expected in BROKEN:
            folder = os.path.join(scratch, case.replace(" ", "_"))
            manual(folder, readme)
            result = check(folder)
            lines = result.stderr.strip().split("\n")
            if result.returncode != 1 or len(lines) != 1 or not lines[0].startswith("ERROR: ") \
                    or expected not in lines[0]:
                failures.append(f"{case}: status {result.returncode}, wanted one line with "
                                f"'{expected}', got: {result.stderr.strip()}")
    for failure in failures:
        print(f"ERROR: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
