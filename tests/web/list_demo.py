#!/usr/bin/python3
"""The list demo in headless Chromium: answers typed into the page's fields
and Enter give the judged result labels, read back from the page.

usage: list_demo.py PAGE.html
Exits 77 (skipped) when the page has not been built: `make web` builds it.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

PAGE = None


class ListDemo(unittest.TestCase):
    def setUp(self):
        self.session = browser.open_page(PAGE)
        self.driver = self.session.driver

    def tearDown(self):
        self.session.close()

    def test_typed_answers_are_judged(self):
        # (answer field, text typed, result label expected): right, right
        # with accented letters (they cross from the page's UTF-8 into the
        # player's Windows-1252), wrong.
        cases = [
            (4001, "la Seine", "BRAVO"),
            (4005, "les Pyr\u00e9n\u00e9es", "BRAVO"),
            (4002, "Lyon", "FAUX"),
        ]
        for field, typed, expected in cases:
            with self.subTest(field=field, typed=typed):
                edit = browser.control(self.driver, field)
                label = browser.control(self.driver, field + 1000)
                self.assertEqual(label.get_attribute("textContent"), "?")
                edit.click()
                edit.send_keys(typed + browser.ENTER)
                browser.wait_for_text(self.driver, label, expected)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    PAGE = os.path.abspath(sys.argv[1])
    if not os.path.exists(PAGE):
        print(f"skipped: {PAGE} is not built (make web)")
        sys.exit(77)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
