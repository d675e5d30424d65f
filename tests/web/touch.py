#!/usr/bin/python3
"""The web player on tablets and phones, in Chromium's device emulation with
touch: the page is laid out 930 pixels wide and fits the screen's height, a
pinch zooms it, a swipe scrolls the question pane by its distance both ways
while the page itself never scrolls, and a tap on a field, typing and the
on-screen keyboard's Enter judge it.

usage: touch.py BUILD_WEB [-k NAME ...]
Exits 77 (skipped) when the pages have not been built: `make web`.
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

BUILD = None
FIRST_EDIT = 4001
PAGE_WIDTH = 930

# The screens: (width, height, pixel ratio, a mobile browser).
TABLET_LANDSCAPE = (1024, 768, 2, True)
TABLET_PORTRAIT = (768, 1024, 2, True)
PHONE = (390, 844, 3, True)
SCREENS = [TABLET_LANDSCAPE, TABLET_PORTRAIT, PHONE]


def label_of(edit):
    return edit + 1000


def list_quiz(questions):
    """A list quiz longer than any screen's pane."""
    lines = ['title = "Longue liste"', 'mode = "list"', "answers = 1", 'codes = { 1 = "UN" }']
    for question in range(1, questions + 1):
        lines += ["", "[[question]]", f'text = "Question {question} ?"',
                  f'answer1 = "Mot {question}"']
    return "\n".join(lines) + "\n"


# Where element lies in the pane's visible client area (inside its border,
# clear of its scroll bars): "above", "below", "left", "right" or "in".
WHERE = browser.PANE_AREA + """
    var pane = arguments[0], e = arguments[1];
    var area = paneArea(pane);
    var r = e.getBoundingClientRect();
    return r.top < area.top ? 'above' : r.bottom > area.bottom ? 'below' :
           r.left < area.left ? 'left' : r.right > area.right ? 'right' : 'in';"""

# Whether the document has scrolled by itself in any way.
PAGE_SCROLLED = """
    var s = document.scrollingElement;
    return s.scrollTop != 0 || s.scrollLeft != 0 || scrollX != 0 || scrollY != 0;"""


