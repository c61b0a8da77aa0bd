"""Plays the guide's game, built against the installed web package, in headless Chromium: its
page must start, draw the bat, the ball's colour in the score line and the scanline effect
(every other row of the bat at half the light), and Escape must end it with exit code 0.

  /usr/bin/python3 tools/web/play-package-game.py <the game's page folder>

tools/web/check-package.sh runs it on the page it builds."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import TBrowser, TStaticServer, WaitFor  # noqa: E402

# A page loads, compiles and starts within this; SwiftShader on a loaded machine is slow.
START_SECONDS = 60
STEP_SECONDS = 20


def Near(pixel, level):
    return all(abs(channel - level) <= 40 for channel in pixel[:3])


def Judge(picture):
    """What the game's first screens show, by counts of pixels; None when all is there."""
    # The bat: 80 by 12 at y 450, white on bright rows and half white on the others.
    bright = sum(1 for y in range(445, 467) for x in range(picture.width)
                 if Near(picture.Pixel(x, y), 255))
    dim = sum(1 for y in range(445, 467) for x in range(picture.width)
              if Near(picture.Pixel(x, y), 128))
    # "Score 0   Best 0" in the ball's yellow, 255 200 0 (or half of it), at the top left.
    score = sum(1 for y in range(0, 40) for x in range(0, 240)
                if picture.Pixel(x, y)[0] > 100 and picture.Pixel(x, y)[2] < 60 and
                picture.Pixel(x, y)[1] > 0.6 * picture.Pixel(x, y)[0])
    if bright < 200 or dim < 200:
        return f"no bat with scanlines ({bright} bright and {dim} dim pixels where it lies)"
    if score < 40:
        return f"no score line ({score} yellow pixels at the top left)"
    return None


def main():
    folder = os.path.abspath(sys.argv[1])
    with TStaticServer(folder) as server, TBrowser() as browser:
        browser.Navigate(server.Url("index.html"))
        browser.WaitFor("document.getElementById('quorvex-status').textContent"
                        ".startsWith('Running')", START_SECONDS, "the game to start")
        box = tuple(int(v) for v in browser.ElementBox("#canvas"))
        verdict = []

        def Drawn():
            verdict[:] = [Judge(browser.Screenshot(box))]
            return verdict[0] is None
        try:
            WaitFor(Drawn, STEP_SECONDS, "the game's screen")
        except Exception as error:
            raise SystemExit(f"{error}: {verdict[0]}\n{browser.Describe()}")
        browser.PressKey("Escape")
        browser.WaitFor("window.quorvexExitCode !== undefined", STEP_SECONDS, "the game to end")
        if browser.ExitCode() != 0:
            raise SystemExit(f"the game ended with exit code {browser.ExitCode()}\n"
                             f"{browser.Describe()}")
    print("the guide's game played in headless Chromium: drawn, and ended by Escape with 0")


if __name__ == "__main__":
    main()
