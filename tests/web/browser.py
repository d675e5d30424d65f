"""Headless Chromium for the web player's tests, driven by WebDriver: a
fresh profile for each page opened, nothing fetched beside the file://
page, and the player's controls found by the identifiers the backend
writes on their elements (data-control: identifiers repeat, so they are
never element ids)."""
import os
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ENTER = Keys.ENTER
WAIT_SECONDS = 20

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "build", "native", "zorbe-tool")

CHROMIUM_FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=930,600",
]


class Session:
    def __init__(self, driver, profile):
        self.driver = driver
        self.profile = profile

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def make_page(toml_text, name, web_build):
    """Packs the quiz toml_text into the web player of web_build with
    zorbe-tool, as an author does, into a new folder: the page's path,
    NAME.html. The folder is the caller's to remove."""
    folder = tempfile.mkdtemp(prefix="zorbe-page-")
    quiz = os.path.join(folder, name + ".toml")
    with open(quiz, "w", encoding="utf-8") as f:
        f.write(toml_text)
    page = os.path.join(folder, name + ".html")
    subprocess.run([TOOL, "pack", quiz, "-o", page, "--player",
                    os.path.join(web_build, "zorbe.html")], check=True, capture_output=True)
    return page


def open_page(path):
    """Opens the page at path in a new browser with a profile of its own,
    and waits until the player has built its main window."""
    profile = tempfile.mkdtemp(prefix="zorbe-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
        options.add_argument(flag)
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    except Exception:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    session = Session(driver, profile)
    try:
        driver.get("file://" + path)
        WebDriverWait(driver, WAIT_SECONDS).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, ".zw-main .zw-pane"))
    except Exception:
        session.close()
        raise
    return session


def control(driver, control_id):
    """The one element standing for the control with that identifier."""
    found = driver.find_elements(By.CSS_SELECTOR, f'[data-control="{control_id}"]')
    if len(found) != 1:
        raise AssertionError(f"{len(found)} elements for control {control_id}")
    return found[0]


def wait_for_text(driver, element, expected):
    """Waits until element shows expected; fails with what it shows."""
    try:
        WebDriverWait(driver, WAIT_SECONDS).until(
            lambda d: element.get_attribute("textContent") == expected)
    except Exception:
        raise AssertionError(
            f'shows "{element.get_attribute("textContent")}", not "{expected}"') from None
