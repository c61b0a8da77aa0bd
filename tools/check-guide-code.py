#!/usr/bin/env python3
"""Checks that the code in docs/getting-started.md is code that is built: the first ```cpp block
is the guide's game, tests/package/catch.cpp, word for word; every later ```cpp or ```glsl block
is a run of whole lines, indentation aside, of that game or of a program or shader in examples/,
which the engine's build compiles. Prints what does not match and exits with 1.
Usage: python3 tools/check-guide-code.py [engine source folder, default the one above this]"""
import difflib
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
guide = root / "docs" / "getting-started.md"
game = root / "tests" / "package" / "catch.cpp"

blocks = re.findall(r"^```(cpp|glsl)\n(.*?)^```$", guide.read_text(), re.M | re.S)
if not blocks or blocks[0][0] != "cpp":
    sys.exit(f"{guide.relative_to(root)} shows no game in a ```cpp block")
if blocks[0][1] != game.read_text():
    sys.stdout.writelines(difflib.unified_diff(
        game.read_text().splitlines(True), blocks[0][1].splitlines(True), str(game), str(guide)))
    sys.exit(f"{guide.relative_to(root)} shows a different game than tests/package/catch.cpp")


def lines(text):
    return [line.strip() for line in text.splitlines()]


sources = [game] + sorted((root / "examples").rglob("*.cpp")) + sorted(
    (root / "examples").rglob("*.glsl"))
built = [(path, lines(path.read_text())) for path in sources]
failed = False
for kind, text in blocks[1:]:
    excerpt = lines(text)
    found = any(
        whole[i:i + len(excerpt)] == excerpt for _, whole in built
        for i in range(len(whole) - len(excerpt) + 1))
    if not found:
        failed = True
        print(f"{guide.relative_to(root)}: this ```{kind} block is in none of the built sources "
              f"(catch.cpp, examples/):\n{text}", file=sys.stderr)
sys.exit(1 if failed else 0)
