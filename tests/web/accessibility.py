#!/usr/bin/python3
"""What a screen reader gets from the web player, read from Chromium's
accessibility tree: every answer field, picture and clip button named; a
new verdict and a new score said in a polite live region, but none of the
verdicts a resumed quiz judges again while it starts; and axe-core, put
into the page by this test only, finds no violation but the colour
contrasts the player's own colours force (docs/playing.md lists them).

usage: accessibility.py WEB_BUILD [unittest options, -k PATTERN...]
Exits 77 (skipped) when the web player or axe-core is missing: `make web`
builds the one, scripts/bootstrap installs the other.
"""
import contextlib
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

AXE = os.path.join(browser.ROOT, "build", "npm", "node_modules", "axe-core", "axe.min.js")
WEB_BUILD = FOLDER = None
PAGES = {}

LIST_QUIZ = """title = "Essai"
author = "Zorbe"
mode = "list"
answers = 1
footer = "Zorbe - essai"

[[question]]
text = "Quel fleuve traverse Paris ?"
answer1 = "la Seine"

[[question]]
text = "Quelle ville est surnomm\u00e9e la cit\u00e9 des papes ?"
answer1 = "Avignon"
"""
LIST_FIELDS = [4001, 4002]
HEADER_LINK = 24
COLUMN_LABEL = 156

CLIP_QUIZ = """title = "Sons"
author = "Zorbe"
mode = "audio"
answers = 2
column1 = "Instrument"
column2 = "Pays"

[[question]]
answer1 = "sifflet"
answer2 = "France"
clip = "bip.wav"

[[question]]
answer1 = "cloche"
answer2 = "Suisse"
clip = "bip.wav"
"""

SCORE = 32

# Every change of a text made while it stood in a region a screen reader
# reads out (polite or more), recorded from before the page's own scripts
# run: a change within a region still off is never spoken.
RECORD_SPOKEN = """
window.zorbeSpoken = [];
new MutationObserver(function (changes) {
    changes.forEach(function (change) {
        var node = change.target.nodeType == 1 ? change.target : change.target.parentElement;
        var region = node && node.closest('[aria-live], [role="status"]');
        if (!region)
            return;
        var live = region.getAttribute('aria-live') || 'polite';
        if (live != 'off')
            window.zorbeSpoken.push(region.textContent);
    });
}).observe(document, {subtree: true, childList: true, characterData: true});
"""
SPOKEN = "return window.zorbeSpoken.splice(0);"
LIVE_REGIONS = "return document.querySelectorAll('[aria-live=\"polite\"]').length;"


def ax_tree(driver):
    """The page's accessibility tree as Chromium gives it to assistive
    technologies: nodes by id."""
    driver.execute_cdp_cmd("Accessibility.enable", {})
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    return {n["nodeId"]: n for n in nodes}


def value(node, key):
    return node.get(key, {}).get("value", "")


def prop(node, name):
    for p in node.get("properties", []):
        if p["name"] == name:
            return p["value"].get("value")
    return None


def named(tree, role):
    """The names of the nodes of that role the tree exposes."""
    return [value(n, "name") for n in tree.values()
            if not n.get("ignored") and value(n, "role") == role]


def text_within(tree, node):
    """The text a node's descendants show, as a reader reads it."""
    words = []
    for child in node.get("childIds", []):
        c = tree[child]
        if value(c, "role") in ("StaticText", "text"):
            words.append(value(c, "name"))
        else:
            words.append(text_within(tree, c))
    return "".join(words)


def live_regions(tree):
    """name -> (politeness, text shown) of every live region."""
    return {value(n, "name"): (prop(n, "live"), text_within(tree, n))
            for n in tree.values() if not n.get("ignored") and prop(n, "live")}


@contextlib.contextmanager
def opened(page, **options):
    """The page, past the message box a clip quiz may show as it starts
    (where the browser has no way to play its clips)."""
    session = browser.open_page(page, **options)
    try:
        if session.driver.find_elements(By.CSS_SELECTOR, ".zd-box"):
            browser.answer_message_box(session.driver, "OK")
        yield session.driver
    finally:
        session.close()


def wait_until_live(driver):
    browser.wait_until(driver, lambda d: d.execute_script(LIVE_REGIONS) > 0)


