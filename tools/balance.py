#!/usr/bin/python3
"""Balance report: plays the headless game for a number of seeds and reads the traces.

    tools/balance.py --runs 20 --seconds 3600 --out build/balance
    tools/balance.py --stage A.json --against B.json --runs 20 --seconds 3600 --out build/price

Each run is `quorvale --headless --autoplay --online --seed N --trace ...` in a process of its
own, several at a time, each with a fresh save. The folder gets:

    coins.png      coins and total earned over time: median and the 10-90 % band across seeds
    unlocks.png    when each paid unlockable opened, a box per unlockable in the stage's order
    served.png     customers served per minute: median and band
    figures.csv    every trace line: stage (A, B or the stage's name), seed, time, coins, total earned, served, customers, open
    unlocks.csv    stage, seed, unlockable, cost, when it opened (empty: not within the run)
    summary.txt    time to open everything and the rest, median and spread (also printed)
    traces/        the traces themselves (STAGE-seedN.jsonl), a JSON line per period of game time

Needs Debian's python3-matplotlib (scripts/deps.sh installs it): run it with /usr/bin/python3.
"""

import argparse
import concurrent.futures
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_STAGE = os.path.join(ROOT, "assets", "Stages", "Stage1.json")
# Every run starts on the same device clock, so a seed means the same run on any day.
CLOCK = "2026-01-05T09:00:00"


def parse_args(argv):
    p = argparse.ArgumentParser(description="Plays the headless game over many seeds and plots the balance.")
    p.add_argument("--runs", type=int, default=20, help="seeds to play (default 20)")
    p.add_argument("--seconds", type=float, default=3600, help="game seconds a run lasts (default 3600)")
    p.add_argument("--out", required=True, help="folder for the plots, the CSV files and the summary")
    p.add_argument("--stage", help="stage layout to play (default the built-in one)")
    p.add_argument("--against", help="a second stage layout, played on the same seeds and shown beside the first")
    p.add_argument("--game", default=os.path.join(ROOT, "build", "release", "quorvale"),
                   help="the game binary (default build/release/quorvale)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs at a time (default: one per core)")
    p.add_argument("--first-seed", type=int, default=1, help="seeds are first-seed .. first-seed + runs - 1")
    p.add_argument("--trace-every", type=float, default=10, help="game seconds between trace lines (default 10)")
    p.add_argument("--dt", type=float, help="the game's frame time (default its own, 1/60 s)")
    a = p.parse_args(argv)
    if a.runs < 1 or a.seconds <= 0 or a.jobs < 1 or a.trace_every <= 0:
        p.error("--runs, --seconds, --jobs and --trace-every must be positive")
    if a.against and not a.stage:
        a.stage = DEFAULT_STAGE
    for f in (a.stage, a.against):
        if f and not os.path.isfile(f):
            p.error("no stage file " + f)
    if not (os.path.isfile(a.game) and os.access(a.game, os.X_OK)):
        p.error("no game binary at %s (build it with `make run`, or name one with --game)" % a.game)
    return a


def stage_order(path):
    """The unlockables' names in the stage's unlock order."""
    with open(path or DEFAULT_STAGE, encoding="utf-8") as f:
        return list(json.load(f).get("ReleaseOrder", []))


def play(args, label, stage, seed, traces):
    trace = os.path.join(traces, "%s-seed%d.jsonl" % (label, seed))
    data = tempfile.mkdtemp(prefix="quorvale-balance-")
    cmd = [args.game, "--headless", "--autoplay", "--online", "--seed", str(seed), "--clock", CLOCK,
           "--seconds", repr(args.seconds), "--data-dir", data, "--trace", trace,
           "--trace-every", repr(args.trace_every)]
    if stage:
        cmd += ["--stage", stage]
    if args.dt:
        cmd += ["--dt", repr(args.dt)]
    try:
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    if r.returncode != 0:
        raise RuntimeError("seed %d of %s: the game exited with %d: %s" % (seed, label, r.returncode, r.stderr.strip()))
    return read_trace(trace)


def read_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def opened_at(lines):
    """When each unlockable was first seen open (None: not within the run)."""
    first = {}
    for d in lines:
        for o in d["objects"]:
            if o["state"] == "open" and o["name"] not in first:
                first[o["name"]] = d["time"]
    names = [o["name"] for o in lines[-1]["objects"]] if lines else []
    return {n: first.get(n) for n in names}


def all_open_at(lines):
    for d in lines:
        if d["objects"] and all(o["state"] == "open" for o in d["objects"]):
            return d["time"]
    return None


