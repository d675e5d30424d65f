"""Headless Chromium for the web player's tests, driven by WebDriver: a
fresh profile for each page opened, nothing fetched beside the file://
page, and the player's controls found by the identifiers the backend
writes on their elements (data-control: identifiers repeat, so they are
never element ids)."""
import json
import os
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ENTER = Keys.ENTER
WAIT_SECONDS = 60

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NATIVE_BUILD = os.path.join(ROOT, "build", "native")
TOOL = os.path.join(NATIVE_BUILD, "zorbe-tool")
WEB_BUILD = os.path.join(ROOT, "build", "web")
PROGRAM = os.path.join(WEB_BUILD, "zorbe-program.js")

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


def open_page(path, downloads=None, before_start=None, log_network=False, flags=(),
              device=None):
    """Opens the page at path in a new browser with a profile of its own,
    and waits until the player has built its main window. downloads: the
    folder files the page offers are saved to; before_start: a script run
    in the page before any of its own; log_network: the DevTools events of
    the network are logged (network_requests reads them); flags: more
    command-line flags of the browser; device: a touch screen the page is
    shown on, (width, height, pixel ratio, mobile), mobile for a phone's or
    a tablet's browser, which takes the page's viewport width."""
    profile = tempfile.mkdtemp(prefix="zorbe-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS + list(flags) + ["--user-data-dir=" + profile]:
        options.add_argument(flag)
    if downloads:
        options.add_experimental_option("prefs", {
            "download.default_directory": downloads,
            "download.prompt_for_download": False,
        })
    if log_network:
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    except Exception:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    session = Session(driver, profile)
    try:
        if downloads:
            driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": downloads})
        if device:
            width, height, ratio, mobile = device
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": ratio,
                "mobile": mobile})
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                   {"enabled": True, "maxTouchPoints": 5})
        if before_start:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": before_start})
        driver.get("file://" + path)
        wait_for_player(driver)
    except Exception:
        session.close()
        raise
    return session


def wait_for_player(driver):
    """Waits until the page's player has built its main window, or shows a
    message box on its way there."""
    WebDriverWait(driver, WAIT_SECONDS).until(
        lambda d: d.find_elements(By.CSS_SELECTOR, ".zw-main .zw-pane, .zd-box"))


def next_frame(driver):
    """Returns once the page has drawn its next frame: what the page does
    before drawing (painting its pictures) is done."""
    driver.set_script_timeout(WAIT_SECONDS)
    driver.execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "requestAnimationFrame(function () { requestAnimationFrame(function () { done(); }); });")


def network_requests(driver):
    """The addresses of every request a file:// page made since the browser
    was opened with log_network (or since the last call); the browser's own
    pages (its first tab) are not the player's."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if (message["method"] == "Network.requestWillBeSent" and
                message["params"].get("documentURL", "").startswith("file:")):
            urls.append(message["params"]["request"]["url"])
    return urls


def make_page(toml_text, name, folder):
    """Packs the quiz toml_text into the web player of the web build with
    zorbe-tool, as an author does: writes folder/NAME.toml and
    folder/NAME.html, and returns the page's path."""
    quiz = os.path.join(folder, name + ".toml")
    with open(quiz, "w", encoding="utf-8") as out:
        out.write(toml_text)
    page = os.path.join(folder, name + ".html")
    done = subprocess.run([TOOL, "pack", quiz, "-o", page, "--player",
                           os.path.join(WEB_BUILD, "zorbe.html")], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"zorbe-tool pack failed:\n{done.stdout}{done.stderr}")
    return page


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


def wait_for_change(driver, element, before):
    """Waits until element shows something other than before."""
    wait_until(driver, lambda d: element.get_attribute("textContent") != before)


def wait_until(driver, condition):
    """Waits until condition(driver) holds; fails when it never does."""
    try:
        WebDriverWait(driver, WAIT_SECONDS).until(condition)
    except Exception:
        raise AssertionError("the page never came to the state awaited") from None


def message_box(driver):
    """Waits for the page's message box and returns what it shows: its
    caption, text, icon ("" for none) and button labels."""
    WebDriverWait(driver, WAIT_SECONDS).until(
        lambda d: d.find_elements(By.CSS_SELECTOR, ".zd-box"))
    box = driver.find_element(By.CSS_SELECTOR, ".zd-box")
    icons = box.find_elements(By.CSS_SELECTOR, ".zd-icon")
    return {
        "caption": box.find_element(By.CSS_SELECTOR, ".zd-caption").text,
        "text": box.find_element(By.CSS_SELECTOR, ".zd-text").get_attribute("textContent"),
        "icon": icons[0].get_attribute("data-icon") if icons else "",
        "buttons": [b.text for b in box.find_elements(By.CSS_SELECTOR, ".zd-button")],
    }


def answer_message_box(driver, label):
    """Presses the message box's button of that label; waits until it goes."""
    box = driver.find_element(By.CSS_SELECTOR, ".zd-box")
    for button in box.find_elements(By.CSS_SELECTOR, ".zd-button"):
        if button.text == label:
            button.click()
            WebDriverWait(driver, WAIT_SECONDS).until(
                lambda d: not d.find_elements(By.CSS_SELECTOR, ".zd-box"))
            return
    raise AssertionError(f'no button "{label}" in the message box')


def wait_for_file(path):
    """Waits until the browser has downloaded a file of some bytes to path."""
    for _ in range(100):
        if os.path.exists(path) and os.path.getsize(path) > 0:
            return
        time.sleep(0.1)
    raise AssertionError(f"{path} was not downloaded")


# A script's function paneArea(pane): the pane's visible client area in the
# viewport, inside its border and clear of its shown scroll bars.
PANE_AREA = """
    function paneArea(pane) {
        var p = pane.getBoundingClientRect();
        var area = {left: p.left + pane.clientLeft, top: p.top + pane.clientTop};
        area.right = area.left + pane.clientWidth;
        area.bottom = area.top + pane.clientHeight;
        Array.prototype.forEach.call(pane.querySelectorAll(':scope > .zw-bar'), function (bar) {
            var b = bar.getBoundingClientRect();
            if (b.width == 0 || b.height == 0 || getComputedStyle(bar).display == 'none')
                return;
            if (bar.classList.contains('zw-bar-vertical'))
                area.right = Math.min(area.right, b.left);
            else
                area.bottom = Math.min(area.bottom, b.top);
        });
        return area;
    }"""
