#!/usr/bin/python3
"""tools/balance.py on 3 seeds of 300 s: the plots and the CSV files are written, and every CSV
figure is the trace's. Run by ctest with the game binary of the build: test_balance.py --game BIN"""

import csv
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = None


class BalanceReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="quorvale-balance-test-")
        cls.out = os.path.join(cls.tmp.name, "report")
        # A coarse frame time keeps the sanitized build quick; the figures are checked against
        # the traces, whatever the step.
        cls.result = subprocess.run(
            ["/usr/bin/python3", os.path.join(ROOT, "tools", "balance.py"), "--runs", "3", "--seconds", "300",
             "--dt", "0.05", "--jobs", "3", "--out", cls.out, "--game", GAME],
            capture_output=True, text=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def traces(self):
        out = {}
        for seed in (1, 2, 3):
            with open(os.path.join(self.out, "traces", "Stage1-seed%d.jsonl" % seed), encoding="utf-8") as f:
                out[seed] = [json.loads(line) for line in f]
        return out

    def test_writes_the_plots_the_tables_and_the_summary(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        for name in ("coins.png", "unlocks.png", "served.png"):
            with open(os.path.join(self.out, name), "rb") as f:
                head = f.read(8)
            self.assertEqual(head, b"\x89PNG\r\n\x1a\n", name)
            self.assertGreater(os.path.getsize(os.path.join(self.out, name)), 10000, name + " holds a picture")
        with open(os.path.join(self.out, "summary.txt"), encoding="utf-8") as f:
            summary = f.read()
        self.assertIn("3 seeds of 300 s", summary)
        self.assertIn("everything open after", summary)
        self.assertIn(summary.strip(), self.result.stdout)

    def test_every_csv_figure_is_the_traces(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        traces = self.traces()
        with open(os.path.join(self.out, "figures.csv"), newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        self.assertEqual(len(rows), sum(len(t) for t in traces.values()))
        for seed, lines in traces.items():
            self.assertEqual(len(lines), 30, "a line every 10 s of 300")
            mine = [r for r in rows if r["seed"] == str(seed)]
            self.assertEqual(len(mine), len(lines))
            for r, d in zip(mine, lines):
                self.assertEqual(r["stage"], "Stage1")
                self.assertEqual(float(r["time"]), d["time"])
                self.assertEqual(float(r["coins"]), d["coins"])
                self.assertEqual(float(r["total_earned"]), d["totalCoins"])
                self.assertEqual(int(r["served"]), d["served"])
                self.assertEqual(int(r["customers"]), d["customers"])
                self.assertEqual(int(r["open"]), sum(1 for o in d["objects"] if o["state"] == "open"))
        self.assertGreater(max(d["totalCoins"] for t in traces.values() for d in t), 0, "the bot earned something")

        with open(os.path.join(self.out, "unlocks.csv"), newline="", encoding="utf-8") as f:
            unlocks = list(csv.DictReader(f))
        for seed, lines in traces.items():
            for o in lines[-1]["objects"]:
                row = [u for u in unlocks if u["seed"] == str(seed) and u["unlockable"] == o["name"]]
                self.assertEqual(len(row), 1, o["name"])
                first = next((d["time"] for d in lines if any(x["name"] == o["name"] and x["state"] == "open"
                                                             for x in d["objects"])), None)
                self.assertEqual(row[0]["opened_at"], "" if first is None else repr(first), o["name"])
                self.assertEqual(int(row[0]["cost"]), o["cost"])

    def test_refuses_a_missing_game_binary(self):
        r = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "balance.py"), "--out", self.tmp.name,
                            "--game", os.path.join(self.tmp.name, "nothing")], capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("no game binary", r.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] != "--game":
        sys.exit("usage: test_balance.py --game BINARY")
    GAME = sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
