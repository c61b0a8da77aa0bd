"""The web build's pages in headless Chromium, played with the browser's own mouse and key events
and judged by the pixels of screenshots, by what the page's audio plays and by the exit code:
GET 100!, the savegame and music examples, the still examples' screens against their Linux
screenshots, the moving examples played (collision, input, gamepad, render_target, shader), the
requesters, and the GoogleTest programs built as pages (tests/web/).

  /usr/bin/python3 tools/web/page_tests.py [build folder]     (default build-web)

Each test starts a Chromium with a new profile, so IndexedDB starts empty, and serves the
page from a plain static file server."""

import array
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import TBrowser, TPicture, TStaticServer, WaitFor  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-")
                        else "build-web")
# A page loads its WebAssembly and packed files, compiles, and starts within this; SwiftShader
# on a loaded machine is slow.
START_SECONDS = 60
STEP_SECONDS = 20


class TPageTest(unittest.TestCase):
    folder = None

    def setUp(self):
        page = os.path.join(BUILD, self.folder, "index.html")
        if not os.path.exists(page):
            self.fail(f"{page} is missing: build the web build first (tools/build-web.sh)")
        self.server = TStaticServer(os.path.join(BUILD, self.folder))
        self.addCleanup(self.server.Close)
        self.browser = TBrowser()
        self.addCleanup(self.browser.Close)
        self.Load()

    def Load(self, reload=False):
        if reload:
            self.browser.Reload()
        else:
            self.browser.Navigate(self.server.Url("index.html"))
        self.browser.WaitFor("document.getElementById('quorvex-status').textContent"
                             ".startsWith('Running')", START_SECONDS, "the program to start")

    def Canvas(self):
        """The canvas's place, which full screen changes."""
        return tuple(int(v) for v in self.browser.ElementBox("#canvas"))

    def Shot(self):
        return self.browser.Screenshot(self.Canvas())

    def WaitForFullScreen(self, wanted):
        state = "true" if wanted else "false"
        self.browser.WaitFor(f"(document.fullscreenElement === Module.canvas) === {state}",
                             STEP_SECONDS, "full screen " + ("to begin" if wanted else "to end"))

    def WaitForEnd(self):
        self.browser.WaitFor("window.quorvexExitCode !== undefined", STEP_SECONDS,
                             "the program to end")
        return self.browser.ExitCode()

    def WaitForPicture(self, test, what, timeout=STEP_SECONDS):
        """Takes screenshots until one passes test; answers that one."""
        try:
            return WaitFor(lambda: (lambda p: p if test(p) else None)(self.Shot()), timeout, what,
                           interval=0.1)
        except Exception as error:
            raise AssertionError(f"{error}\n{self.browser.Describe()}") from None

    def ClickCanvas(self, x, y):
        canvas = self.Canvas()
        self.browser.Click(canvas[0] + x, canvas[1] + y)


def Count(picture, colour):
    return picture.Count(lambda p: p[:3] == colour)


# The game draws with additive blending at alpha 0.75: full red, green and yellow show as 191.
TITLE_RED, TITLE_GREEN, TITLE_YELLOW = (191, 0, 0), (0, 191, 0), (191, 191, 0)
# The run's "Time:" in (80, 0, 80) and the red count in (0, 0, 80), at the same alpha.
RUN_TIME, RUN_COUNT = (60, 0, 60), (0, 0, 60)


def ShowsTitle(p):
    return (Count(p, TITLE_RED) > 5000 and Count(p, TITLE_GREEN) > 5000 and
            Count(p, TITLE_YELLOW) > 5000)


def ShowsRun(p):
    return (Count(p, RUN_TIME) > 1000 and Count(p, RUN_COUNT) > 10000 and
            Count(p, TITLE_YELLOW) < 500)


