#!/usr/bin/python3
"""The picture demo played with a keyboard alone in headless Chromium: Tab
goes from the page's start through the header's box, button and link into
the question pane, field after field, each brought into the pane's view
without the page scrolling, and on out of the player; Shift+Tab goes back
the same way to the header. Every answer is typed and judged with Enter,
"Sauver" saves with Space and with Enter, Space ticks "Cacher", which hides
the solved pictures, and Enter opens the link. A focused control shows a
ring. The link opens web and mail addresses only, and one without a text
is no stop of Tab.

usage: keyboard.py WEB_BUILD [unittest options, -k PATTERN...]
Exits 77 (skipped) when the page has not been built: `make web`.
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

WEB_BUILD = None

HIDE_BOX = 33
SAVE_BUTTON = 27
LINK = 24
FIRST_EDIT = 4001
ANSWERS = ["France", "Suisse", "Japon", "Allemagne", "N\u00e9pal", "Su\u00e8de", "Italie",
           "Gr\u00e8ce", "Belgique"]
EDITS = [FIRST_EDIT + i for i in range(len(ANSWERS))]
# The header's controls in the order Tab reaches them.
HEADER = [HIDE_BOX, SAVE_BUTTON, LINK]

# Addresses the page asks to open are kept, never fetched.
OPENED = "window.zorbeOpened = []; window.open = function (u) { zorbeOpened.push(u); return null; };"

# The player's control that has the focus: its identifier, or None when
# the focus is on none of them.
FOCUSED = """
    for (var e = document.activeElement; e; e = e.parentElement) {
        if (e.hasAttribute('data-control') && e.closest('.zw-main'))
            return +e.getAttribute('data-control');
    }
    return null;"""

# Whether the focused element lies within its pane's client area, inside
# its border and above a horizontal scroll bar, and the page is not
# scrolled.
IN_VIEW = """
    var e = document.activeElement, pane = e.parentElement;
    var p = pane.getBoundingClientRect();
    var top = p.top + pane.clientTop, bottom = top + pane.clientHeight;
    var bar = pane.querySelector(':scope > .zw-bar-horizontal');
    if (bar && getComputedStyle(bar).display != 'none')
        bottom = Math.min(bottom, bar.getBoundingClientRect().top);
    var r = e.getBoundingClientRect();
    var s = document.scrollingElement;
    return r.top >= top && r.bottom <= bottom &&
           s.scrollTop == 0 && s.scrollLeft == 0 && scrollX == 0 && scrollY == 0;"""

# The focused element's ring: its outline's style, width and colour, and
# the shadow around it.
RING = """
    var s = getComputedStyle(document.activeElement);
    return [s.outlineStyle, s.outlineWidth, s.outlineColor, s.boxShadow];"""


class Keyboard(unittest.TestCase):
    def open(self, page, **options):
        self.session = browser.open_page(page, before_start=OPENED, **options)
        self.driver = self.session.driver
        return self.driver

    def tearDown(self):
        if self.session:
            self.session.close()
        self.session = None

    session = None

    def focused(self):
        return self.driver.execute_script(FOCUSED)

    def press(self, *keys):
        """Keys to whatever has the focus, as a keyboard gives them."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def tab_to(self, key, control):
        """Presses Tab or Shift+Tab; waits until control has the focus
        (None: no control of the player) and, in the pane, until the pane
        has brought it into view. A step missed ends the walk."""
        if key == "back":
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
                Keys.SHIFT).perform()
        else:
            self.press(Keys.TAB)
        try:
            browser.wait_until(self.driver, lambda d: self.focused() == control)
        except AssertionError:
            self.fail(f"the focus is on {self.focused()}, not on {control}")
        if control in EDITS:
            try:
                browser.wait_until(self.driver, lambda d: d.execute_script(IN_VIEW))
            except AssertionError:
                self.fail(f"field {control} is out of the pane's view, or the page scrolled")
        ring = self.driver.execute_script(RING)
        if control is not None:
            self.assertEqual(ring[:3], ["solid", "2px", "rgb(0, 0, 0)"],
                             f"control {control} shows no ring")
            self.assertIn("rgb(255, 255, 255)", ring[3])

    def test_a_whole_quiz_played_saved_and_hidden_with_keys_only(self):
        downloads = tempfile.mkdtemp(prefix="zorbe-web-keys-")
        self.addCleanup(shutil.rmtree, downloads, True)
        driver = self.open(os.path.join(WEB_BUILD, "zorbe-demo.html"), downloads=downloads)
        # One row of pictures at a time: Tab has rows to bring into view.
        driver.set_window_size(930, 480)
        browser.wait_until(driver, lambda d: d.execute_script("return innerHeight") < 480)
        self.assertIsNone(self.focused())
        for control in HEADER + EDITS[:1]:
            self.tab_to("forward", control)
        for i, (edit, answer) in enumerate(zip(EDITS, ANSWERS)):
            with self.subTest(answer=answer):
                if i > 0:
                    self.tab_to("forward", edit)
                self.press(answer, Keys.ENTER)
                browser.wait_for_text(driver, browser.control(driver, edit + 1000), "BRAVO")
                self.assertEqual(self.focused(), edit, "Enter keeps the focus")
        # Back to the header, each field in view again on the way.
        for control in EDITS[-2::-1] + HEADER[::-1][:2]:
            self.tab_to("back", control)
        saved = os.path.join(downloads, "zorbe-demo.txt")
        for key in (Keys.SPACE, Keys.ENTER):
            with self.subTest(key=repr(key)):
                self.press(key)
                browser.wait_for_file(saved)
                with open(saved, "rb") as f:
                    expected = "".join(a + "\r\n" for a in ANSWERS).encode("cp1252")
                    self.assertEqual(f.read(), expected)
                os.remove(saved)
        self.tab_to("back", HIDE_BOX)
        self.press(Keys.SPACE)
        for edit in EDITS:
            picture = browser.control(driver, 9900 + edit - FIRST_EDIT + 1)
            browser.wait_until(driver, lambda d: not picture.is_displayed())
        self.assertTrue(browser.control(driver, HIDE_BOX).find_element(
            "css selector", "input").is_selected())
        self.tab_to("forward", SAVE_BUTTON)
        self.tab_to("forward", LINK)
        self.press(Keys.ENTER)
        browser.wait_until(driver, lambda d: d.execute_script("return zorbeOpened.length"))
        self.assertEqual(driver.execute_script("return zorbeOpened"), ["https://zorbe.eu/"])
        # Through every field and out of the player: no trap.
        for control in EDITS + [None]:
            self.tab_to("forward", control)

    def test_the_link_opens_web_and_mail_addresses_only(self):
        folder = tempfile.mkdtemp(prefix="zorbe-web-link-")
        self.addCleanup(shutil.rmtree, folder, True)
        # (link text, the address opened or None)
        cases = [
            ("www.zorbe.eu/aide", "https://www.zorbe.eu/aide"),
            ("mailto:prof@zorbe.eu", "mailto:prof@zorbe.eu"),
            ("javascript:alert(1)", None),
            ("aide.html", None),  # beside a file:// page: the pupil's disk
            ("", None),  # nothing to reach: Tab goes on into the pane
        ]
        for i, (link, expected) in enumerate(cases):
            with self.subTest(link=link):
                page = browser.make_page(
                    f'title = "Lien"\nmode = "list"\nanswers = 1\nlink = "{link}"\n\n'
                    '[[question]]\ntext = "Un ?"\nanswer1 = "un"\n', f"lien{i}", folder)
                driver = self.open(page)
                self.tab_to("forward", SAVE_BUTTON)
                self.tab_to("forward", LINK if link else FIRST_EDIT)
                self.press(Keys.ENTER)
                browser.next_frame(driver)
                opened = driver.execute_script("return zorbeOpened")
                self.assertEqual(opened, [expected] if expected else [])
                if link:
                    # The mouse opens it too, and leaves the focus where
                    # it was.
                    driver.execute_script("arguments[0].focus()",
                                          browser.control(driver, FIRST_EDIT))
                    browser.control(driver, LINK).click()
                    browser.next_frame(driver)
                    self.assertEqual(driver.execute_script("return zorbeOpened"),
                                     [expected] * 2 if expected else [])
                    self.assertEqual(self.focused(), FIRST_EDIT)
                self.tearDown()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    WEB_BUILD = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(WEB_BUILD, "zorbe-demo.html")):
        print(f"skipped: {WEB_BUILD} holds no web player (make web)")
        sys.exit(77)
    sys.argv[1:2] = []
    unittest.main(verbosity=2)
