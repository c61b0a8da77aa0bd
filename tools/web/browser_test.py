"""Tests of tools/web/browser.py on a small page of its own: loading from the static server,
waiting for a condition, input reaching the page's listeners, screenshots' pixels, and a
failure that says what it waited for. Run: /usr/bin/python3 tools/web/browser_test.py"""

import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import BrowserError, TBrowser, TPicture, TStaticServer  # noqa: E402

PAGE = """<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="200" height="100" style="display:block"></canvas>
<script>
const g = document.getElementById('c').getContext('2d');
g.fillStyle = 'rgb(255,0,0)'; g.fillRect(0, 0, 100, 100);
g.fillStyle = 'rgb(0,0,255)'; g.fillRect(100, 0, 100, 100);
window.keys = []; window.clicks = [];
document.addEventListener('keydown', e => keys.push(e.code + ':' + e.keyCode));
document.getElementById('c').addEventListener('mousedown',
    e => clicks.push([e.offsetX, e.offsetY, e.button]));
setTimeout(() => { window.later = 42; }, 300);
window.askLater = () => setTimeout(() => {
  window.answers = [confirm('first?'), confirm('second?')]; alert('done'); }, 0);
document.addEventListener('keydown', e => { if (e.code === 'Escape') window.quorvexExitCode = 0; });
console.log('tiny page ready');
</script></body></html>"""

def Chunk(name, body):
    return (struct.pack(">I", len(body)) + name + body +
            struct.pack(">I", zlib.crc32(name + body) & 0xFFFFFFFF))


# An RGB PNG of the rows given, each row through the filter given for it.
def MakePng(width, height, rows, filters):
    raw = b""
    previous = bytes(len(rows[0]))
    for row, kind in zip(rows, filters):
        encoded = bytearray(row)
        if kind == 2:
            encoded = bytearray((r - p) & 0xFF for r, p in zip(row, previous))
        elif kind == 1:
            encoded = bytearray(row[:3]) + bytearray(
                (row[i] - row[i - 3]) & 0xFF for i in range(3, len(row)))
        raw += bytes([kind]) + bytes(encoded)
        previous = row
    return (b"\x89PNG\r\n\x1a\n" +
            Chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            Chunk(b"IDAT", zlib.compress(raw)) + Chunk(b"IEND", b""))


class PictureTest(unittest.TestCase):
    def test_rows_through_each_filter_come_out_as_written(self):
        rows = [bytes([255, 0, 0, 0, 255, 0]), bytes([0, 0, 255, 255, 255, 255])]
        for filters in ([0, 0], [1, 2], [2, 1]):
            with self.subTest(filters=filters):
                picture = TPicture.FromPng(MakePng(2, 2, rows, filters))
                self.assertEqual(picture.Pixel(0, 0), (255, 0, 0, 255))
                self.assertEqual(picture.Pixel(1, 0), (0, 255, 0, 255))
                self.assertEqual(picture.Pixel(0, 1), (0, 0, 255, 255))
                self.assertEqual(picture.Pixel(1, 1), (255, 255, 255, 255))

    def test_palette_pixels_of_each_depth_come_out_as_their_colours(self):
        palette = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
        indices = [[0, 1, 2], [3, 2, 1]]
        for depth in (2, 4, 8):
            with self.subTest(depth=depth):
                raw = b""
                for row in indices:
                    bits = "".join(format(i, f"0{depth}b") for i in row)
                    bits += "0" * (-len(bits) % 8)
                    raw += b"\0" + bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
                png = (b"\x89PNG\r\n\x1a\n" +
                       Chunk(b"IHDR", struct.pack(">IIBBBBB", 3, 2, depth, 3, 0, 0, 0)) +
                       Chunk(b"PLTE", palette) + Chunk(b"tRNS", bytes([0, 255, 128])) +
                       Chunk(b"IDAT", zlib.compress(raw)) + Chunk(b"IEND", b""))
                picture = TPicture.FromPng(png)
                self.assertEqual([picture.Pixel(x, 0) for x in range(3)],
                                 [(0, 0, 0, 0), (255, 0, 0, 255), (0, 255, 0, 128)])
                self.assertEqual([picture.Pixel(x, 1) for x in range(3)],
                                 [(0, 0, 255, 255), (0, 255, 0, 128), (255, 0, 0, 255)])

    def test_what_is_not_a_png_is_refused(self):
        with self.assertRaisesRegex(BrowserError, "not a PNG"):
            TPicture.FromPng(b"GIF89a")


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        with open(os.path.join(cls.folder.name, "index.html"), "w") as f:
            f.write(PAGE)
        cls.server = TStaticServer(cls.folder.name)
        cls.browser = TBrowser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.Close()
        cls.server.Close()
        cls.folder.cleanup()

    def setUp(self):
        self.browser.Navigate(self.server.Url("index.html"))

    def test_waits_for_a_condition_that_comes_true_later(self):
        self.assertEqual(self.browser.WaitFor("window.later", 10), 42)
        self.assertIn("tiny page ready", self.browser.console)

    def test_a_condition_that_stays_false_fails_with_its_text(self):
        with self.assertRaisesRegex(BrowserError, "timed out after 0.5 s waiting for .*never"):
            self.browser.WaitFor("window.never", 0.5)

    def test_a_script_error_is_reported(self):
        with self.assertRaisesRegex(BrowserError, "ReferenceError"):
            self.browser.Evaluate("noSuchName + 1")

    def test_keys_reach_the_page_with_code_and_key_code(self):
        self.assertIsNone(self.browser.ExitCode())
        for code in ("KeyA", "Digit7", "Space", "Escape"):
            self.browser.PressKey(code)
        self.assertEqual(self.browser.Evaluate("keys"),
                         ["KeyA:65", "Digit7:55", "Space:32", "Escape:27"])
        self.assertEqual(self.browser.ExitCode(), 0)

    def test_a_click_reaches_the_canvas_at_its_place(self):
        x, y, _, _ = self.browser.ElementBox("#c")
        self.browser.Click(x + 150, y + 20)
        self.assertEqual(self.browser.WaitFor("clicks.length && clicks", 5), [[150, 20, 0]])

    def test_screenshot_pixels_show_the_canvas(self):
        picture = self.browser.Screenshot((0, 0, 200, 100))
        self.assertEqual((picture.width, picture.height), (200, 100))
        self.assertEqual(picture.Pixel(10, 50), (255, 0, 0, 255))
        self.assertEqual(picture.Pixel(190, 50), (0, 0, 255, 255))
        self.assertEqual(picture.Count(lambda p: p == (255, 0, 0, 255)), 100 * 100)

    def test_dialogs_are_answered_as_told_and_recorded(self):
        self.browser.dialogs.clear()
        self.browser.dialogAnswers = [True, False]
        self.browser.Evaluate("askLater()")
        self.assertEqual(self.browser.WaitFor("window.answers", 5), [True, False])
        # The alert comes in the same task as the answers: an evaluation after them has met it.
        self.browser.Evaluate("1")
        self.assertEqual(self.browser.dialogs,
                         [("confirm", "first?"), ("confirm", "second?"), ("alert", "done")])

    def test_a_page_that_is_not_there_fails_to_load(self):
        with self.assertRaisesRegex(BrowserError, "timed out|404|loading"):
            self.browser.Navigate("http://127.0.0.1:9/", timeout=5)


if __name__ == "__main__":
    unittest.main()
