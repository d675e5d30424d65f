#!/usr/bin/python3
"""The answers of a web page in headless Chromium: kept in the page's
storage across reloads, saved as a file that zorbe-tool results grades as
the page judged it, replaced from a file dropped or picked, and a storage
that refuses them told as a failed save; no network request all along.

usage: progress.py [unittest options, -k PATTERN...]
Exits 77 (skipped) when the web player has not been built: `make web`.
"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

QUIZ = """title = "Essai"
author = "Zorbe"
mode = "list"
answers = 1
footer = "Zorbe - essai"
codes = ["UN", "DEUX", "TROIS"]

[[question]]
text = "Quel fleuve traverse Paris ?"
answer1 = "la Seine"

[[question]]
text = "Quel massif s\u00e9pare la France de l'Espagne ?"
answer1 = "les Pyr\u00e9n\u00e9es"

[[question]]
text = "Quelle ville est surnomm\u00e9e la cit\u00e9 des papes ?"
answer1 = "Avignon"
"""
FIELDS = [4001, 4002, 4003]
SAVE_BUTTON = 27
STORED = "return localStorage.getItem(location.href.split('#')[0].split('?')[0]);"
LEAVING = ("var e = new Event('beforeunload', {cancelable: true});"
           "window.dispatchEvent(e); return e.defaultPrevented;")

FOLDER = None
PAGE = None


def values(driver):
    return [browser.control(driver, f).get_attribute("value") for f in FIELDS]


def type_answers(driver, answers, enter=False):
    for field, text in zip(FIELDS, answers):
        edit = browser.control(driver, field)
        edit.click()
        edit.send_keys(text + (browser.ENTER if enter else ""))


class Progress(unittest.TestCase):
    def open(self, **options):
        self.session = browser.open_page(PAGE, **options)
        self.driver = self.session.driver
        return self.driver

    def tearDown(self):
        self.session.close()

    def test_a_reload_restores_every_answer(self):
        driver = self.open()
        typed = ["la Seine", "les Pyr\u00e9n\u00e9es", "Lyon"]
        type_answers(driver, typed)
        self.assertFalse(driver.execute_script(LEAVING), "kept answers ask nothing")
        # The page's address without query or fragment keeps them, as the
        # progress file's bytes: Windows-1252, one character a byte.
        driver.get(driver.current_url + "?encore#ici")
        browser.wait_for_player(driver)
        self.assertEqual(values(driver), typed)
        self.assertEqual(driver.execute_script(STORED),
                         "la Seine\r\nles Pyr\xe9n\xe9es\r\nLyon\r\n")

    def test_sauver_downloads_the_file_results_grades_as_the_page_judged(self):
        downloads = tempfile.mkdtemp(dir=FOLDER)
        driver = self.open(downloads=downloads, log_network=True)
        type_answers(driver, ["la Seine", "les Pyrenees", "Lyon"], enter=True)
        labels = [browser.control(driver, f + 1000).get_attribute("textContent")
                  for f in FIELDS]
        browser.control(driver, SAVE_BUTTON).click()
        saved = os.path.join(downloads, "essai.txt")
        browser.wait_for_file(saved)
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), b"la Seine\r\nles Pyrenees\r\nLyon\r\n")
        graded = subprocess.run(
            [browser.TOOL, "results", PAGE, saved, "--csv"],
            check=True, capture_output=True, text=True).stdout
        rows = list(csv.reader(io.StringIO(graded)))
        self.assertEqual(rows[1][4:], labels)
        # The whole game, saves included, asked the network for nothing.
        requests = browser.network_requests(driver)
        self.assertTrue(requests)
        for url in requests:
            self.assertTrue(url.startswith(("file:", "data:", "blob:")), url)

    def test_a_dropped_or_picked_file_replaces_the_answers_after_yes(self):
        offered = os.path.join(FOLDER, "reprise.txt")
        with open(offered, "wb") as f:
            f.write(b"la Seine\r\n\r\nAvignon\r\n")
        drop = ("var dt = new DataTransfer();"
                "dt.items.add(new File([new Uint8Array(arguments[0])], 'reprise.txt'));"
                "document.body.dispatchEvent(new DragEvent('drop',"
                " {dataTransfer: dt, bubbles: true, cancelable: true}));")
        question = ("Remplacer les r\u00e9ponses de cette page par celles de "
                    "reprise.txt ?")
        # (how the file comes, the keys that answer, what the fields show)
        cases = [
            ("drop", [Keys.ENTER], ["la Seine", "", "Avignon"]),
            ("drop", [Keys.TAB, Keys.ENTER], ["Lyon", "", ""]),
            ("pick", [Keys.TAB, Keys.TAB, Keys.ENTER], ["la Seine", "", "Avignon"]),
            ("pick", [Keys.ESCAPE, Keys.TAB, Keys.ENTER], ["Lyon", "", ""]),
        ]
        for way, keys, shown in cases:
            with self.subTest(way=way, keys=keys):
                driver = self.open()
                type_answers(driver, ["Lyon"])
                driver.execute_script("window.zorbeBefore = true;")
                if way == "drop":
                    with open(offered, "rb") as f:
                        driver.execute_script(drop, list(f.read()))
                else:
                    link = driver.find_element(By.CSS_SELECTOR, '[data-zorbe="progress-link"]')
                    self.assertEqual(link.text, "Reprendre des r\u00e9ponses\u2026")
                    picker = driver.find_element(By.CSS_SELECTOR,
                                                 '[data-zorbe="progress-picker"]')
                    picker.send_keys(offered)
                box = browser.message_box(driver)
                self.assertEqual(box, {"caption": "Zorbe", "text": question,
                                       "icon": "warning", "buttons": ["Oui", "Non"]})
                self.assertEqual(driver.switch_to.active_element.text, "Oui")
                for key in keys:
                    driver.switch_to.active_element.send_keys(key)
                WebDriverWait(driver, browser.WAIT_SECONDS).until(
                    lambda d: not d.find_elements(By.CSS_SELECTOR, ".zd-box"))
                if shown[0] != "Lyon":
                    WebDriverWait(driver, browser.WAIT_SECONDS).until(
                        lambda d: not d.execute_script("return window.zorbeBefore;"))
                    browser.wait_for_player(driver)
                self.assertEqual(values(driver), shown)
                self.session.close()

    def test_a_save_of_another_tab_is_asked_about_before_it_is_replaced(self):
        driver = self.open()
        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        driver.get("file://" + PAGE)
        browser.wait_for_player(driver)
        type_answers(driver, ["Lyon"])
        browser.control(driver, SAVE_BUTTON).click()
        WebDriverWait(driver, browser.WAIT_SECONDS).until(
            lambda d: d.execute_script(STORED) == "Lyon\r\n\r\n\r\n")
        driver.switch_to.window(first)
        type_answers(driver, ["la Seine"])
        # Hidden or left, this tab keeps the other's answers, and says so.
        self.assertTrue(driver.execute_script(LEAVING))
        self.assertEqual(driver.execute_script(STORED), "Lyon\r\n\r\n\r\n")
        browser.control(driver, SAVE_BUTTON).click()
        box = browser.message_box(driver)
        self.assertEqual(box["text"],
                         "Les r\u00e9ponses de essai.txt ont \u00e9t\u00e9 modifi\u00e9es par "
                         "une autre fen\u00eatre depuis leur ouverture.\n"
                         "Les remplacer par celles de cette fen\u00eatre ?")
        browser.answer_message_box(driver, "Oui")
        WebDriverWait(driver, browser.WAIT_SECONDS).until(
            lambda d: d.execute_script(STORED) == "la Seine\r\n\r\n\r\n")

    def test_a_refused_storage_is_a_failed_save(self):
        refuse = ("Storage.prototype.setItem = function () {"
                  " throw new DOMException('refused', 'QuotaExceededError'); };")
        driver = self.open(before_start=refuse)
        type_answers(driver, ["la Seine"])
        browser.control(driver, SAVE_BUTTON).click()
        box = browser.message_box(driver)
        self.assertEqual(box, {
            "caption": "Zorbe",
            "text": "Les r\u00e9ponses n'ont pas pu \u00eatre enregistr\u00e9es dans essai.txt.",
            "icon": "error", "buttons": ["OK"]})
        # While the box waits, the program takes no other entry: an F2 on the
        # field is held, and saves (and fails) once the box is answered.
        driver.execute_script(
            "arguments[0].dispatchEvent(new KeyboardEvent('keyup',"
            " {keyCode: 113, key: 'F2', bubbles: true}));", browser.control(driver, 4001))
        self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, ".zd-box")), 1)
        # Escape closes a box whose only button is OK.
        driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertEqual(browser.message_box(driver), box)
        driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        WebDriverWait(driver, browser.WAIT_SECONDS).until(
            lambda d: not d.find_elements(By.CSS_SELECTOR, ".zd-box"))
        self.assertTrue(driver.execute_script(LEAVING), "leaving the page asks first")


if __name__ == "__main__":
    if not os.path.exists(browser.PROGRAM):
        print(f"skipped: {browser.PROGRAM} is not built (make web)")
        sys.exit(77)
    FOLDER = tempfile.mkdtemp(prefix="zorbe-web-progress-")
    try:
        PAGE = browser.make_page(QUIZ, "essai", FOLDER)
        result = unittest.main(verbosity=2, exit=False).result
    finally:
        shutil.rmtree(FOLDER, ignore_errors=True)
    sys.exit(0 if result.wasSuccessful() else 1)
