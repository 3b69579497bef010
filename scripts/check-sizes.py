#!/usr/bin/env python3
"""Checks the size limits of the sources: no file in src/, cli/ or server/ over 600 lines and no
function over 80 lines (from the line that opens its body to the line that closes it).

A function is found as a body that opens at the start of a line, or at the end of a line that
starts at column 0, and closes with a '}' at column 0 -- the layout clang-format gives the
project's code. Prints every breach and exits 1 when there is one."""
import pathlib
import re
import sys

MAX_FILE_LINES = 600
MAX_FUNCTION_LINES = 80
FOLDERS = ("src", "cli", "server")
# A line at column 0 that can begin a function definition, not a type, namespace or statement.
NOT_A_FUNCTION = re.compile(r"^(namespace|struct|class|enum|union|extern|template\s*<[^>]*>\s*(struct|class))\b")


def functions(lines):
    start = None
    for i, line in enumerate(lines):
        if start is None:
            if line.startswith("{") and i > 0:
                # the signature is on the lines above; find where it begins at column 0
                j = i - 1
                while j > 0 and (lines[j].startswith((" ", "\t")) or lines[j].strip() == ""):
                    j -= 1
                if not NOT_A_FUNCTION.match(lines[j]) and "(" in "".join(lines[j:i]):
                    start = (j, i)
        elif line.startswith("}"):
            yield start[0], start[1], i
            start = None


def main(root):
    breaches = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            lines = path.read_text(encoding="utf-8").splitlines()
            shown = path.relative_to(root)
            if len(lines) > MAX_FILE_LINES:
                breaches.append(f"{shown}: {len(lines)} lines (at most {MAX_FILE_LINES})")
            for signature, opening, closing in functions(lines):
                length = closing - opening + 1
                if length > MAX_FUNCTION_LINES:
                    name = lines[signature].strip()
                    breaches.append(f"{shown}:{signature + 1}: {name} has {length} lines (at most {MAX_FUNCTION_LINES})")
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)))
