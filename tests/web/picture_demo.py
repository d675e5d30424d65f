#!/usr/bin/python3
"""The picture demo in headless Chromium: its canvases hold the bitmaps the
desktop's code decodes from the same quiz, byte for byte; answers are judged
into labels of the desktop's texts and colours; Tab, F1, the box that hides
solved rows, the wheel, the scroll bars and a resized page act as on the
desktop.

usage: picture_demo.py PAGE.html PACKED_LINUX_PLAYER PICTURE_BITMAPS
Exits 77 (skipped) when the page has not been built: `make web` builds it.
"""
import base64
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PAGE = PLAYER = BITMAPS = None

HIDE_BOX = 33
FIRST_EDIT = 4001


def label_of(edit):
    return edit + 1000


def picture_of(question):
    return 9900 + question


class PictureDemo(unittest.TestCase):
    def setUp(self):
        self.session = browser.open_page(PAGE)
        self.driver = self.session.driver

    def tearDown(self):
        self.session.close()

    def control(self, control_id):
        return browser.control(self.driver, control_id)

    def top_of(self, control_id):
        return self.driver.execute_script(
            "return arguments[0].getBoundingClientRect().top", self.control(control_id))

    def answer(self, edit, typed):
        element = self.control(edit)
        element.click()
        element.send_keys(typed + browser.ENTER)

    def test_canvases_hold_the_desktops_bitmaps(self):
        with tempfile.TemporaryDirectory() as folder:
            listing = subprocess.run([BITMAPS, PLAYER, folder], check=True,
                                     capture_output=True, text=True).stdout.split("\n")
            pictures = [tuple(map(int, line.split())) for line in listing if line]
            self.assertGreaterEqual(len(pictures), 9)
            # Pictures are painted before the page is next drawn.
            browser.next_frame(self.driver)
            for control_id, width, height in pictures:
                with self.subTest(control=control_id):
                    with open(os.path.join(folder, f"{control_id}.bgrx"), "rb") as f:
                        expected = f.read()
                    canvas = self.control(control_id)
                    self.assertEqual(canvas.tag_name, "canvas")
                    # The canvas is the picture window's size; the picture
                    # sits in its middle.
                    shown = self.driver.execute_script("""
                        var c = arguments[0], w = arguments[1], h = arguments[2];
                        var x = Math.floor((c.width - w) / 2), y = Math.floor((c.height - h) / 2);
                        var d = c.getContext('2d').getImageData(x, y, w, h).data;
                        var s = '';
                        for (var i = 0; i < d.length; i += 8192)
                            s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
                        return btoa(s);""", canvas, width, height)
                    rgba = base64.b64decode(shown)
                    self.assertEqual(len(rgba), len(expected))
                    bgr = bytearray(len(rgba))
                    bgr[0::4], bgr[1::4], bgr[2::4] = rgba[2::4], rgba[1::4], rgba[0::4]
                    bgr[3::4] = expected[3::4]
                    self.assertTrue(bgr == expected, "pixels differ from the desktop's")
                    self.assertEqual(set(rgba[3::4]), {255}, "every pixel opaque")

    def test_answers_are_judged_with_the_desktops_texts_and_colours(self):
        # (question, typed, label text, label colour)
        cases = [
            (1, "France", "BRAVO", None),
            (2, "Suise", None, None),  # near: neither right nor wrong
            (3, "Lyon", "FAUX", None),
        ]
        colours = {}
        for question, typed, expected, _ in cases:
            with self.subTest(typed=typed):
                edit = FIRST_EDIT + question - 1
                label = self.control(label_of(edit))
                self.assertEqual(label.get_attribute("textContent"), "?")
                self.answer(edit, typed)
                browser.wait_for_change(self.driver, label, "?")
                text = label.get_attribute("textContent")
                if expected is not None:
                    self.assertEqual(text, expected)
                else:
                    self.assertNotIn(text, ("?", "BRAVO", "FAUX"))
                colours[text] = label.value_of_css_property("background-color")
        self.assertEqual(len(set(colours.values())), len(colours), colours)

    def test_f1_spreads_the_answer_and_the_browsers_help_stays_shut(self):
        edit = self.control(FIRST_EDIT)
        edit.click()
        edit.send_keys("Suisse" + Keys.F1)
        browser.wait_for_text(self.driver, self.control(label_of(FIRST_EDIT + 1)), "BRAVO")
        self.assertEqual(len(self.driver.window_handles), 1)
        self.assertTrue(self.driver.current_url.startswith("file://"))
        self.assertEqual(self.driver.switch_to.active_element, self.control(FIRST_EDIT))

    def test_tab_keeps_every_field_reached_and_its_label_in_view(self):
        self.driver.set_window_size(700, 420)
        browser.wait_until(self.driver, lambda d: d.execute_script("return innerHeight") < 420)
        self.driver.execute_script("arguments[0].focus()", self.control(FIRST_EDIT))
        pane = self.control(FIRST_EDIT).find_element("xpath", "..")
        for question in range(2, 10):
            edit = FIRST_EDIT + question - 1
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            with self.subTest(question=question):
                browser.wait_until(
                    self.driver, lambda d: d.switch_to.active_element == self.control(edit))
                # The pane scrolls itself, once the key is handled.
                browser.wait_until(self.driver, lambda d: d.execute_script("""
                    var p = arguments[0].getBoundingClientRect();
                    return [arguments[1], arguments[2]].every(function (e) {
                        var r = e.getBoundingClientRect();
                        return r.top >= p.top && r.bottom <= p.bottom;
                    }) && document.scrollingElement.scrollTop == 0;""",
                    pane, self.control(edit), self.control(label_of(edit))))
        # Shift+Tab goes back.
        self.driver.switch_to.active_element.send_keys(Keys.SHIFT + Keys.TAB)
        browser.wait_until(
            self.driver, lambda d: d.switch_to.active_element == self.control(FIRST_EDIT + 7))

    def test_the_box_hides_the_solved_row_and_restores_it(self):
        for question, typed in ((1, "France"), (2, "Suisse"), (3, "Japon")):
            self.answer(FIRST_EDIT + question - 1, typed)
            browser.wait_for_text(
                self.driver, self.control(label_of(FIRST_EDIT + question - 1)), "BRAVO")
        fourth = self.top_of(picture_of(4))
        box = self.control(HIDE_BOX)
        self.assertEqual(box.tag_name, "label")
        self.assertTrue(box.get_attribute("textContent"))
        box.click()
        browser.wait_until(self.driver, lambda d: not self.control(picture_of(1)).is_displayed())
        self.assertLess(self.top_of(picture_of(4)), fourth)
        box.click()
        browser.wait_until(self.driver, lambda d: self.control(picture_of(1)).is_displayed())
        self.assertEqual(self.top_of(picture_of(4)), fourth)

    def test_the_wheel_and_the_scroll_bar_move_the_pane(self):
        start = self.top_of(picture_of(4))
        wheel = """
            arguments[0].dispatchEvent(new WheelEvent('wheel', {deltaMode: arguments[1],
                deltaY: arguments[2], bubbles: true, cancelable: true}));"""
        # (delta mode, delta, how far the pane moves in all)
        cases = [(0, 100, 50), (1, 3, 100), (0, 7, 107), (0, -7, 100), (0, -100, 50)]
        for mode, delta, moved in cases:
            with self.subTest(mode=mode, delta=delta):
                self.driver.execute_script(wheel, self.control(picture_of(1)), mode, delta)
                browser.wait_until(
                    self.driver, lambda d: self.top_of(picture_of(4)) == start - moved)
        bar = self.driver.find_element("css selector", ".zw-bar-vertical")
        arrows = bar.find_elements("css selector", ".zw-bar-arrow")
        arrows[1].click()  # a line down
        browser.wait_until(self.driver, lambda d: self.top_of(picture_of(4)) < start - 50)
        thumb = bar.find_element("css selector", ".zw-bar-thumb:not(.zw-bar-arrow)")
        # The thumb dragged back to the track's start: the top again.
        rise = self.driver.execute_script(
            "return arguments[0].getBoundingClientRect().top - arguments[1]"
            ".getBoundingClientRect().bottom", thumb, arrows[0])
        self.assertGreater(rise, 0)
        ActionChains(self.driver).drag_and_drop_by_offset(thumb, 0, -rise).perform()
        browser.wait_until(self.driver, lambda d: self.top_of(picture_of(4)) == start)

    def test_a_resized_page_lays_the_panes_out_again(self):
        pane = self.control(FIRST_EDIT).find_element("xpath", "..")
        for width, height in ((800, 500), (1100, 700)):
            with self.subTest(width=width, height=height):
                self.driver.set_window_size(width, height)
                browser.wait_until(self.driver, lambda d: d.execute_script(
                    "return Math.abs(innerWidth - arguments[0].getBoundingClientRect().right)"
                    " < 40", pane))
        self.assertEqual(self.driver.title, "Drapeaux du monde")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    PAGE, PLAYER, BITMAPS = (os.path.abspath(a) for a in sys.argv[1:4])
    if not os.path.exists(PAGE):
        print(f"skipped: {PAGE} is not built (make web)")
        sys.exit(77)
    sys.argv[1:4] = []
    unittest.main(verbosity=2)
