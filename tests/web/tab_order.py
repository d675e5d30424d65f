#!/usr/bin/python3
"""Tab through a picture quiz of thirty questions in headless Chromium, in a
page too short for most of its rows: each field reached, and its label,
are brought into the question pane's visible client area by the pane
itself, and the page never scrolls. Shift+Tab goes back the same way.

usage: tab_order.py PLAYER.html
Exits 77 (skipped) when the page has not been built: `make web`.
"""
import os
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PAGE = None
QUESTIONS = 30
FIRST_EDIT = 4001


def label_of(edit):
    return edit + 1000


def write_bmp(path, width, height, colour):
    """A plain 24-bit BMP of one colour (r, g, b), rows padded to 4 bytes."""
    row = bytes(colour[::-1]) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def picture_quiz(folder):
    """The quiz's text; its pictures written beside it."""
    lines = ['title = "Trente couleurs"', 'mode = "pictures"', "answers = 1",
             'codes = { 1 = "UN" }']
    for question in range(1, QUESTIONS + 1):
        name = f"couleur{question}.bmp"
        write_bmp(os.path.join(folder, name), 48, 32,
                  (question * 8, 255 - question * 8, (question * 37) % 256))
        lines += ["", "[[question]]", f'answer1 = "Couleur {question}"', f'picture = "{name}"']
    return "\n".join(lines) + "\n"


# Whether every element given after the pane lies within the pane's client
# area, inside its border and clear of its visible scroll bars, and the
# document itself is not scrolled.
IN_VIEW = browser.PANE_AREA + """
    var pane = arguments[0];
    var area = paneArea(pane);
    var shown = Array.prototype.slice.call(arguments, 1).every(function (e) {
        var r = e.getBoundingClientRect();
        return r.top >= area.top && r.bottom <= area.bottom &&
               r.left >= area.left && r.right <= area.right;
    });
    var s = document.scrollingElement;
    return shown && s.scrollTop == 0 && s.scrollLeft == 0 && scrollX == 0 && scrollY == 0;"""


class TabOrder(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="zorbe-web-tab-")
        self.addCleanup(shutil.rmtree, folder, True)
        page = browser.make_page(picture_quiz(folder), "couleurs", folder)
        self.session = browser.open_page(page)
        self.addCleanup(self.session.close)
        self.driver = self.session.driver

    def control(self, control_id):
        return browser.control(self.driver, control_id)

    def reach(self, key, edit):
        """Presses key in the focused field; waits until edit has the focus
        and the pane has brought it and its label into view. A step missed
        ends the walk: the later ones start from the wrong field."""
        pane = self.control(FIRST_EDIT).find_element("xpath", "..")
        self.driver.switch_to.active_element.send_keys(key)
        try:
            browser.wait_until(
                self.driver, lambda d: d.switch_to.active_element == self.control(edit))
        except AssertionError:
            self.fail(f"field {edit} never took the focus")
        # The pane scrolls itself once the key is handled.
        try:
            browser.wait_until(self.driver, lambda d: d.execute_script(
                IN_VIEW, pane, self.control(edit), self.control(label_of(edit))))
        except AssertionError:
            self.fail(f"field {edit} or its label is out of the pane's view, "
                      "or the page scrolled")

    def test_tab_brings_every_field_and_its_label_into_view(self):
        # Wide enough for a row's three columns (Tab scrolls the pane up and
        # down only, as on the desktop), short enough for one row.
        self.driver.set_window_size(960, 420)
        browser.wait_until(self.driver, lambda d: d.execute_script("return innerHeight") < 420)
        last = self.control(FIRST_EDIT + QUESTIONS - 1)
        self.assertGreater(self.driver.execute_script(
            "return arguments[0].getBoundingClientRect().top", last),
            self.driver.execute_script("return innerHeight"), "the last row starts in view")
        self.driver.execute_script("arguments[0].focus()", self.control(FIRST_EDIT))
        for question in range(2, QUESTIONS + 1):
            self.reach(Keys.TAB, FIRST_EDIT + question - 1)
        for question in range(QUESTIONS - 1, QUESTIONS - 5, -1):
            self.reach(Keys.SHIFT + Keys.TAB, FIRST_EDIT + question - 1)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    PAGE = os.path.abspath(sys.argv[1])
    if not os.path.exists(PAGE) or not os.path.exists(browser.TOOL):
        print(f"skipped: {PAGE} is not built (make web)")
        sys.exit(77)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
