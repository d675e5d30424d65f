#!/usr/bin/python3
"""Clips in headless Chromium: each clip plays in the browser's own media
element inside its clip window (its time advancing), one clip at a time,
and stop ends it; a clip the browser cannot play gets the message of its
kind at each press of its play button. The clips are made here by SoX and
FFmpeg; the browser plays them without a sound device once its autoplay
policy no longer waits for a gesture.

usage: clips.py WEB_BUILD [-k audio|video]
Exits 77 (skipped) when the web player has not been built: `make web`.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

WEB_BUILD = None
AUTOPLAY = ["--autoplay-policy=no-user-gesture-required"]
QUIET = ["-hide_banner", "-loglevel", "error", "-y"]

# A MIDI file of one note: the browser has no synthesizer for it.
MIDI = (b"MThd\0\0\0\x06\0\0\0\x01\0\x60" + b"MTrk\0\0\0\x0c" +
        b"\0\x90\x3c\x40\x60\x80\x3c\x40\0\xff\x2f\0")


def write(out, data):
    with open(out, "wb") as f:
        f.write(data)


def beeps(out, seconds=6):
    subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", out, "synth", str(seconds),
                    "sine", "660"], check=True)


def encode(source, out, *options):
    subprocess.run(["ffmpeg", *QUIET, *source, *options, out], check=True)


def squares(out, *options):
    encode(["-f", "lavfi", "-i", "color=c=0x1E78C8:s=260x200:r=25:d=6"], out, *options)


def quiz(mode, clips):
    text = f'title = "Clips"\nmode = "{mode}"\ncodes = ["UN"]\n'
    for i, clip in enumerate(clips):
        text += f'[[question]]\nanswer1 = "r{i + 1}"\nclip = "{clip}"\n'
    return text


class Clips(unittest.TestCase):
    def open_quiz(self, mode, make):
        """Makes the clips (name -> maker of the file) and a page of the
        quiz playing them in that order, and opens it."""
        folder = tempfile.mkdtemp(prefix="zorbe-clips-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name, maker in make.items():
            maker(os.path.join(folder, name))
        page = browser.make_page(quiz(mode, list(make)), "clips", folder)
        self.session = browser.open_page(page, flags=AUTOPLAY)
        self.addCleanup(self.session.close)
        self.driver = self.session.driver

    def media(self):
        """Every media element of the page: the clip window each is in,
        whether it plays, its time and its box."""
        return self.driver.execute_script("""
            return Array.from(document.querySelectorAll('audio, video')).map(function (e) {
                var r = e.getBoundingClientRect();
                var w = e.closest('[data-control]').getBoundingClientRect();
                return {window: e.closest('[data-control]').getAttribute('data-control'),
                        tag: e.tagName.toLowerCase(), paused: e.paused, time: e.currentTime,
                        error: e.error ? e.error.code : 0,
                        box: [r.left - w.left, r.top - w.top, r.width, r.height]};
            });""")

    def press(self, button):
        browser.control(self.driver, button).click()

    def expect_playing(self, question):
        """Waits until the one media element of the page is question's and
        its time has advanced; returns it."""
        window = str(9900 + question)
        try:
            browser.wait_until(self.driver, lambda d: [
                m for m in self.media()
                if m["window"] == window and not m["paused"] and m["time"] > 0.3])
        except AssertionError:
            self.fail(f"question {question}'s clip does not play: {self.media()}")
        playing = self.media()
        self.assertEqual(len(playing), 1, playing)
        return playing[0]

    def expect_refused(self, question, message):
        for press in range(2):
            self.press(6000 + question)
            box = browser.message_box(self.driver)
            self.assertEqual(box["text"], message, f"press {press + 1}")
            browser.answer_message_box(self.driver, "OK")
            self.assertEqual(self.media(), [])

    def test_audio(self):
        self.open_quiz("audio", {
            "bips.wav": beeps,
            "bips.mp3": lambda out: encode(["-f", "lavfi", "-i", "sine=f=550:d=6"], out,
                                           "-c:a", "libmp3lame"),
            "bips.ogg": lambda out: encode(["-f", "lavfi", "-i", "sine=f=440:d=6"], out,
                                           "-c:a", "libvorbis"),
            "air.mid": lambda out: write(out, MIDI),
            # Named .MP3 by its first bytes, as any file the player does
            # not tell apart: only the browser's decoder refuses it.
            "bips.aiff": beeps,
        })
        for question in (1, 2, 3):
            self.press(6000 + question)
            clip = self.expect_playing(question)
            self.assertEqual(clip["tag"], "audio")
            self.assertEqual(clip["box"][2:], [0, 0], "audio shows nothing")
        # Any stop button ends the clip playing.
        self.press(7001)
        browser.wait_until(self.driver, lambda d: self.media() == [])
        self.expect_refused(4, "Impossible de charger le fichier audio.")
        self.expect_refused(5, "Impossible de charger le fichier audio.")
        # A refused clip leaves the others playing as before.
        self.press(6002)
        self.expect_playing(2)

    def test_video(self):
        self.open_quiz("video", {
            "carres.webm": lambda out: squares(out, "-c:v", "libvpx", "-b:v", "200k"),
            "carres.wmv": lambda out: squares(out, "-c:v", "wmv2"),
            "carres2.webm": lambda out: squares(out, "-c:v", "libvpx", "-b:v", "200k"),
        })
        self.press(6001)
        clip = self.expect_playing(1)
        self.assertEqual(clip["tag"], "video")
        # The video fills the clip window inside its border.
        self.assertEqual(clip["box"], [1, 1, 258, 198])
        # A second play stops the first.
        self.press(6003)
        self.expect_playing(3)
        self.press(7003)
        browser.wait_until(self.driver, lambda d: self.media() == [])
        self.expect_refused(2, "Impossible de charger le fichier vid\u00e9o.")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    WEB_BUILD = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(WEB_BUILD, "zorbe.html")) or not os.path.exists(browser.TOOL):
        print(f"skipped: {WEB_BUILD}/zorbe.html is not built (make web)")
        sys.exit(77)
    del sys.argv[1]
    unittest.main(verbosity=2)