class Accessibility(unittest.TestCase):
    def test_fields_pictures_and_clip_buttons_are_named(self):
        demo = [f"Question {q}, r\u00e9ponse 1" for q in range(1, 10)]
        cases = [
            ("demo", demo, [f"Image de la question {q}" for q in range(1, 10)], []),
            ("list", ["Question 1 : Quel fleuve traverse Paris ?",
                      "Question 2 : Quelle ville est surnomm\u00e9e la cit\u00e9 des papes ?"],
             [], []),
            ("clips", ["Question 1, r\u00e9ponse 1: Instrument", "Question 1, r\u00e9ponse 2: Pays",
                       "Question 2, r\u00e9ponse 1: Instrument", "Question 2, r\u00e9ponse 2: Pays"],
             [], ["\u00c9couter la question 1", "Arr\u00eater",
                  "\u00c9couter la question 2", "Arr\u00eater"]),
        ]
        for page, fields, pictures, buttons in cases:
            with self.subTest(page=page), opened(PAGES[page]) as driver:
                tree = ax_tree(driver)
                self.assertEqual(sorted(named(tree, "textbox")), sorted(fields + ["Code"]))
                self.assertEqual(sorted(named(tree, "image")), sorted(pictures))
                spoken = [b for b in named(tree, "button") if b in buttons]
                self.assertEqual(sorted(spoken), sorted(buttons))

    def test_a_new_verdict_and_score_are_said_in_live_regions(self):
        with opened(PAGES["list"], before_start=RECORD_SPOKEN) as driver:
            wait_until_live(driver)
            for field, typed in [(4001, "la Seine"), (4002, "Lyon")]:
                label = browser.control(driver, field + 1000)
                before = label.get_attribute("textContent")
                edit = browser.control(driver, field)
                edit.click()
                edit.send_keys(typed + browser.ENTER)
                browser.wait_for_change(driver, label, before)
            verdicts = [browser.control(driver, f + 1000).get_attribute("textContent")
                        for f in LIST_FIELDS]
            score = browser.control(driver, SCORE).get_attribute("textContent")
            regions = live_regions(ax_tree(driver))
            self.assertEqual(regions["R\u00e9sultat, Question 1 : Quel fleuve traverse Paris ?"],
                             ("polite", verdicts[0]))
            self.assertEqual(regions["Score"], ("polite", score))
            spoken = driver.execute_script(SPOKEN)
            for said in verdicts + [score]:
                self.assertIn(said, spoken)

    def test_a_resumed_quiz_says_none_of_its_start_up_verdicts(self):
        with opened(PAGES["list"], before_start=RECORD_SPOKEN) as driver:
            wait_until_live(driver)
            for field, typed in zip(LIST_FIELDS, ["la Seine", "Lyon"]):
                browser.control(driver, field).send_keys(typed)
            # The page again, resuming the stored answers: it judges them as it
            # starts, in silence, and says what comes after.
            driver.get(driver.current_url)
            browser.wait_for_player(driver)
            wait_until_live(driver)
            verdicts = [browser.control(driver, f + 1000).get_attribute("textContent")
                        for f in LIST_FIELDS]
            self.assertNotIn("?", verdicts, "the stored answers were judged at start")
            self.assertEqual(driver.execute_script(SPOKEN), [])
            regions = live_regions(ax_tree(driver))
            self.assertEqual(regions["Score"][0], "polite")
            edit = browser.control(driver, 4002)
            edit.send_keys(Keys.CONTROL + "a")
            label = browser.control(driver, 4002 + 1000)
            edit.send_keys("Avignon" + browser.ENTER)
            browser.wait_for_change(driver, label, verdicts[1])
            self.assertIn(label.get_attribute("textContent"), driver.execute_script(SPOKEN))

    def test_axe_finds_nothing_but_the_contrasts_of_the_players_colours(self):
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        for page in ["demo", "list", "clips"]:
            with self.subTest(page=page), opened(PAGES[page]) as driver:
                wait_until_live(driver)
                driver.execute_script(axe)
                driver.set_script_timeout(browser.WAIT_SECONDS)
                # Each finding: its rule, the element's control identifier and,
                # for a contrast, the text and background colours axe saw.
                findings = driver.execute_async_script(
                    "var done = arguments[arguments.length - 1];"
                    "axe.run(document).then(function (r) {"
                    "  var found = [];"
                    "  r.violations.forEach(function (v) {"
                    "    v.nodes.forEach(function (n) {"
                    "      var e = document.querySelector(n.target[0]);"
                    "      var data = (n.any[0] || {}).data || {};"
                    "      found.push([v.id, e ? e.getAttribute('data-control') : null,"
                    "                  data.fgColor || '', data.bgColor || '']);"
                    "    });"
                    "  });"
                    "  done(found);"
                    "});")
                unforced = [f for f in findings if not forced_contrast(*f)]
                self.assertEqual(unforced, [], findings)


def forced_contrast(rule, control, text, background):
    """Whether a finding is a contrast the player's specified colours force
    (docs/playing.md): the question pane's numbers and column labels, black
    or white by the rule of the pane's labels on the quiz's own background,
    and the header's link, blue on the header's blue."""
    if rule != "color-contrast" or control is None:
        return False
    control = int(control)
    if control == HEADER_LINK:
        return (text, background) == ("#3232ff", "#8080ff")
    if 2000 <= control < 3000 or control == COLUMN_LABEL:
        red, green = int(background[1:3], 16), int(background[3:5], 16)
        return text == ("#000000" if red > 69 or green > 69 else "#ffffff")
    return False

def main():
    global WEB_BUILD, FOLDER
    WEB_BUILD = sys.argv[1]
    player = os.path.join(WEB_BUILD, "zorbe.html")
    if not all(os.path.exists(p) for p in
               [player, os.path.join(WEB_BUILD, "zorbe-demo.html"), browser.TOOL, AXE]):
        print("skipped: the web player, the tool or axe-core is missing")
        sys.exit(77)
    FOLDER = tempfile.mkdtemp(prefix="zorbe-a11y-")
    try:
        subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", os.path.join(FOLDER, "bip.wav"),
                        "synth", "0.2", "sine", "440"], check=True)
        PAGES["demo"] = os.path.join(WEB_BUILD, "zorbe-demo.html")
        PAGES["list"] = browser.make_page(LIST_QUIZ, "liste", FOLDER)
        PAGES["clips"] = browser.make_page(CLIP_QUIZ, "sons", FOLDER)
        unittest.main(argv=[sys.argv[0]] + sys.argv[2:])
    finally:
        shutil.rmtree(FOLDER, ignore_errors=True)


if __name__ == "__main__":
    main()
