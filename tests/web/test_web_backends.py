#!/usr/bin/python3
"""The web back ends (IndexedDB store, fetch, reachability, clock) in headless Chromium.

Builds tests/web/WebBackendsProbe.cpp with em++, serves it from a loopback server of its own and
loads it once per phase through chromedriver, on one browser profile, so what one load stores
the next one reads. Nothing leaves this machine: the only server is on 127.0.0.1.
"""
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zoneinfo
from datetime import datetime, timezone
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROOT = Path(__file__).resolve().parents[2]
SOURCES = [
    "tests/web/WebBackendsProbe.cpp",
    "src/platform/Prefs.cpp",
    "src/platform/BlockPool.cpp",
    "src/platform/Log.cpp",
    "src/platform/MemoryPrefsBackend.cpp",
    "src/platform/Clock.cpp",
    "src/platform/web/IndexedDbPrefsBackend.cpp",
    "src/platform/HttpAddress.cpp",
    "src/platform/web/WebHttp.cpp",
    "src/platform/web/WebPing.cpp",
]
TIME_ZONE = "America/New_York"  # has summer time, so both halves of the year are seen
MAX_BODY = 1 << 20  # Http::kMaxBodyBytes

NO_SAVE = "The game cannot save in its data folder: progress will not be kept."
STUCK = "Your save could not be read: it is left untouched and progress will not be kept."
DAMAGED = "Your save could not be read. It was kept aside and a new save was started."
PART = "Part of your save could not be read and was kept aside."
FULL = "The disk is full: the game cannot save now and will keep trying."

PAGE = b"""<!doctype html><meta charset="utf-8"><title>web back ends</title>
<script src="WebBackendsProbe.js"></script>
"""

# Reads a whole database as {key: [type, value]} (texts longer than 64 as their length), or
# null when it does not exist; a non-text key is shown as "#" + its JSON.
READ_DB = """
const [name, done] = arguments;
indexedDB.databases().then(list => {
  if (!list.some(d => d.name === name)) return done(null);
  const req = indexedDB.open(name);
  req.onsuccess = () => {
    const db = req.result;
    const tx = db.transaction("prefs", "readonly");
    const keys = tx.objectStore("prefs").getAllKeys(), values = tx.objectStore("prefs").getAll();
    tx.oncomplete = () => {
      const out = {};
      keys.result.forEach((k, i) => {
        let v = values.result[i];
        if (v && typeof v === "object" && typeof v.value === "string" && v.value.length > 64)
          v = [v.type, v.value.length];
        else if (v && typeof v === "object" && "type" in v) v = [v.type, v.value];
        out[typeof k === "string" ? k : "#" + JSON.stringify(k)] = v;
      });
      db.close();
      done({version: db.version, records: out});
    };
  };
});
"""

# Writes raw records [[key, value], ...] into a database at a version, making the store.
WRITE_RAW = """
const [name, version, records, done] = arguments;
const req = indexedDB.open(name, version);
req.onupgradeneeded = () => { if (!req.result.objectStoreNames.contains("prefs")) req.result.createObjectStore("prefs"); };
req.onsuccess = () => {
  const db = req.result;
  const tx = db.transaction("prefs", "readwrite");
  records.forEach(([k, v]) => tx.objectStore("prefs").put(v, k));
  tx.oncomplete = () => { db.close(); done(true); };
  tx.onabort = () => done(String(tx.error));
};
req.onerror = () => done(String(req.error));
"""

WIPE = """
const done = arguments[0];
indexedDB.databases().then(list => Promise.all(list.map(d => new Promise(ok => {
  const r = indexedDB.deleteDatabase(d.name); r.onsuccess = r.onerror = r.onblocked = ok;
})))).then(() => done(true));
"""


def build(out):
    env = dict(os.environ, EMSDK_PYTHON="/usr/bin/python3", NODE_PATH="/usr/share/nodejs")
    cmd = ["em++", "-std=c++20", "-fno-exceptions", "-O1", "-Wall", "-Wextra", "-Wno-unused-parameter", "-Werror",
           "-I", str(ROOT / "src"), *[str(ROOT / s) for s in SOURCES], "-sALLOW_MEMORY_GROWTH=1",
           "-o", str(out / "WebBackendsProbe.js")]
    result = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("em++ failed:\n" + result.stdout + result.stderr)
    (out / "index.html").write_bytes(PAGE)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}
    answers = {"/body": b"hello probe", "/cap": b"c" * MAX_BODY, "/big": b"b" * (MAX_BODY + 1)}

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/slow":
            time.sleep(3)
            path = "/body"
        if path == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/body")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path in self.answers:
            body = self.answers[path]
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def float_bits(value):
    return struct.pack(">f", value).hex()


