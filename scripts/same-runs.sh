#!/bin/sh
# Seeded runs whose results must not move when the code only gets faster: two autoplays and the
# recorded replays. `scripts/same-runs.sh BIN OUT` writes what BIN (a quorvale or
# quorvale-headless program) gives into OUT; compare two OUT folders with `diff -r`.
set -eu
bin=$1
out=$2
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
for seed in 7 11; do
    data=$(mktemp -d)
    "$bin" --headless --autoplay --seed "$seed" --online --clock 2026-12-23T09:00:00 --seconds 900 \
        --data-dir "$data" --dump-state "$out/seed$seed.json" >/dev/null
    rm -rf "$data"
done
for rec in "$src"/tests/replays/*.rec; do
    name=$(basename "$rec" .rec)
    if "$bin" --headless --replay "$rec" --verify "${rec%.rec}.json" >/dev/null 2>&1; then
        echo "verified" >"$out/$name.replay"
    else
        echo "differs (exit $?)" >"$out/$name.replay"
    fi
done
echo "same-runs: $(ls "$out" | wc -l) results in $out"