def percentiles(values, qs):
    import numpy as np
    return [float(np.percentile(values, q)) for q in qs]


class Stage:
    def __init__(self, key, label, path, runs):
        self.key, self.label, self.path, self.runs = key, label, path, runs  # runs: {seed: [trace lines]}
        order = stage_order(path)
        last = next(iter(runs.values()))[-1]
        self.costs = {o["name"]: o["cost"] for o in last["objects"]}
        names = [o["name"] for o in last["objects"]]
        self.order = [n for n in order if n in self.costs] + [n for n in names if n not in order]


def band(stage, key, grid):
    import numpy as np
    rows = []
    for lines in stage.runs.values():
        t = [0.0] + [d["time"] for d in lines]
        v = [0.0] + [float(d[key]) for d in lines]
        rows.append(np.interp(grid, t, v))
    rows = np.array(rows)
    return np.percentile(rows, 50, axis=0), np.percentile(rows, 10, axis=0), np.percentile(rows, 90, axis=0)


def served_per_minute(lines, minutes):
    import numpy as np
    t = [0.0] + [d["time"] for d in lines]
    v = [0.0] + [float(d["served"]) for d in lines]
    at = np.interp([60.0 * m for m in range(minutes + 1)], t, v)
    return np.diff(at)


COLOURS = ["#1f77b4", "#d62728"]


def plot(stages, args, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import numpy as np

    grid = np.linspace(0, args.seconds, 200)
    fig, axes = plt.subplots(2, 1, figsize=(9, 7), sharex=True)
    for ax, key, title in ((axes[0], "coins", "Coins held"), (axes[1], "totalCoins", "Total earned")):
        for s, colour in zip(stages, COLOURS):
            med, lo, hi = band(s, key, grid)
            ax.fill_between(grid / 60, lo, hi, color=colour, alpha=0.2, linewidth=0)
            ax.plot(grid / 60, med, color=colour, label="%s: median, 10-90 %% band" % s.label)
        ax.set_title(title)
        ax.set_ylabel("coins")
        ax.grid(alpha=0.3)
        ax.legend(loc="upper left")
    axes[1].set_xlabel("game minutes")
    fig.suptitle("%d seeds of %g s" % (args.runs, args.seconds))
    fig.tight_layout()
    fig.savefig(os.path.join(out, "coins.png"), dpi=100)
    plt.close(fig)

    # Only what costs something: the free facilities are open from the start.
    names = [n for n in stages[0].order if stages[0].costs.get(n, 0) > 0]
    fig, ax = plt.subplots(figsize=(max(7, 1.1 * len(names) + 2), 5))
    width = 0.8 / len(stages)
    for i, (s, colour) in enumerate(zip(stages, COLOURS)):
        data, pos = [], []
        for j, n in enumerate(names):
            times = [t / 60 for t in (opened_at(l).get(n) for l in s.runs.values()) if t is not None]
            if times:
                data.append(times)
                pos.append(j + (i - (len(stages) - 1) / 2) * width)
        if data:
            bp = ax.boxplot(data, positions=pos, widths=width * 0.9, patch_artist=True, manage_ticks=False)
            for box in bp["boxes"]:
                box.set_facecolor(colour)
                box.set_alpha(0.5)
            ax.plot([], [], color=colour, linewidth=8, alpha=0.5, label=s.label)
    labels = []
    for n in names:
        opened = [sum(1 for l in s.runs.values() if opened_at(l).get(n) is not None) for s in stages]
        labels.append("%s\n%s\n%s" % (n, "/".join(str(stages[k].costs.get(n, "-")) for k in range(len(stages))),
                                      "/".join("%d of %d" % (o, len(stages[k].runs)) for k, o in enumerate(opened))))
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(labels, fontsize=8)
    ax.set_xlim(-0.6, len(names) - 0.4)
    latest = [t for s in stages for l in s.runs.values() for n, t in opened_at(l).items() if t is not None and n in names]
    ax.set_ylim(0, max(latest + [60.0]) / 60 * 1.1)
    ax.set_ylabel("game minutes when it opened")
    ax.set_title("When each unlockable opened, %d seeds of %g s (under each: cost, runs in which it opened)"
                 % (args.runs, args.seconds), fontsize=10)
    ax.grid(axis="y", alpha=0.3)
    ax.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "unlocks.png"), dpi=100)
    plt.close(fig)

    minutes = int(args.seconds // 60)
    fig, ax = plt.subplots(figsize=(9, 4))
    if minutes >= 1:
        x = np.arange(1, minutes + 1)
        for s, colour in zip(stages, COLOURS):
            rows = np.array([served_per_minute(l, minutes) for l in s.runs.values()])
            ax.fill_between(x, np.percentile(rows, 10, axis=0), np.percentile(rows, 90, axis=0), color=colour,
                            alpha=0.2, linewidth=0, step="mid")
            ax.step(x, np.percentile(rows, 50, axis=0), where="mid", color=colour,
                    label="%s: median, 10-90 %% band" % s.label)
        ax.legend(loc="upper left")
    ax.set_xlabel("game minute")
    ax.set_ylabel("customers served")
    ax.set_title("Customers served per minute")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "served.png"), dpi=100)
    plt.close(fig)


