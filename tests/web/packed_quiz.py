#!/usr/bin/python3
"""A quiz packed into the web player by zorbe-tool plays in headless
Chromium: its link block's footer shows, an answer is judged, and
`zorbe-tool results` grades the same answers, read from a progress file,
as the page judged them.

usage: packed_quiz.py WEB-BUILD
Exits 77 (skipped) when the web player has not been built: `make web`.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

WEB_BUILD = None

QUIZ = """title = "Capitales"
mode = "list"
footer = "Pied de page \u00e9t\u00e9"
codes = ["UN", "DEUX"]

[[question]]
text = "France ?"
answer1 = "Paris"

[[question]]
text = "Italie ?"
answer1 = "Rome"
"""


class PackedQuiz(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="zorbe-page-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.page = browser.make_page(QUIZ, "quiz", folder)
        self.session = browser.open_page(self.page)
        self.addCleanup(self.session.close)
        self.driver = self.session.driver

    def test_plays_and_grades_as_results_does(self):
        body = self.driver.find_element(By.TAG_NAME, "body")
        self.assertIn("Pied de page \u00e9t\u00e9", body.get_attribute("textContent"))
        typed = ["Paris", "Roma"]
        shown = []
        for i, text in enumerate(typed):
            edit = browser.control(self.driver, 4001 + i)
            label = browser.control(self.driver, 5001 + i)
            edit.click()
            edit.send_keys(text + browser.ENTER)
            browser.wait_for_text(self.driver, label, "BRAVO" if i == 0 else "Quasiment")
            shown.append(label.get_attribute("textContent"))

        progress = os.path.join(os.path.dirname(self.page), "quiz.txt")
        with open(progress, "wb") as f:
            f.write("".join(t + "\r\n" for t in typed).encode("cp1252"))
        graded = subprocess.run([browser.TOOL, "results", self.page, progress],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn('quiz.txt: " 1 / 2", code "UN"', graded)
        for i, label in enumerate(shown):
            self.assertIn(f'  question {i + 1}: {label} ("{typed[i]}")\n', graded)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    WEB_BUILD = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(WEB_BUILD, "zorbe.html")) or not os.path.exists(browser.TOOL):
        print(f"skipped: {WEB_BUILD}/zorbe.html is not built (make web)")
        sys.exit(77)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
