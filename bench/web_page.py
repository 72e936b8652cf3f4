#!/usr/bin/python3
"""The web page's figures for bench/README.md: each file of the built page raw and gzipped, the
time from navigation to the title over loopback (a fresh browser profile each load, so nothing
is cached), and in headless Chromium at 540 x 960 while the bot plays: the frame's own work
(step and draw, measured by the page) and the animation frames a second.

    bench/web_page.py [--web build/web] [--loads 5] [--seconds 20]
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
import pagerig  # noqa: E402


def sizes(folder):
    total_raw = total_gz = 0
    print("| file | raw | gzip -9 |")
    print("|---|---:|---:|")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print("| %s | %.1f KB | %.1f KB |" % (name, len(data) / 1024, gz / 1024))
    print("| all | %.1f KB | %.1f KB |" % (total_raw / 1024, total_gz / 1024))


def time_to_title(server, loads):
    times, started = [], []
    for _ in range(loads):
        profile = pagerig.scratch_profile()
        driver = pagerig.chromium(profile)
        try:
            driver.get(server.url + "?seed=7")
            pagerig.wait_for_title(driver)
            times.append(driver.execute_script("return window.quorvale.titleAt"))
            started.append(driver.execute_script("return window.quorvale.startedAt"))
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)
    print("time to the title: median %.0f ms, best %.0f ms, worst %.0f ms (%d loads); the game's code "
          "running after a median %.0f ms" % (statistics.median(times), min(times), max(times), loads,
                                             statistics.median(started)))


def frames(server, seconds):
    profile = pagerig.scratch_profile()
    driver = pagerig.chromium(profile)
    try:
        driver.get(server.url + "?autoplay&seed=7")
        pagerig.wait_for_title(driver)
        time.sleep(3)  # into the play
        first = driver.execute_script("return quorvale.frameStats()")
        t0 = time.monotonic()
        time.sleep(seconds)
        last = driver.execute_script("return quorvale.frameStats()")
        elapsed = time.monotonic() - t0
        size = driver.execute_script("const c = document.getElementById('canvas'); return [c.width, c.height]")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    print("canvas %dx%d: frame work mean %.2f ms, p95 %.2f ms (last 600 frames); %.1f animation frames/s" %
          (size[0], size[1], last["mean"], last["p95"], (last["frames"] - first["frames"]) / elapsed))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default=os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                                  "build", "web"))
    ap.add_argument("--loads", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=20)
    a = ap.parse_args()
    sizes(a.web)
    server = pagerig.PageServer(a.web)
    try:
        time_to_title(server, a.loads)
        frames(server, a.seconds)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