def write_csv(stages, out):
    with open(os.path.join(out, "figures.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["stage", "seed", "time", "coins", "total_earned", "served", "customers", "open"])
        for s in stages:
            for seed, lines in sorted(s.runs.items()):
                for d in lines:
                    w.writerow([s.key, seed, repr(d["time"]), repr(d["coins"]), repr(d["totalCoins"]),
                                d["served"], d["customers"], sum(1 for o in d["objects"] if o["state"] == "open")])
    with open(os.path.join(out, "unlocks.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["stage", "seed", "unlockable", "cost", "opened_at"])
        for s in stages:
            for seed, lines in sorted(s.runs.items()):
                at = opened_at(lines)
                for n in s.order:
                    w.writerow([s.key, seed, n, s.costs[n], "" if at.get(n) is None else repr(at[n])])


def spread(values, unit=60.0, fmt="%.1f"):
    if not values:
        return "-"
    med, lo, hi = percentiles([v / unit for v in values], (50, 10, 90))
    return (fmt + " (10-90 %%: " + fmt + " to " + fmt + ")") % (med, lo, hi)


def summary(stages, args):
    out = ["Balance over %d seeds of %g s of game time (seeds %d to %d)"
           % (args.runs, args.seconds, args.first_seed, args.first_seed + args.runs - 1), ""]
    for s in stages:
        ends = [lines[-1] for lines in s.runs.values()]
        everything = [t for t in (all_open_at(l) for l in s.runs.values()) if t is not None]
        out.append("%s (%s)" % (s.label, s.path or DEFAULT_STAGE))
        out.append("  everything open after, game minutes: %s; in %d of %d runs"
                   % (spread(everything), len(everything), len(ends)))
        out.append("  coins at the end: %s" % spread([e["coins"] for e in ends], 1, "%.0f"))
        out.append("  total earned at the end: %s" % spread([e["totalCoins"] for e in ends], 1, "%.0f"))
        out.append("  served per minute: %s" % spread([e["served"] / (e["time"] / 60) for e in ends if e["time"] > 0],
                                                      1, "%.2f"))
        for n in s.order:
            times = [t for t in (opened_at(l).get(n) for l in s.runs.values()) if t is not None]
            out.append("  %-20s cost %6s  opened after %s; in %d of %d runs"
                       % (n, s.costs[n], spread(times), len(times), len(ends)))
        out.append("")
    return "\n".join(out)


def main(argv):
    args = parse_args(argv)
    out = args.out
    traces = os.path.join(out, "traces")
    os.makedirs(traces, exist_ok=True)
    # The key names a stage in the CSV files and the traces' names: A and B when comparing.
    def name(path):
        return os.path.splitext(os.path.basename(path or DEFAULT_STAGE))[0]
    plan = [("A" if args.against else name(args.stage), args.stage)]
    if args.against:
        plan.append(("B", args.against))
    seeds = range(args.first_seed, args.first_seed + args.runs)
    stages = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {(label, seed): pool.submit(play, args, label, path, seed, traces) for label, path in plan for seed in seeds}
        try:
            for label, path in plan:
                runs = {seed: jobs[(label, seed)].result() for seed in seeds}
                if any(not lines for lines in runs.values()):
                    raise RuntimeError("a run of %s wrote no trace: is --seconds shorter than --trace-every?" % label)
                stages.append(Stage(label, "%s: %s" % (label, name(path)) if args.against else label, path, runs))
        except RuntimeError as e:
            for j in jobs.values():
                j.cancel()
            print("balance: " + str(e), file=sys.stderr)
            return 1
    plot(stages, args, out)
    write_csv(stages, out)
    text = summary(stages, args)
    with open(os.path.join(out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print(text)
    print("plots, figures and traces in " + out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
