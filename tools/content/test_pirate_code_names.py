#!/usr/bin/python3
"""Test of pirate_code_names.py: a pirate code file naming a picture the content lacks and
playing a timeline no animation has gives those two lines, and nothing for what it names well.

Usage: test_pirate_code_names.py BUILT_ASSETS_DIR
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CODE = '''#include "pirate/bell.h"
// "restaurants/pirate_ship/in_a_comment" is no name.
constexpr const char* kMain = "main";
void Bell()
{
    auto bell = Animated("restaurants/{world}/interior/bell");
    bell->Play(kMain);
    auto lost = Animated("restaurants/pirate_ship/interior/no_such_picture");
    bell->Play(CV50::str("no_such_timeline"));
    auto filled = Animated("customers/0%d/legs");
}
'''
EXPECTED = [
    "ERROR: pirate/bell.cpp: names 'restaurants/pirate_ship/interior/no_such_picture', which the built content does not have",
    "ERROR: pirate/bell.cpp: plays the timeline 'no_such_timeline', which no animation it or the configuration names has",
]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        code_dir = os.path.join(tmp, "pirate")
        os.makedirs(code_dir)
        with open(os.path.join(code_dir, "bell.cpp"), "w", encoding="utf-8") as f:
            f.write(CODE)
        result = subprocess.run([sys.executable, os.path.join(HERE, "pirate_code_names.py"), sys.argv[1], code_dir],
                                capture_output=True, text=True)
    errors = [line for line in result.stdout.splitlines() if line.startswith("ERROR: ")]
    ok = result.returncode == 1 and errors == EXPECTED
    print(result.stdout, end="")
    print("test_pirate_code_names:", "passed" if ok else f"FAILED, expected {EXPECTED}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
