#!/usr/bin/env python3
"""Test files and the suites they hold: tests/<folder>/<Name>Test.cpp holds the suite <Name>Test
(TEST, TEST_F, TEST_P, TYPED_TEST and the suite an INSTANTIATE_… names), and no other, so a
failing test's name says which file to open.

    tools/suites.py           every test file with its suites and their test counts
    tools/suites.py --check   only the files that break the rule; exit 1 when there are any

Files without a suite (fuzz harnesses, helpers) are left out.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTS = os.path.join(ROOT, "tests")

TEST = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,", re.M)
INSTANTIATED = re.compile(r"^\s*INSTANTIATE_(?:TYPED_)?TEST_SUITE_P\s*\(\s*\w*\s*,\s*(\w+)", re.M)


def suites(text):
    text = re.sub(r"//[^\n]*", "", text)
    found = {}
    for m in TEST.finditer(text):
        found[m.group(1)] = found.get(m.group(1), 0) + 1
    for m in INSTANTIATED.finditer(text):
        found.setdefault(m.group(1), 0)
    return found


def main():
    check = "--check" in sys.argv
    bad = 0
    for d, _, files in sorted(os.walk(TESTS)):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(d, name)
            with open(path, encoding="utf-8") as f:
                found = suites(f.read())
            if not found:
                continue
            ok = list(found) == [name[: -len(".cpp")]]
            bad += not ok
            if not ok or not check:
                listed = ", ".join(f"{s} ({n})" for s, n in found.items())
                print(f"{'' if ok else 'MISMATCH '}{os.path.relpath(path, ROOT)}: {listed}")
    if check and not bad:
        print("every test file holds the one suite it is named after")
    return 1 if check and bad else 0


if __name__ == "__main__":
    sys.exit(main())
