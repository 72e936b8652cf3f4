"""What the page's browser tests share: the built page served from a loopback port by a small
http.server, and headless Chromium (software WebGL 2 through SwiftShader) driven by
chromedriver in real time, since headless virtual time does not run animation frames."""

import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class PageServer:
    """The folder on http://127.0.0.1:<free port>/ until stop()."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(profile, width=540, height=960):
    """Headless Chromium on a profile folder of its own (kept across launches by the caller)."""
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
              "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
              "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
              "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height),
              "--force-device-scale-factor=1", "--touch-events=enabled"):
        opts.add_argument(a)
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=opts)
    driver.set_script_timeout(30)
    # The page's viewport itself is width × height (the window's would be less its frame).
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    return driver


def wait_for(driver, script, timeout, what):
    """Polls a script until it answers something true; fails naming `what` (and the page's
    problem line, if it shows one) after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = driver.execute_script(script)
        if value:
            return value
        problem = driver.execute_script("return window.quorvale && window.quorvale.problem")
        if problem:
            raise AssertionError("%s: the page says: %s" % (what, problem))
        if time.monotonic() > end:
            raise AssertionError("%s: not within %d s" % (what, timeout))
        time.sleep(0.2)


def wait_for_title(driver, timeout=60):
    wait_for(driver, "return window.quorvale && window.quorvale.titleAt !== null", timeout, "the title")


def scratch_profile():
    return tempfile.mkdtemp(prefix="quorvale-web-profile-")
