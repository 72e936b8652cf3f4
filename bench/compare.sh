#!/bin/sh
# Two release builds measured side by side, so that the load of the machine falls on both alike:
# `bench/compare.sh BEFORE_BUILD AFTER_BUILD [CORE]` (build folders holding bench_shop and
# quorvale-headless). The two take turns on one core (CORE, default 1), three rounds; then an
# hour of autoplay of each program from a fresh data directory, three runs each, taking turns.
# The medians are what to compare; the spread says how loaded the machine was.
set -eu
before=$1
after=$2
core=${3:-1}
filter=${BENCH_FILTER:-'ShopFrame/1$|ShopFrame/10$|ShopFrame/30$|GameFrame'}
out=$(mktemp -d)
for round in 1 2 3; do
    for side in before after; do
        eval dir=\$$side
        taskset -c "$core" "$dir/bench_shop" --benchmark_filter="$filter" --benchmark_format=csv \
            2>/dev/null | grep '^"BM_' >>"$out/$side.csv"
    done
done
for round in 1 2 3; do
    for side in before after; do
        eval dir=\$$side
        data=$(mktemp -d)
        taskset -c "$core" /usr/bin/time -f "%e %U %S %M" -o "$out/t" "$dir/quorvale-headless" --headless \
            --autoplay --seed 1 --online --seconds 3600 --data-dir "$data" >/dev/null
        cat "$out/t" >>"$out/$side.hour"
        rm -rf "$data"
    done
done
/usr/bin/python3 - "$out" <<'PY'
import csv, statistics, sys, os
out = sys.argv[1]
def cases(side):
    rows = {}
    with open(os.path.join(out, side + ".csv")) as f:
        header = None
        for r in csv.reader(f):
            name = r[0]
            rows.setdefault(name, []).append(r)
    return rows
b, a = cases("before"), cases("after")
# Google Benchmark's CSV: name, iterations, real_time, cpu_time, time_unit, five more, then the
# counters in name order (allocs_per_frame first).
def col(rows, i):
    return statistics.median(float(r[i]) for r in rows)
print("%-18s %20s %20s" % ("case", "before µs (allocs)", "after µs (allocs)"))
for name in b:
    ra = a.get(name, b[name])
    print("%-18s %12.2f (%5.2f) %12.2f (%5.2f)" % (name.strip('"'), col(b[name], 3), col(b[name], 10), col(ra, 3), col(ra, 10)))
def hour(side):
    runs = [l.split() for l in open(os.path.join(out, side + ".hour"))]
    wall = sorted(float(r[0]) for r in runs)
    user = sorted(float(r[1]) for r in runs)
    rss = max(int(r[3]) for r in runs)
    return "wall %.2f s (%.2f–%.2f), user %.2f s, peak %d kB" % (statistics.median(wall), wall[0], wall[-1], statistics.median(user), rss)
print("hour of autoplay before:", hour("before"))
print("hour of autoplay after: ", hour("after"))
PY
rm -rf "$out"