class Get100Test(TPageTest):
    folder = "get100"

    def test_title_then_a_click_starts_a_run_and_escape_ends_it_with_exit_code_0(self):
        self.WaitForPicture(ShowsTitle, "the title in red, green and yellow")
        self.assertIsNone(self.browser.ExitCode())
        self.ClickCanvas(400, 300)
        # The game opens its display full screen, which the browser grants at the first click.
        self.WaitForFullScreen(True)
        run = self.WaitForPicture(ShowsRun, "the run's time and red count")
        # A hundred green items of 7 by 7 pixels, some overlapping.
        self.assertGreater(Count(run, TITLE_GREEN), 2000)
        # The browser keeps the first Escape to leave full screen; the run goes on.
        self.browser.PressKey("Escape")
        self.WaitForFullScreen(False)
        self.WaitForPicture(ShowsRun, "the run, out of full screen")
        self.assertIsNone(self.browser.ExitCode())
        self.browser.PressKey("Escape")
        self.assertEqual(self.WaitForEnd(), 0, self.browser.Describe())
        self.assertEqual(
            self.browser.Evaluate("document.getElementById('quorvex-status').textContent"),
            "The program has ended.")

    def test_a_key_on_the_title_asks_for_full_screen_and_escape_after_it_ends_the_game(self):
        self.WaitForPicture(ShowsTitle, "the title")
        self.browser.PressKey("KeyA")
        self.WaitForFullScreen(True)
        self.browser.PressKey("Escape")
        self.WaitForFullScreen(False)
        self.WaitForPicture(ShowsTitle, "the title, out of full screen")
        self.assertIsNone(self.browser.ExitCode())
        # Escape counts while the prompt blinks off too: the press waits for it to come back.
        self.browser.PressKey("Escape")
        self.assertEqual(self.WaitForEnd(), 0, self.browser.Describe())


# What the page's audio plays, taken where SDL hands the mixer's output to the browser: the left
# channel of each buffer SDL's ScriptProcessorNode filled, back in 16-bit samples (SDL made the
# floats from them by dividing by 32768, so the numbers come back exact).
CAPTURE_SOUND = """(() => {
  const node = Module.SDL2.audio.scriptProcessorNode;
  const fill = node.onaudioprocess;
  window.quorvexSound = [];
  window.quorvexSoundHeard = 0;
  node.onaudioprocess = event => {
    fill(event);
    const left = event.outputBuffer.getChannelData(0);
    const samples = new Int16Array(left.length);
    for (let i = 0; i < left.length; ++i) samples[i] = Math.round(left[i] * 32768);
    if (quorvexSoundHeard || samples.some(v => v !== 0)) quorvexSoundHeard += samples.length;
    window.quorvexSound.push(samples);
  };
})()"""
TAKE_SOUND = """(() => {
  const bytes = [];
  for (const part of window.quorvexSound)
    bytes.push(String.fromCharCode(...new Uint8Array(part.buffer)));
  return btoa(bytes.join(''));
})()"""


def Samples(data):
    samples = array.array("h", data)
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def DecodeLeft(ogg):
    """The left channel of an Ogg Vorbis file decoded by Debian's oggdec, and its rate."""
    oggdec = shutil.which("oggdec")
    if not oggdec:
        raise AssertionError("oggdec is missing (vorbis-tools; tools/install-deps.sh installs it)")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "music.wav")
        subprocess.run([oggdec, "-Q", "-o", path, ogg], check=True)
        with wave.open(path) as w:
            rate, channels = w.getframerate(), w.getnchannels()
            frames = Samples(w.readframes(w.getnframes()))
    return frames[0::channels], rate