class Touch(unittest.TestCase):
    def open(self, page, screen):
        session = browser.open_page(page, device=screen)
        self.addCleanup(session.close)
        self.driver = session.driver

    def open_long_quiz(self, screen):
        folder = tempfile.mkdtemp(prefix="zorbe-web-touch-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.open(browser.make_page(list_quiz(96), "liste", folder), screen)

    def control(self, control_id):
        return browser.control(self.driver, control_id)

    def pane(self):
        return self.control(FIRST_EDIT).find_element("xpath", "..")

    def box(self, element):
        return self.driver.execute_script(
            "var r = arguments[0].getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];", element)

    def touch(self, kind, points):
        # Touch points are in the page's CSS pixels, whatever its zoom; each
        # finger keeps its identifier while it is down.
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def swipe_at(self, x, y, dx, dy, steps=8):
        """One finger put down at x, y and moved by dx, dy in steps."""
        self.touch("touchStart", [(x, y)])
        for step in range(1, steps + 1):
            self.touch("touchMove", [(x + dx * step / steps, y + dy * step / steps)])
        self.touch("touchEnd", [])

    def swipe_from(self, element, dx, dy):
        """A swipe from element's middle."""
        left, top, width, height = self.box(element)
        self.swipe_at(left + width / 2, top + height / 2, dx, dy)

    def pinch(self, x, y, gap, spread, steps=10):
        """Two fingers put down gap pixels apart from x, y rightward and
        moved apart by spread pixels each (wide enough for a pinch on a
        phone's small screen, in its zoomed-out page's pixels)."""
        self.touch("touchStart", [(x, y)])
        self.touch("touchStart", [(x, y), (x + gap, y)])
        for step in range(1, steps + 1):
            moved = spread * step / steps
            self.touch("touchMove", [(x - moved, y), (x + gap + moved, y)])
        self.touch("touchEnd", [])

    def tap(self, element):
        left, top, width, height = self.box(element)
        self.touch("touchStart", [(left + width / 2, top + height / 2)])
        self.touch("touchEnd", [])

    def top_of(self, control_id):
        return self.box(self.control(control_id))[1]

    def left_of(self, control_id):
        return self.box(self.control(control_id))[0]

    def assert_page_still(self):
        self.assertFalse(self.driver.execute_script(PAGE_SCROLLED), "the page scrolled")

    def test_the_page_is_930_pixels_wide_fits_the_screen_and_zooms(self):
        for screen in SCREENS:
            with self.subTest(screen=screen[:2]):
                self.open(os.path.join(BUILD, "zorbe-demo.html"), screen)
                width, height, shown, scale = self.driver.execute_script(
                    "var d = document.documentElement;"
                    "return [d.clientWidth, d.clientHeight, visualViewport.width,"
                    "        visualViewport.scale];")
                self.assertEqual(width, PAGE_WIDTH)
                # The whole width shown at first, and the height of the
                # screen at that zoom.
                self.assertAlmostEqual(shown, PAGE_WIDTH, delta=1)
                self.assertAlmostEqual(height, screen[1] / scale, delta=2)
                left, top, pane_width, pane_height = self.box(self.pane())
                self.assertEqual((left, top), (5, 50))
                self.assertEqual(pane_width, PAGE_WIDTH - 11)
                self.assertEqual(pane_height, height - 68)
                # Two fingers spread over the pane zoom the page in; the
                # pane stays laid out and scrolled as it was.
                first = self.top_of(FIRST_EDIT)
                self.pinch(300, 300, 300, 150)
                browser.wait_until(self.driver, lambda d: d.execute_script(
                    "return visualViewport.scale") > scale * 1.5)
                self.assertEqual(self.box(self.pane())[2:], [pane_width, pane_height])
                self.assertEqual(self.top_of(FIRST_EDIT), first)
                self.assert_page_still()

    def test_a_swipe_scrolls_the_pane_by_its_distance_both_ways(self):
        # (screen, where the finger starts: a question's label or its field)
        cases = [(TABLET_LANDSCAPE, "label"), (TABLET_PORTRAIT, "field"), (PHONE, "label"),
                 (PHONE, "field")]
        for screen, start in cases:
            with self.subTest(screen=screen[:2], start=start):
                self.open_long_quiz(screen)
                # A question far enough down for the finger to rise 300
                # pixels and stay over the pane.
                edit = FIRST_EDIT + 14
                under = self.control(edit if start == "field" else label_of(edit))
                before = self.top_of(FIRST_EDIT)
                # Up: the content follows the finger up.
                self.swipe_from(under, 0, -300)
                browser.wait_until(self.driver, lambda d: self.top_of(FIRST_EDIT) < before)
                self.assertAlmostEqual(self.top_of(FIRST_EDIT), before - 300, delta=2)
                self.assert_page_still()
                # A swipe is no tap: the field under it takes no focus.
                self.assertNotEqual(self.driver.switch_to.active_element, under)
                # Down, from where the content now is: back to the top.
                self.swipe_from(under, 0, 300)
                browser.wait_until(self.driver, lambda d: self.top_of(FIRST_EDIT) == before)
                self.assert_page_still()

    def test_a_swipe_across_scrolls_a_pane_wider_than_the_page(self):
        # A touch screen laptop's browser, in a window narrower than the
        # pane's content: the page's viewport width is not taken.
        self.open(os.path.join(BUILD, "zorbe-demo.html"), (600, 500, 1, False))
        before = self.left_of(FIRST_EDIT + 2)
        under = self.control(label_of(FIRST_EDIT + 1))
        self.swipe_from(under, -120, 0)
        browser.wait_until(self.driver, lambda d: self.left_of(FIRST_EDIT + 2) < before)
        self.assertAlmostEqual(self.left_of(FIRST_EDIT + 2), before - 120, delta=2)
        self.swipe_from(under, 120, 0)
        browser.wait_until(self.driver, lambda d: self.left_of(FIRST_EDIT + 2) == before)
        self.assert_page_still()

    def type_by_keys(self, text):
        self.driver.switch_to.active_element.send_keys(text)

    def type_by_keyboard(self, text):
        # An on-screen keyboard's text comes in without keys of its own.
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def type_by_android_keyboard(self, text):
        # Android's keyboards wrap the text in keys the page cannot read.
        unidentified = {"windowsVirtualKeyCode": 229, "key": "Unidentified"}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **unidentified})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **unidentified})

    def press_enter(self):
        # What the on-screen keyboard's Enter, Go or Done sends.
        enter = {"windowsVirtualKeyCode": 13, "key": "Enter", "code": "Enter"}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                    {"type": "keyDown", "text": "\r", **enter})
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **enter})

    def test_a_tap_typing_and_enter_judge_a_field(self):
        # (question, how the text comes, typed, verdict)
        answers = [
            (1, self.type_by_keys, "France", "BRAVO"),
            (2, self.type_by_keyboard, "Suisse", "BRAVO"),
            (3, self.type_by_android_keyboard, "Lyon", "FAUX"),
        ]
        for screen in SCREENS:
            self.open(os.path.join(BUILD, "zorbe-demo.html"), screen)
            for question, typing, typed, verdict in answers:
                with self.subTest(screen=screen[:2], typing=typing.__name__):
                    edit = self.control(FIRST_EDIT + question - 1)
                    self.tap(edit)
                    browser.wait_until(
                        self.driver, lambda d: d.switch_to.active_element == edit)
                    typing(typed)
                    self.press_enter()
                    browser.wait_for_text(
                        self.driver, self.control(label_of(FIRST_EDIT + question - 1)), verdict)
                    # Enter judged it: the field keeps the focus.
                    self.assertEqual(self.driver.switch_to.active_element, edit)
                    self.assert_page_still()

    def test_every_field_of_the_demo_is_reached_by_swipes_and_taps(self):
        for screen in SCREENS:
            with self.subTest(screen=screen[:2]):
                self.open(os.path.join(BUILD, "zorbe-demo.html"), screen)
                pane = self.pane()
                left, top, width, height = self.box(pane)
                for question in range(1, 10):
                    edit = self.control(FIRST_EDIT + question - 1)
                    for _ in range(20):
                        where = self.driver.execute_script(WHERE, pane, edit)
                        if where == "in":
                            break
                        self.assertIn(where, ("above", "below"))
                        # A swipe from the pane's middle, against where the
                        # field lies: it comes toward the finger.
                        moved = self.top_of(FIRST_EDIT)
                        rise = -200 if where == "below" else 200
                        self.swipe_at(left + width / 2, top + height / 2, 0, rise)
                        browser.wait_until(
                            self.driver, lambda d: self.top_of(FIRST_EDIT) != moved)
                    # Tapped at once: the swipes leave no gesture of the
                    # browser's behind that would take the tap.
                    self.tap(edit)
                    browser.wait_until(self.driver, lambda d: d.switch_to.active_element == edit)
                    self.assertEqual(self.driver.execute_script(WHERE, pane, edit), "in")
                self.assert_page_still()

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    BUILD = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(BUILD, "zorbe-demo.html")) or \
            not os.path.exists(browser.TOOL):
        print(f"skipped: the pages of {BUILD} are not built (make web)")
        sys.exit(77)
    sys.argv[1:2] = []
    unittest.main(verbosity=2)
