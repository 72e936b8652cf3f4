#!/bin/sh
# Every header under src/ compiles on its own: each is parsed alone (syntax only, no code made),
# so a header that leans on what its includer happened to include first is caught.
# usage: check-headers.sh <c++ compiler> <third-party include dir> [jobs]
set -eu
cxx="$1"
third="$2"
jobs="${3:-$(nproc)}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"
failed=$(find . -name '*.h' | sed 's|^\./||' | sort | xargs -P "$jobs" -I{} sh -c \
    'printf "#include \"%s\"\n" "$3" | "$0" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror -I. -isystem "$1" -x c++ - 2>"${TMPDIR:-/tmp}/header-check.$$.log" || { echo "$3"; cat "${TMPDIR:-/tmp}/header-check.$$.log" >&2; }; rm -f "${TMPDIR:-/tmp}/header-check.$$.log"' \
    "$cxx" "$third" "$third" {})
if [ -n "$failed" ]; then
    echo "headers that do not compile on their own:"
    echo "$failed"
    exit 1
fi
echo "every header under src/ compiles on its own"
