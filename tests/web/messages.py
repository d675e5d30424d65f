#!/usr/bin/python3
"""The web player's message boxes in headless Chromium: the player without
a quiz tells so in the page's own modal box, with its caption, text and
button, before it shows the sample quiz.

usage: messages.py PLAYER.html
Exits 77 (skipped) when the page has not been built: `make web`.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = None


class Messages(unittest.TestCase):
    def setUp(self):
        self.session = browser.open_page(PAGE)
        self.driver = self.session.driver

    def tearDown(self):
        self.session.close()

    def test_the_player_without_a_quiz_tells_so_before_it_starts(self):
        driver = self.driver
        box = browser.message_box(driver)
        self.assertEqual(box, {"caption": "Zorbe", "text": "Donn\u00e9es indisponibles",
                               "icon": "", "buttons": ["OK"]})
        # Start-up waits in the box: nothing of the window is built yet.
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, ".zw-pane"))
        self.assertEqual(driver.switch_to.active_element.text, "OK")
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        WebDriverWait(driver, browser.WAIT_SECONDS).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, ".zw-main .zw-pane"))
        self.assertFalse(driver.find_elements(By.CSS_SELECTOR, ".zd-box"))
        browser.control(driver, 4001)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    PAGE = os.path.abspath(sys.argv[1])
    if not os.path.exists(PAGE):
        print(f"skipped: {PAGE} is not built (make web)")
        sys.exit(77)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
