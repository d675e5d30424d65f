#!/usr/bin/python3
"""The web player's message boxes in headless Chromium: the player without
a quiz, and a page whose quiz or link block is damaged, tell so in the
page's own modal box, with its caption, text, icon and button, before the
page goes on.

usage: messages.py PLAYER.html
Exits 77 (skipped) when the page has not been built: `make web`.
"""
import base64
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PAGE = None
QUIZ = """title = "Essai"
author = "Zorbe"
mode = "list"
answers = 1
codes = ["UN", "DEUX"]

[[question]]
text = "Quel fleuve traverse Paris ?"
answer1 = "la Seine"

[[question]]
text = "Quelle ville est la cit\u00e9 des papes ?"
answer1 = "Avignon"
"""
ARCHIVE = re.compile(r'(id="zorbe-archive">)([A-Za-z0-9+/=]+)(<)')
LINK_BLOCK = re.compile(r'(id="zorbe-link-block">)([A-Za-z0-9+/=]+)(<)')


def garbled(stored):
    """stored with every byte after the first changed."""
    return stored[:1] + bytes(b ^ 0x5A for b in stored[1:])


def damage(page, identifier, out):
    """Writes out, page with the bytes of its PATCH resource identifier
    garbled (after the first) in the archive the page stores."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    archive = bytearray(base64.b64decode(ARCHIVE.search(text).group(2)))
    directory, count = struct.unpack_from("<QI", archive, len(archive) - 24)
    at = directory
    for _ in range(count):
        number, offset, size, length = struct.unpack_from("<IQQB", archive, at)
        kind = bytes(archive[at + 21:at + 21 + length])
        at += 21 + length
        if kind == b"PATCH" and number == identifier:
            archive[offset:offset + size] = garbled(archive[offset:offset + size])
    encoded = base64.b64encode(bytes(archive)).decode()
    with open(out, "w", encoding="utf-8") as f:
        f.write(ARCHIVE.sub(lambda m: m.group(1) + encoded + m.group(3), text))


def damage_link_block(page, change, out):
    """Writes out, page with the text of its link block element replaced by
    change(its text)."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    found = LINK_BLOCK.search(text)
    if not found:
        raise AssertionError("the packed page has no link block element")
    with open(out, "w", encoding="utf-8") as f:
        f.write(LINK_BLOCK.sub(lambda m: m.group(1) + change(m.group(2)) + m.group(3), text))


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


class DamagedQuiz(unittest.TestCase):
    def test_a_damaged_quiz_is_told(self):
        folder = tempfile.mkdtemp(prefix="zorbe-web-messages-")
        self.addCleanup(shutil.rmtree, folder, True)
        page = browser.make_page(QUIZ, "essai", folder)
        decrypting = "Erreur dans le d\u00e9cryptage"
        # (what is damaged, writing the damaged page to out, the message told)
        cases = [
            ("quiz", lambda out: damage(page, 104, out), decrypting + " des reponses"),
            ("codes", lambda out: damage(page, 105, out), decrypting + " des codes"),
            # A block of the right length whose bytes never decode, as a
            # damaged block in a desktop player's file; a text that is no
            # block at all tells the same.
            ("link block garbled", lambda out: damage_link_block(
                page, lambda t: base64.b64encode(garbled(base64.b64decode(t))).decode(), out),
             decrypting),
            ("link block not base64", lambda out: damage_link_block(
                page, lambda t: "*" + t[1:], out), decrypting),
        ]
        for name, write_damaged, text in cases:
            with self.subTest(damaged=name):
                damaged = os.path.join(folder, name.replace(" ", "-") + ".html")
                write_damaged(damaged)
                session = browser.open_page(damaged)
                try:
                    box = browser.message_box(session.driver)
                    self.assertEqual(box, {"caption": "Zorbe", "text": text, "icon": "",
                                           "buttons": ["OK"]})
                finally:
                    session.close()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    PAGE = os.path.abspath(sys.argv[1])
    if not os.path.exists(PAGE):
        print(f"skipped: {PAGE} is not built (make web)")
        sys.exit(77)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
