#!/usr/bin/python3
"""The web page in headless Chromium, served from loopback: the bot plays a minute and the page
dumps its state; the save comes back on the next visit; a finger on the canvas steers the
avatar. Run by ctest with the built page: test_page.py --web build/web [unittest arguments]."""

import io
import json
import math
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagerig  # noqa: E402

from PIL import Image  # noqa: E402

WEB = None


def dump_of(driver):
    text = driver.execute_script("return document.getElementById('dump').textContent")
    return json.loads(text)


class AutoplayRun(unittest.TestCase):
    """One minute of the bot's play with ?autoplay&seed=7&seconds=60&dump, then a second visit on
    the same browser profile."""

    @classmethod
    def setUpClass(cls):
        cls.server = pagerig.PageServer(WEB)
        cls.profile = pagerig.scratch_profile()
        driver = pagerig.chromium(cls.profile)
        try:
            driver.get(cls.server.url + "?autoplay&seed=7&seconds=60&dump")
            # Real time: a minute of game time, more where the machine is slow to draw.
            pagerig.wait_for(driver, "return window.quorvale && window.quorvale.ended", 300, "the run's dump")
            cls.dump = dump_of(driver)
            cls.hook_dump = json.loads(driver.execute_script("return window.quorvale.dumpState()"))
            cls.picture = Image.open(io.BytesIO(driver.find_element("id", "canvas").screenshot_as_png))
            cls.picture.load()
        finally:
            driver.quit()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def test_the_dump_shows_a_minute_of_play(self):
        d = self.dump
        self.assertEqual(d["state"], "Play")
        self.assertGreaterEqual(d["time"], 60.0)
        self.assertGreater(d["totalCoins"], 0, "no coins earned")
        paid = [o for o in d["objects"] if o["cost"] > 0 and o["paid"] > 0]
        self.assertTrue(paid, "no unlockable was paid into")
        # The page's hook answers the same once the run has ended.
        self.assertEqual(self.hook_dump, d)

    def test_the_canvas_shows_the_shop(self):
        picture = self.picture.convert("RGB")
        w, h = picture.size
        self.assertGreater(w, 100)
        self.assertGreater(h, 100)
        colours = picture.getcolors(maxcolors=1 << 20)
        self.assertIsNotNone(colours)
        commonest = max(count for count, _ in colours)
        self.assertGreater(len(colours), 50, "the canvas is nearly one colour")
        self.assertLess(commonest, 0.9 * w * h, "the canvas is nearly one colour")

    def test_the_next_visit_brings_the_save_back(self):
        driver = pagerig.chromium(self.profile)
        try:
            driver.get(self.server.url + "?seed=7")
            pagerig.wait_for_title(driver)
            back = json.loads(driver.execute_script("return window.quorvale.dumpState()"))
        finally:
            driver.quit()
        self.assertEqual(back["coins"], self.dump["coins"])
        before = {o["name"]: o["paid"] for o in self.dump["objects"]}
        after = {o["name"]: o["paid"] for o in back["objects"]}
        for name, paid in before.items():
            self.assertEqual(after.get(name), paid, name)


# A held finger dragged upwards from the canvas's middle, as synthetic touch events.
TOUCH_SCRIPT = """
const canvas = document.getElementById('canvas');
const r = canvas.getBoundingClientRect();
const x = r.left + r.width / 2, y = r.top + r.height / 2;
const phase = arguments[0], dy = arguments[1];
const t = new Touch({identifier: 7, target: canvas, clientX: x, clientY: y - dy});
canvas.dispatchEvent(new TouchEvent(phase, {touches: phase === 'touchend' ? [] : [t], changedTouches: [t],
                                            bubbles: true, cancelable: true}));
"""


class TouchSteering(unittest.TestCase):
    def test_a_dragged_finger_moves_the_avatar(self):
        server = pagerig.PageServer(WEB)
        profile = pagerig.scratch_profile()
        driver = pagerig.chromium(profile)
        try:
            driver.get(server.url + "?seed=7")
            pagerig.wait_for_title(driver)
            # The avatar is placed once the stage is up.
            pagerig.wait_for(driver, "return JSON.parse(quorvale.dumpState()).avatar.pos", 20, "the avatar")
            start = json.loads(driver.execute_script("return quorvale.dumpState()"))
            driver.execute_script(TOUCH_SCRIPT, "touchstart", 0)
            for step in range(1, 31):
                driver.execute_script(TOUCH_SCRIPT, "touchmove", min(step * 8, 120))
                time.sleep(0.05)
            driver.execute_script(TOUCH_SCRIPT, "touchend", 120)
            time.sleep(0.3)
            end = json.loads(driver.execute_script("return quorvale.dumpState()"))
        finally:
            driver.quit()
            server.stop()
            shutil.rmtree(profile, ignore_errors=True)
        self.assertEqual(start["state"], "Title")
        # The first touch on the shop starts the play, and the drag walks the avatar.
        self.assertEqual(end["state"], "Play")
        moved = math.dist(start["avatar"]["pos"], end["avatar"]["pos"])
        self.assertGreater(moved, 1.0, "the avatar moved %.2f" % moved)


# The page hidden or shown, as a browser does when its tab goes to the back or comes forward.
VISIBILITY_SCRIPT = """
Object.defineProperty(document, 'hidden', {value: arguments[0], configurable: true});
Object.defineProperty(document, 'visibilityState', {value: arguments[0] ? 'hidden' : 'visible',
                                                    configurable: true});
document.dispatchEvent(new Event('visibilitychange'));
"""


class Background(unittest.TestCase):
    def test_a_hidden_page_waits_and_comes_back(self):
        server = pagerig.PageServer(WEB)
        profile = pagerig.scratch_profile()
        driver = pagerig.chromium(profile)

        def game_time():
            return json.loads(driver.execute_script("return quorvale.dumpState()"))["time"]

        try:
            driver.get(server.url + "?seed=7&autoplay")
            pagerig.wait_for_title(driver)
            driver.execute_script(VISIBILITY_SCRIPT, True)
            hidden_at = game_time()
            time.sleep(1.0)
            hidden_for = game_time() - hidden_at
            driver.execute_script(VISIBILITY_SCRIPT, False)
            shown_at = game_time()
            time.sleep(1.0)
            shown_for = game_time() - shown_at
        finally:
            driver.quit()
            server.stop()
            shutil.rmtree(profile, ignore_errors=True)
        self.assertEqual(hidden_for, 0.0, "the game ran while the page was hidden")
        # Back with no jump: the time away is no frame time.
        self.assertGreater(shown_for, 0.3)
        self.assertLess(shown_for, 1.5)


def main():
    global WEB
    args = sys.argv[1:]
    if "--web" not in args:
        sys.exit("usage: test_page.py --web FOLDER [unittest arguments]")
    i = args.index("--web")
    WEB = os.path.abspath(args[i + 1])
    del args[i:i + 2]
    js = os.path.join(WEB, "quorvale.js")
    if not os.path.isfile(os.path.join(WEB, "index.html")) or not os.path.isfile(js):
        sys.exit("no page in %s: build it with `make web`" % WEB)
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)


if __name__ == "__main__":
    main()