def AssertPlays(test, music_file):
    """Takes two seconds of what the page's audio plays once it is not silent, and checks that
    it is the music file, sample for sample, from some place in it on."""
    test.browser.Evaluate(CAPTURE_SOUND)
    test.browser.WaitFor("quorvexSoundHeard >= 2 * 44100", STEP_SECONDS, "two seconds of sound")
    heard = Samples(base64.b64decode(test.browser.Evaluate(TAKE_SOUND)))
    start = next(i for i, v in enumerate(heard) if v != 0)
    heard = heard[start:]

    music, rate = DecodeLeft(music_file)
    test.assertEqual(rate, 44100)
    # Where in the music the capture is: a run of 32 samples from its middle found in the
    # file. The music loops, so the file is searched round its end too.
    looped = (music + music[:len(heard)]).tobytes()
    probe = heard[len(heard) // 2:len(heard) // 2 + 32].tobytes()
    found = looped.find(probe)
    while found >= 0 and found % 2:
        found = looped.find(probe, found + 1)
    test.assertGreaterEqual(found, 0, "the sound heard is not in the music")
    offset = found // 2 - len(heard) // 2
    # The mixer plays the music at its own level and rate: what the browser got is the decoded
    # file itself.
    same = sum(1 for i, v in enumerate(heard) if v == music[(offset + i) % len(music)])
    test.assertGreater(same / len(heard), 0.99, f"{same} of {len(heard)} samples match")


def AudioRuns(test):
    test.assertEqual(test.browser.Evaluate("Module.SDL2.audioContext.sampleRate"), 44100)
    test.browser.WaitFor("Module.SDL2.audioContext.state === 'running'", STEP_SECONDS,
                         "the page's audio to run")


class Get100SoundTest(TPageTest):
    folder = "get100"

    def test_the_page_plays_the_game_music_sample_for_sample(self):
        self.WaitForPicture(ShowsTitle, "the title")
        AudioRuns(self)
        AssertPlays(self, os.path.join(BUILD, "bin", "m.ogg"))


class MusicStreamTest(TPageTest):
    folder = os.path.join("examples", "music")

    def test_streamed_music_plays_sample_for_sample_at_full_volume(self):
        # The example starts at 60 %; four steps up make it full, and the bar 400 pixels long.
        self.WaitForPicture(lambda p: p.Pixel(300, 207)[:3] == BAR, "the volume bar")
        AudioRuns(self)
        for _ in range(4):
            self.browser.PressKey("ArrowUp")
        self.WaitForPicture(lambda p: p.Pixel(515, 207)[:3] == BAR, "full volume")
        AssertPlays(self, os.path.join(BUILD, "examples", "music.ogg"))


# The music example's volume bar.
BAR = (0, 160, 255)


# The savegame example: the player (blue) starts at (100, 240), a gem at (160, 240); a gem taken
# puts a yellow square at (80, 43) in the score row.
PLAYER, GEM = (0, 120, 255), (255, 220, 0)
# Where UserDataDirectory puts its save in the page's file system.
SAVE_FILE = "/home/web_user/.local/share/quorvex-savegame-example/game.sav"


def ScoreShown(p):
    return p.Pixel(85, 48)[:3] == GEM


class SaveGameTest(TPageTest):
    folder = os.path.join("examples", "savegame")

    def test_a_saved_game_is_read_back_after_a_reload(self):
        fresh = self.WaitForPicture(lambda p: p.Pixel(100, 240)[:3] == PLAYER, "a new game")
        self.assertFalse(ScoreShown(fresh))
        for _ in range(3):
            self.browser.PressKey("ArrowRight")
        self.WaitForPicture(lambda p: p.Pixel(160, 240)[:3] == PLAYER and ScoreShown(p),
                            "the player on the first gem, taken")
        self.browser.PressKey("KeyS")
        # Escape in the same frame as S would end the loop before the save.
        self.browser.WaitFor(f"FS.analyzePath({SAVE_FILE!r}).exists", STEP_SECONDS, "the save")
        self.browser.PressKey("Escape")
        # main returns after Escape: the page reports exit code 0 once the save is in IndexedDB.
        self.assertEqual(self.WaitForEnd(), 0, self.browser.Describe())
        self.assertTrue(self.browser.Evaluate("Module.quorvexUserDataSaved()"))

        self.Load(reload=True)
        self.assertIsNone(self.browser.ExitCode())
        saved = self.WaitForPicture(lambda p: p.Pixel(160, 240)[:3] == PLAYER,
                                    "the saved game continued")
        self.assertTrue(ScoreShown(saved))
        self.assertEqual(saved.Pixel(100, 240)[:3], (0, 0, 0))


# The examples whose screens stand still; docs/images/example-<name>.png is what the Linux
# screenshot tests saw of each (tools/make-doc-images.sh).
STILL_EXAMPLES = ["shapes", "text", "images", "pixmaps", "truetype", "screenshot", "shader",
                  "render_target", "sound"]


def Differs(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > 24


class ExampleScreensTest(unittest.TestCase):
    """Each still example's page draws what its Linux screenshot shows: fewer pixels differ
    than a third of those that make the picture (the ones unlike its top-left corner), where
    a blank or misplaced canvas would differ in all of them. Escape then ends it with exit
    code 0."""

    def test_each_still_example_draws_its_linux_screenshot(self):
        for name in STILL_EXAMPLES:
            with self.subTest(example=name):
                with open(os.path.join(SOURCE, "docs", "images", f"example-{name}.png"), "rb") as f:
                    expected = TPicture.FromPng(f.read())
                corner = expected.Pixel(0, 0)
                drawn = expected.Count(lambda p: Differs(p, corner))
                self.assertGreater(drawn, 2000)
                with TStaticServer(os.path.join(BUILD, "examples", name)) as server, \
                        TBrowser() as browser:
                    browser.Navigate(server.Url("index.html"))
                    browser.WaitFor("document.getElementById('quorvex-status').textContent"
                                    ".startsWith('Running')", START_SECONDS,
                                    "the program to start")
                    last = []

                    def Matches():
                        box = tuple(int(v) for v in browser.ElementBox("#canvas"))
                        shot = browser.Screenshot(box)
                        if (shot.width, shot.height) != (expected.width, expected.height):
                            last[:] = [f"a canvas of {shot.width} by {shot.height}"]
                            return False
                        differing = sum(
                            1 for i in range(0, len(shot.rgba), 4)
                            if Differs(shot.rgba[i:i + 3], expected.rgba[i:i + 3]))
                        last[:] = [f"{differing} pixels differ, of {drawn} drawn"]
                        return differing * 3 < drawn

                    try:
                        WaitFor(Matches, STEP_SECONDS, f"{name} to draw its screenshot")
                    except Exception as error:
                        self.fail(f"{error}: {last[0] if last else ''}\n{browser.Describe()}")
                    self.assertIsNone(browser.ExitCode())
                    browser.PressKey("Escape")
                    try:
                        browser.WaitFor("window.quorvexExitCode !== undefined", STEP_SECONDS,
                                        f"{name} to end at Escape")
                    except Exception as error:
                        self.fail(f"{error}\n{browser.Describe()}")
                    self.assertEqual(browser.ExitCode(), 0, browser.Describe())


def Near(p, colour, tolerance=24):
    return max(abs(p[0] - colour[0]), abs(p[1] - colour[1]), abs(p[2] - colour[2])) <= tolerance


def Shows(*pixels):
    """A picture test: each (x, y, colour) is near that colour."""
    return lambda p: all(Near(p.Pixel(x, y), colour) for x, y, colour in pixels)


def Extent(p, colour, x0, y0, x1, y1):
    """Leftmost, rightmost columns and top, bottom rows near the colour in [x0, x1) x [y0, y1);
    None when there are none."""
    xs, ys = [], []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if Near(p.Pixel(x, y), colour, 8):
                xs.append(x)
                ys.append(y)
    return (min(xs), max(xs), min(ys), max(ys)) if xs else None


RED, GREEN, BLACK, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 0), (255, 255, 255)


class TExamplePage(TPageTest):
    """An example whose screen moves: played with the browser's input, judged by the colours
    at known places as the Linux example tests judge them; Escape ends it with exit code 0."""

    def MoveTo(self, x, y):
        canvas = self.Canvas()
        self.browser.MoveMouse(canvas[0] + x, canvas[1] + y)

    def AssertPixels(self, picture, *pixels):
        for x, y, colour in pixels:
            self.assertTrue(Near(picture.Pixel(x, y), colour),
                            f"at ({x}, {y}) found {picture.Pixel(x, y)[:3]}, wanted {colour}")

    def EndWithEscape(self):
        self.assertIsNone(self.browser.ExitCode())
        self.browser.PressKey("Escape")
        self.assertEqual(self.WaitForEnd(), 0, self.browser.Describe())


class CollisionExampleTest(TExamplePage):
    folder = os.path.join("examples", "collision")

    def test_what_touches_turns_red_and_the_rest_stays_green(self):
        # The page runs before the example opens its display and hears the pointer: its first
        # frame comes first.
        self.WaitForPicture(Shows((400, 200, RED)), "the crossing bars, red")
        self.MoveTo(40, 440)
        apart = self.WaitForPicture(Shows((40, 440, GREEN), (51, 440, GREEN)),
                                    "the diamond at the pointer, green")
        self.AssertPixels(
            apart,
            # The square in the ring's hole: their boxes overlap, their pixels do not.
            (182, 200, GREEN), (150, 200, GREEN), (168, 200, BLACK),
            # The crossing bars touch along the whole of both.
            (400, 200, RED), (435, 220, RED), (435, 180, RED),
            # The parallel bars at 45 degrees do not, with a gap between them.
            (300, 380, GREEN), (279, 401, GREEN), (289, 390, BLACK),
            (52, 452, BLACK))
        self.MoveTo(190, 200)
        touching = self.WaitForPicture(Shows((190, 200, RED), (118, 200, RED)),
                                       "the diamond on the ring, both red")
        self.AssertPixels(touching, (150, 200, GREEN))
        self.EndWithEscape()


class InputExampleTest(TExamplePage):
    folder = os.path.join("examples", "input")

    def test_held_keys_hits_pointer_and_wheel_show(self):
        self.WaitForPicture(Shows((320, 170, (255, 140, 0))), "the box")
        canvas = self.Canvas()
        at = (canvas[0] + 100, canvas[1] + 420)
        self.MoveTo(100, 420)
        for button, times in (("left", 3), ("right", 2)):
            for _ in range(times):
                self.browser.Click(*at, button=button)
        for _ in range(4):
            self.browser.PressKey("Space")
        # Two wheel steps away from the player: SDL counts a step in a page for each 50 pixels
        # a wheel event scrolls (one of 100 pixels, seen as two).
        for _ in range(2):
            self.browser.Wheel(*at, -50)
        # Right held moves the box from x 300 until it is let go.
        self.browser.KeyDown("ArrowRight")
        try:
            self.WaitForPicture(Shows((302, 170, BLACK), (345, 170, (255, 140, 0))),
                                "the box to move right")
        finally:
            self.browser.KeyUp("ArrowRight")
        # The pointer's move comes last: once the cross shows there, every input has been read.
        self.MoveTo(450, 200)
        shot = self.WaitForPicture(Shows((450, 200, WHITE), (441, 200, WHITE)),
                                   "the cross at the pointer")
        # A tally square for each press, none after the last.
        for y, colour, presses in ((300, (255, 255, 0), 4), (330, GREEN, 3),
                                   (360, (0, 120, 255), 2)):
            for i in range(5):
                pixel = shot.Pixel(165 + 14 * i, y + 8)
                self.assertEqual(Near(pixel, colour), i < presses,
                                 f"tally at y {y}, square {i}: {pixel[:3]}")
        # The wheel gauge: two steps away, 20 pixels above the middle.
        self.AssertPixels(shot, (610, 225, (0, 255, 255)), (610, 235, (0, 255, 255)),
                          (610, 215, BLACK), (610, 245, BLACK),
                          (450, 209, WHITE), (444, 194, BLACK))
        self.EndWithEscape()


class GamepadExampleTest(TExamplePage):
    folder = os.path.join("examples", "gamepad")

    def test_without_a_pad_the_keyboard_moves_the_first_pads_controls(self):
        dot, idle, lit, trigger = (255, 220, 0), (70, 70, 70), (0, 220, 0), (255, 140, 0)
        button_a, buttons = 55, 335
        self.WaitForPicture(Shows((160, 200, dot), (360, 200, dot), (505, 150, idle),
                                  (button_a, buttons, idle)), "the empty slots, the sticks still")
        held_keys = ("ArrowRight", "ArrowDown", "Space", "KeyZ")
        for key in held_keys:
            self.browser.KeyDown(key)
        try:
            held = self.WaitForPicture(
                Shows((195, 235, dot), (button_a, buttons, lit), (505, 145, trigger)),
                "the left stick at the bottom right, A lit, the left trigger pulled")
        finally:
            for key in held_keys:
                self.browser.KeyUp(key)
        self.AssertPixels(held, (160, 200, idle), (360, 200, dot), (555, 150, idle))
        self.WaitForPicture(Shows((160, 200, dot), (button_a, buttons, idle), (505, 150, idle)),
                            "everything back once let go")
        self.EndWithEscape()


class RenderTargetExampleTest(TExamplePage):
    folder = os.path.join("examples", "render_target")

    def test_the_robot_walks_in_whole_blocks(self):
        magenta = (255, 0, 255)

        def Robot(p):
            return Extent(p, magenta, 0, 84 * 4, 640, 100 * 4)

        first = Robot(self.WaitForPicture(lambda p: Robot(p) is not None, "the robot"))
        # 16 by 16 pixels of the render image, each a block of 4 by 4 on the screen.
        self.assertEqual((first[1] - first[0] + 1, first[3] - first[2] + 1), (64, 64))
        self.assertEqual(first[0] % 4, 0)
        later = Robot(self.WaitForPicture(
            lambda p: (lambda e: e is not None and e[0] != first[0] and e[1] - e[0] == 63)(
                Robot(p)), "the robot to walk on"))
        self.assertEqual(later[0] % 4, 0)
        self.EndWithEscape()


class ShaderExampleTest(TExamplePage):
    folder = os.path.join("examples", "shader")

    def test_escape_ends_it_with_exit_code_0(self):
        # Its picture is checked against its Linux screenshot in ExampleScreensTest.
        self.WaitForPicture(lambda p: p.Count(lambda c: c[:3] != (0, 0, 0)) > 10000,
                            "the scene drawn")
        self.EndWithEscape()


# GoogleTest programs built as pages (tests/web/): what needs a window and WebGL.
TEST_PAGES = ["test_render2d_display", "test_render2d_gl"]


class TestPagesTest(unittest.TestCase):
    def test_each_test_page_passes(self):
        for name in TEST_PAGES:
            with self.subTest(page=name):
                with TStaticServer(os.path.join(BUILD, "test-pages", name)) as server, \
                        TBrowser() as browser:
                    browser.Navigate(server.Url("index.html"))
                    try:
                        browser.WaitFor("window.quorvexExitCode !== undefined", 120,
                                        f"{name} to end")
                    except Exception as error:
                        self.fail(f"{error}\n{browser.Describe()}")
                    log = "\n".join(browser.console)
                    self.assertEqual(browser.ExitCode(), 0, log[-4000:])
                    self.assertIn("[  PASSED  ]", log)
                    self.assertNotIn("[  PASSED  ] 0 tests", log)


class RequestersTest(TPageTest):
    folder = os.path.join("test-pages", "requesters")

    def Load(self, reload=False):
        self.browser.dialogAnswers = [True, True, False]
        super().Load(reload)

    def Said(self, what):
        self.browser.TakeEvents()
        return next((line for line in self.browser.console if line.startswith(what)), None)

    def test_notices_and_questions_are_the_browsers_boxes_and_a_url_a_new_tab(self):
        WaitFor(lambda: self.Said("waiting for a key"), STEP_SECONDS, "the requesters' answers")
        # Each box shows the application's title, then its text.
        title = "Quorvex Application\n\n"
        self.assertEqual(self.browser.dialogs, [("alert", title + "A notice"),
                                                ("confirm", title + "Go on?"),
                                                ("confirm", title + "Go on again?")])
        self.assertEqual(self.Said("confirm accepted"), "confirm accepted [1]")
        self.assertEqual(self.Said("confirm dismissed"), "confirm dismissed [0]")
        # Yes, No and Cancel fit neither box: answered Cancel, nothing shown.
        self.assertEqual(self.Said("proceed"), "proceed [-1]")
        self.assertEqual(self.Said("file"), "file []")
        self.assertEqual(self.Said("folder"), "folder []")
        self.browser.PressKey("Space")
        self.assertEqual(self.WaitForEnd(), 0, self.browser.Describe())
        self.assertEqual(self.Said("url"), "url [asked]")
        WaitFor(lambda: "http://127.0.0.1:9/quorvex-new-tab" in self.browser.Targets(),
                STEP_SECONDS, "the new tab")


if __name__ == "__main__":
    unittest.main(verbosity=2)