class WebBackends(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="quorvale-web-"))
        out = cls.scratch / "site"
        out.mkdir()
        build(out)
        handler = lambda *a, **k: Handler(*a, directory=str(out), **k)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        cls.server.daemon_threads = True
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.origin = "http://127.0.0.1:%d" % cls.server.server_address[1]

        options = webdriver.ChromeOptions()
        for arg in ("--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
                    "--no-proxy-server", "--user-data-dir=" + str(cls.scratch / "profile")):
            options.add_argument(arg)
        service = Service("/usr/bin/chromedriver", env=dict(os.environ, TZ=TIME_ZONE))
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.driver.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def load(self, phase, origin=None, **params):
        query = "&".join(["phase=" + phase] + ["%s=%s" % kv for kv in params.items()])
        self.driver.get("%s/index.html?%s" % (origin or self.origin, query))
        return self.wait_probe()

    def wait_probe(self, until=lambda p: True):
        return WebDriverWait(self.driver, 30).until(
            lambda d: (lambda p: p if p is not None and until(p) else None)(d.execute_script("return window.probe")))

    def js(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def fresh_profile_store(self):
        self.driver.get(self.origin + "/index.html?phase=none")
        self.js(WIPE)

    def records(self, probe):
        """The records a probe read, as {key: (kind, text)} with keys decoded."""
        return {bytes.fromhex(k).decode("utf-8", "replace"): tuple(v) for k, v in probe["records"].items()}

    def test_committed_records_come_back_on_the_next_load(self):
        self.fresh_profile_store()
        wrote = self.load("write")
        self.assertEqual((wrote["problem"], wrote["writable"], wrote["indexeddb"], wrote["saved"]),
                         ("", True, True, True))
        read = self.load("read")
        self.assertEqual(read["problem"], "")
        got = self.records(read)
        expected = {
            "int": (0, "-2147483648"),
            "float": (1, float_bits(1.25)),
            "negzero": (1, "80000000"),
            "text": (2, "héllo".encode().hex()),
            "bytes": (2, "ff007a"),
            "empty": (2, ""),
            "after": (0, "5"),
        }
        for key, value in expected.items():
            self.assertEqual(got.get(key), value, key)
        self.assertEqual(got["nan"][0], 1)
        self.assertEqual(int(got["nan"][1], 16) & 0x7f800000, 0x7f800000)  # still a NaN
        self.assertNotEqual(int(got["nan"][1], 16) & 0x007fffff, 0)
        self.assertNotIn("gone", got)  # a delete is a change like any other

    def test_a_flush_lands_whole_or_not_at_all(self):
        self.fresh_profile_store()
        # Reloaded at once, while the flush of 500 records may still be under way.
        self.assertTrue(self.load("many")["saved"])
        many = [k for k in self.records(self.load("read")) if k.startswith("many_")]
        self.assertIn(len(many), (0, 500))

    def test_a_refused_flush_is_absent_and_written_again(self):
        # Over quota, the whole flush is absent, the next Save says so, and once there is room the
        # refused keys are written again from what the game holds. The quota is set on an origin
        # of its own: Chromium does not apply it to one whose storage is already in use.
        origin = self.origin.replace("127.0.0.1", "localhost")
        cdp = lambda **quota: self.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                                         {"origin": origin, **quota})
        cdp(quotaSize=1 << 20)
        try:
            probe = self.load("quota", origin=origin)
            self.assertEqual((probe["problem"], probe["queued"]), ("", True))
            self.assertEqual((probe["next"], probe["nextProblem"], probe["writableAfter"]), (False, FULL, False))
            stored = self.js(READ_DB, "probe")["records"]
            self.assertNotIn("quota_small", stored)
            self.assertNotIn("quota_big", stored)
        finally:
            cdp()
        self.driver.execute_script("window.quotaLifted = true")
        self.assertTrue(self.wait_probe(lambda p: "repaired" in p)["repaired"])
        stored = self.js(READ_DB, "probe")["records"]
        self.assertEqual((stored.get("quota_big"), stored.get("quota_small"), stored.get("quota_next")),
                         ([2, 3 << 20], [0, 1], [0, 2]))

    def test_damaged_records_are_kept_aside_and_the_good_ones_load(self):
        self.fresh_profile_store()
        good = [["good", {"type": 0, "value": 3}], ["txt", {"type": 2, "value": "ok"}]]
        bad = [["badtype", {"type": 7, "value": 1}], ["notobj", "x"], ["fracint", {"type": 0, "value": 1.5}],
               ["textnum", {"type": 2, "value": 5}], [42, {"type": 0, "value": 1}]]
        self.assertTrue(self.js(WRITE_RAW, "probe", 1, good + bad))
        probe = self.load("read")
        self.assertEqual((probe["problem"], probe["installed"], probe["writable"]), (PART, PART, True))
        got = self.records(probe)
        self.assertEqual((got["good"], got["txt"]), ((0, "3"), (2, b"ok".hex())))
        self.assertEqual(set(got), {"good", "txt", "after"})
        self.assertEqual(set(self.js(READ_DB, "probe")["records"]), {"good", "txt", "after"})
        aside = self.js(READ_DB, "probe.damaged.1")["records"]
        self.assertEqual(set(aside), {"badtype", "notobj", "fracint", "textnum", "#42"})
        self.assertEqual(aside["notobj"], "x")  # kept as it was

        # Damaged again: a new name, the first copy untouched.
        self.assertTrue(self.js(WRITE_RAW, "probe", 1, [["again", {"type": 9}]]))
        self.assertEqual(self.load("read")["problem"], PART)
        self.assertEqual(set(self.js(READ_DB, "probe.damaged.2")["records"]), {"again"})
        self.assertEqual(set(self.js(READ_DB, "probe.damaged.1")["records"]), set(aside))

        # Nothing readable at all: the player hears that a new save was started.
        self.fresh_profile_store()
        self.assertTrue(self.js(WRITE_RAW, "probe", 1, bad))
        probe = self.load("read")
        self.assertEqual((probe["problem"], probe["writable"]), (DAMAGED, True))
        self.assertEqual(set(self.records(probe)), {"after"})

    def test_a_store_that_cannot_be_used_plays_on_in_memory(self):
        for phase, notice in (("noidb", NO_SAVE), ("newer", STUCK)):
            with self.subTest(phase):
                self.fresh_profile_store()
                # A database a newer build of the game made: left exactly as it is.
                self.assertTrue(self.js(WRITE_RAW, "probe-newer", 5, [["keep", {"type": 0, "value": 9}]]))
                probe = self.load(phase)
                self.assertEqual((probe["problem"], probe["installed"], probe["writable"], probe["indexeddb"]),
                                 (notice, notice, False, False))
                # Told once, in the same words: a failing Save repeats the reason.
                self.assertEqual((probe["saved"], probe["saveProblem"], probe["after"]), (False, notice, 5))
                self.driver.get(self.origin + "/index.html?phase=none")  # a window with IndexedDB
                newer = self.js(READ_DB, "probe-newer")
                self.assertEqual((newer["version"], newer["records"]), (5, {"keep": [0, 9]}))

    def test_http_over_fetch(self):
        probe = self.load("http", base=self.origin)
        self.assertEqual(probe["allowed"], {
            "https://example.com/a": True, "http://example.com/": False, "http://127.0.0.1:9/": True,
            "http://localhost/": True, "http://[::1]:9/": True, "ftp://example.com/": False,
            "https://user@example.com/": False, "https:// x": False, "loopback, not allowed": False})
        answers = probe["answers"]
        self.assertNotIn("cancelled", answers)
        self.assertNotIn("cancelledRefused", answers)
        for name, answer in answers.items():
            self.assertEqual((answer["calls"], answer["fromPoll"]), (1, True), name)
        cases = {  # name: (ok, status, timed out, size)
            "body": (True, 200, False, 11),
            "cap": (True, 200, False, MAX_BODY),
            "big": (False, 200, False, 0),
            "missing": (False, 404, False, None),
            "slow": (False, 0, True, 0),
            "refused": (False, 0, False, 0),
            "redirect": (False, 0, False, 0),  # not followed, as natively
        }
        for name, (ok, status, timed_out, size) in cases.items():
            a = answers[name]
            got = (a["ok"], a["status"], a["timedOut"], a["size"] if size is not None else None)
            self.assertEqual(got, (ok, status, timed_out, size), name)
        self.assertEqual(answers["body"]["body"], "hello probe")
        self.assertIn("larger than %d bytes" % MAX_BODY, answers["big"]["error"])
        self.assertIn("refused", answers["refused"]["error"])
        self.assertEqual(answers["missing"]["error"], "HTTP status 404")
        self.assertEqual(answers["redirect"]["error"], "redirect not followed")

    def test_reachability_follows_the_browser(self):
        probe = self.load("ping")
        self.assertTrue(probe["icmp"]["done"])
        self.assertEqual(probe["icmp"]["time"], -1)
        self.assertIn("browser", probe["icmp"]["error"])
        self.assertEqual((probe["offline"]["done"], probe["offline"]["time"]), (True, -1))
        self.assertEqual((probe["system"]["done"], probe["system"]["time"]), (True, 0))
        self.assertEqual((probe["numeric"], probe["name"]), (True, False))
        ping = lambda: self.driver.execute_script("return Module._probe_ping_system()")
        try:
            self.driver.set_network_conditions(offline=True, latency=0, download_throughput=-1,
                                               upload_throughput=-1)
            WebDriverWait(self.driver, 10).until(lambda d: ping() == -1)
        finally:
            self.driver.set_network_conditions(offline=False, latency=0, download_throughput=-1,
                                               upload_throughput=-1)
        WebDriverWait(self.driver, 10).until(lambda d: ping() == 0)

    def test_the_device_clock_is_the_browser_local_time(self):
        probe = self.load("clock")
        self.assertLess(abs(probe["now"] - time.time()), 5)
        zone = zoneinfo.ZoneInfo(TIME_ZONE)
        for seconds, (ours, browser) in probe["local"].items():
            expected = datetime.fromtimestamp(int(seconds), timezone.utc).astimezone(zone)
            self.assertEqual(ours, browser, seconds)
            self.assertEqual(ours, expected.strftime("%Y/%m/%d %H:%M:%S"), seconds)


if __name__ == "__main__":
    started = time.monotonic()
    result = unittest.main(exit=False, verbosity=2).result
    print("web back ends: %.1f s (build and browser)" % (time.monotonic() - started), file=sys.stderr)
    sys.exit(0 if result.wasSuccessful() else 1)
