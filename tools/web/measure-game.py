#!/usr/bin/env python3
"""Measures GET 100! in headless Chromium beside the same game on Linux.

Each round plays the game once in the browser (the page served by a plain static server,
Chromium headless on SwiftShader's WebGL) and once natively (its own Xvfb server, Mesa's
software OpenGL, SDL's dummy sound), taking turns. Both runs ask the engine for its frame log
(QUORVEX_FRAME_LOG, graphics/frame_log.h): one timestamp a FlipGraphics, on the system's
monotonic clock. A click at the middle of the screen starts a run; after a second of warm-up the
next --frames intervals are the window measured:

  frame times: median, 95th and 99th percentile, worst, the share of frames over 22 ms (20 ms at
  the game's 50 Hz plus a tolerance of 2 ms), and frames a second over the window;
  processor time per frame over the window: all of Chromium's processes (page, GPU process with
  SwiftShader, audio, browser), of which the GPU process, or the game's process with Mesa's
  threads and the Xvfb server; and the busy time of the page's main thread (DevTools'
  TaskDuration), where the game's code runs;
  start: browser, navigation to the runtime ready for main and to the first frame presented;
  Linux, the game's process started to its first frame presented;
  sizes: the page's files and the zip, and Asyncify's share of the WebAssembly, found by linking
  the game once more without it (a few seconds; the page is not run).

With several rounds each figure is the median of the rounds. The load average is printed
beside, since the figures mean little on a busy machine.

Usage: tools/web/measure-game.py [--web FOLDER] [--linux PROGRAM] [--frames N] [--rounds R]
                                 [--markdown] [--profile]
  --web     a web build's folder (default build-web), its page in get100/
  --linux   the native game (default build/bin/get100)
  --markdown  prints the table for docs/performance.md as well
  --profile   takes a CPU profile of the page's main thread over the window (DevTools' Profiler,
              a sample each 200 us) and prints the functions taking the most time of their own
Run with Debian's Python (/usr/bin/python3), which has python3-websocket.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import TBrowser, TPicture, TStaticServer, WaitFor  # noqa: E402

FRAME_MS = 20.0
TOLERANCE_MS = 2.0
WARM_UP_FRAMES = 50
STEP_SECONDS = 60
PAGE_LOG = "/tmp/quorvex-frames.txt"


def ShowsRun(picture):
    """A run on screen: its "Time:" in (80, 0, 80) and its red count in (0, 0, 80), drawn at
    alpha 0.75 (page_tests.py checks the same), and the title's yellow gone."""
    def Count(colour):
        return picture.Count(lambda p: p[:3] == colour)
    return Count((60, 0, 60)) > 1000 and Count((0, 0, 60)) > 10000 and Count((191, 191, 0)) < 500


def Percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * len(ordered)))]


def FrameFigures(stamps_ns, frames):
    """The frame-time figures of the window of frames intervals after the warm-up."""
    window = stamps_ns[WARM_UP_FRAMES:WARM_UP_FRAMES + frames + 1]
    if len(window) < frames + 1:
        raise RuntimeError(f"only {len(stamps_ns)} frames logged, {WARM_UP_FRAMES + frames + 1} "
                           "needed")
    intervals = [(b - a) / 1e6 for a, b in zip(window, window[1:])]
    return {
        "median_ms": statistics.median(intervals),
        "p95_ms": Percentile(intervals, 0.95),
        "p99_ms": Percentile(intervals, 0.99),
        "worst_ms": max(intervals),
        "over_pct": 100.0 * sum(1 for i in intervals if i > FRAME_MS + TOLERANCE_MS) / frames,
        "fps": frames / ((window[-1] - window[0]) / 1e9),
    }


def Stamps(text):
    return [int(line) for line in text.split()]


def TreeCpuSeconds(root_pid):
    """Processor time, user and system, of a process and all its descendants, and of those among
    them that are Chromium's GPU process (which runs SwiftShader)."""
    parents, cpu, gpu = {}, {}, set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            # Chromium rewrites its processes' command lines with spaces between the words.
            with open(f"/proc/{entry}/cmdline") as f:
                words = f.read().replace("\0", " ").split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        cpu[int(entry)] = int(fields[11]) + int(fields[12])
        if "--type=gpu-process" in words:
            gpu.add(int(entry))
    total = in_gpu = 0
    for pid in cpu:
        ancestor = pid
        while ancestor not in (root_pid, 0, 1) and ancestor in parents:
            ancestor = parents[ancestor]
        if ancestor == root_pid:
            total += cpu[pid]
            in_gpu += cpu[pid] if pid in gpu else 0
    tick = os.sysconf("SC_CLK_TCK")
    return total / tick, in_gpu / tick


def WaitForFrames(read, count, what):
    """Waits until read() gives at least count stamps; answers them."""
    # The frames come at 50 a second when the game keeps up; a slower page gets time too.
    return WaitFor(lambda: (lambda s: s if len(s) >= count else None)(read()),
                   STEP_SECONDS + count / 10, what)


class TCpuWindow:
    """Processor time per frame between two moments of the run, from readings of a process
    tree's time (and of the page's main thread) taken together with the frame count."""

    def __init__(self):
        self.readings = []

    def Take(self, frames, tree_seconds, main_thread_seconds=None):
        self.readings.append((frames, *tree_seconds, main_thread_seconds))

    def PerFrame(self, which):
        (f0, *first), (f1, *last) = self.readings
        if first[which] is None:
            return None
        return 1000.0 * (last[which] - first[which]) / (f1 - f0)


def SelfTimes(profile, frames):
    """The functions of a DevTools CPU profile by their own time, in ms a frame, most first;
    "(program)" is the browser's own work on the thread outside JavaScript and WebAssembly
    (waiting on the GPU process among it), "(idle)" the thread's idle time."""
    nodes = {node["id"]: node["callFrame"] for node in profile["nodes"]}
    times = {}
    for sample, delta in zip(profile["samples"], profile["timeDeltas"]):
        frame = nodes[sample]
        name = frame["functionName"] or "(anonymous)"
        times[name] = times.get(name, 0) + delta / 1e3 / frames
    return sorted(times.items(), key=lambda item: -item[1])


def MeasureBrowser(folder, frames, profile=False):
    with TStaticServer(folder) as server, TBrowser() as browser:
        browser.Navigate(server.Url("index.html?quorvex-frame-log"), STEP_SECONDS)
        read_log = (f"(() => {{ try {{ return FS.readFile({PAGE_LOG!r}, "
                    "{encoding: 'utf8'}); } catch (e) { return ''; } })()")
        WaitFor(lambda: len(Stamps(browser.Evaluate(read_log))) >= 5, STEP_SECONDS,
                "the title's first frames")
        box = browser.ElementBox("#canvas")
        clicked = len(Stamps(browser.Evaluate(read_log)))
        browser.Click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        browser.Send("Performance.enable")

        def MainThreadSeconds():
            metrics = browser.Send("Performance.getMetrics")["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

        cpu = TCpuWindow()
        for count in (clicked + WARM_UP_FRAMES, clicked + WARM_UP_FRAMES + frames + 1):
            stamps = WaitForFrames(lambda: Stamps(browser.Evaluate(read_log)), count,
                                   "the run's frames")
            cpu.Take(len(Stamps(browser.Evaluate(read_log))),
                     TreeCpuSeconds(browser.process.pid), MainThreadSeconds())
            if profile and len(cpu.readings) == 1:
                browser.Send("Profiler.enable")
                browser.Send("Profiler.setSamplingInterval", {"interval": 200})
                browser.Send("Profiler.start")
        if profile:
            taken = browser.Send("Profiler.stop")["profile"]
        ready = browser.Evaluate("Module.quorvexRuntimeReady")
        # The game opens its display full screen, which the browser grants at the click.
        full_screen = browser.Evaluate("document.fullscreenElement !== null")
        if not ShowsRun(browser.Screenshot(browser.ElementBox("#canvas"))):
            raise RuntimeError("the page does not show a run after the click")
        if full_screen:
            # The browser keeps the first Escape to leave full screen.
            browser.PressKey("Escape")
            browser.WaitFor("document.fullscreenElement === null", STEP_SECONDS,
                            "full screen to end")
        browser.PressKey("Escape")
        browser.WaitFor("window.quorvexExitCode !== undefined", STEP_SECONDS, "the game to end")
        code = browser.ExitCode()
        if code != 0:
            raise RuntimeError(f"the page ended with {code}: {browser.Describe()}")
    figures = FrameFigures(stamps[clicked:], frames)
    figures["cpu_ms"] = cpu.PerFrame(0)
    figures["gpu_process_ms"] = cpu.PerFrame(1)
    figures["main_thread_ms"] = cpu.PerFrame(2)
    figures["full_screen"] = full_screen
    if profile:
        figures["profile"] = SelfTimes(taken, cpu.readings[-1][0] - cpu.readings[0][0])
    # performance.now() counts from the navigation's start.
    figures["ready_ms"] = ready
    figures["first_frame_ms"] = stamps[0] / 1e6
    return figures


class TXServer:
    """An Xvfb server of its own, on the first free display from :90."""

    def __init__(self):
        for number in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                    not os.path.exists(f"/tmp/.X{number}-lock"):
                break
        self.display = f":{number}"
        self.process = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "800x600x24", "-nolisten", "tcp"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        WaitFor(lambda: os.path.exists(f"/tmp/.X11-unix/X{number}"), 20, "Xvfb to listen")

    def Close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.Close()


def MeasureLinux(program, frames):
    with TXServer() as x, tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "frames.txt")
        env = dict(os.environ, DISPLAY=x.display, QUORVEX_FRAME_LOG=log,
                   XDG_DATA_HOME=os.path.join(work, "data"), SDL_AUDIODRIVER="dummy",
                   LIBGL_ALWAYS_SOFTWARE="1")

        def Frames():
            try:
                with open(log) as f:
                    return Stamps(f.read())
            except OSError:
                return []

        def XDoTool(*args):
            subprocess.run(["xdotool", *args], env=env, check=True)

        # time.monotonic_ns is CLOCK_MONOTONIC, the clock of the frame log on Linux.
        started = time.monotonic_ns()
        game = subprocess.Popen([os.path.abspath(program)], cwd=work, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            WaitFor(lambda: len(Frames()) >= 5, STEP_SECONDS, "the title's first frames")
            clicked = len(Frames())
            XDoTool("mousemove", "400", "300", "click", "1")
            cpu = TCpuWindow()
            for count in (clicked + WARM_UP_FRAMES, clicked + WARM_UP_FRAMES + frames + 1):
                stamps = WaitForFrames(Frames, count, "the run's frames")
                # The X server's share: it takes each frame's pixels from Mesa.
                cpu.Take(len(Frames()), tuple(a + b for a, b in zip(
                    TreeCpuSeconds(game.pid), TreeCpuSeconds(x.process.pid))))
            shot = subprocess.run(["import", "-window", "root", "png24:-"], env=env, check=True,
                                  stdout=subprocess.PIPE).stdout
            if not ShowsRun(TPicture.FromPng(shot)):
                raise RuntimeError("the game does not show a run after the click")
            XDoTool("key", "Escape")
            code = game.wait(timeout=STEP_SECONDS)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        if code != 0:
            raise RuntimeError(f"the game ended with {code}: "
                               f"{game.stderr.read().decode(errors='replace')[-2000:]}")
        game.stderr.close()
    figures = FrameFigures(stamps[clicked:], frames)
    figures["cpu_ms"] = cpu.PerFrame(0)
    figures["gpu_process_ms"] = None
    figures["main_thread_ms"] = None
    figures["ready_ms"] = None
    figures["first_frame_ms"] = (stamps[0] - started) / 1e6
    return figures


def Sizes(build):
    page = os.path.join(build, "get100")
    sizes = {name: os.path.getsize(os.path.join(page, name))
             for name in ("index.html", "index.js", "index.wasm", "index.data")}
    sizes["get100-web.zip"] = os.path.getsize(os.path.join(build, "get100-web.zip"))
    return sizes


def AsyncifyShare(build):
    """The game's WebAssembly linked once more without Asyncify, into a temporary folder, by the
    build's own link line: (with, without) in bytes."""
    line = subprocess.run(["ninja", "-C", build, "-t", "commands", "get100/index.html"],
                          check=True, stdout=subprocess.PIPE, text=True).stdout.splitlines()[-1]
    line = line.removeprefix(": && ").removesuffix(" && :")
    if " -sASYNCIFY " not in line or " -o get100/index.html " not in line:
        raise RuntimeError(f"the link line of get100 is not as expected: {line}")
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with tempfile.TemporaryDirectory() as folder:
        line = line.replace(" -sASYNCIFY ", " ").replace(
            " -o get100/index.html ", f" -o {folder}/index.html ")
        subprocess.run(["bash", "-c", f"source {root}/tools/web/emscripten-env.sh && {line}"],
                       cwd=build, check=True)
        without = os.path.getsize(os.path.join(folder, "index.wasm"))
    return os.path.getsize(os.path.join(build, "get100", "index.wasm")), without


def Median(rounds, key):
    values = [r[key] for r in rounds if r[key] is not None]
    return statistics.median(values) if values else None


ROWS = [
    ("median_ms", "frame time, median (ms)"),
    ("p95_ms", "frame time, 95th percentile (ms)"),
    ("p99_ms", "frame time, 99th percentile (ms)"),
    ("worst_ms", "frame time, worst (ms)"),
    ("over_pct", f"frames over {FRAME_MS + TOLERANCE_MS:g} ms (%)"),
    ("fps", "frames a second over the window"),
    ("cpu_ms", "processor time per frame, all processes (ms)"),
    ("gpu_process_ms", "of which Chromium's GPU process (ms)"),
    ("main_thread_ms", "page's main thread busy per frame (ms)"),
    ("ready_ms", "start: runtime ready for main (ms)"),
    ("first_frame_ms", "start: first frame presented (ms)"),
]


def Cell(value):
    if value is None:
        return "-"
    return f"{value:.1f}" if abs(value) < 1000 else f"{value:.0f}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(root, "build-web"))
    parser.add_argument("--linux", default=os.path.join(root, "build", "bin", "get100"))
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--profile", action="store_true")
    args = parser.parse_args()

    load_before = os.getloadavg()
    web, native = [], []
    for number in range(args.rounds):
        web.append(MeasureBrowser(os.path.join(args.web, "get100"), args.frames, args.profile))
        native.append(MeasureLinux(args.linux, args.frames))
        profile = web[-1].pop("profile", None)
        print(f"round {number + 1}: browser {web[-1]}\n         linux {native[-1]}", flush=True)
        if profile:
            print("  the page's main thread over the window, own time in ms a frame:")
            for name, millis in profile[:12]:
                print(f"    {millis:7.3f}  {name[:70]}")
    load_after = os.getloadavg()

    screens = sorted({"full screen" if r.pop("full_screen") else "in the page" for r in web})
    print(f"\nGET 100!, {args.frames} frames of a run after {WARM_UP_FRAMES} of warm-up, "
          f"median of {args.rounds} round(s); the browser's canvas {' or '.join(screens)}")
    print(f"{'':46} {'browser':>10} {'Linux':>10}")
    for key, label in ROWS:
        print(f"{label:46} {Cell(Median(web, key)):>10} {Cell(Median(native, key)):>10}")
    sizes = Sizes(args.web)
    for name, size in sizes.items():
        print(f"{name:46} {size / 1e6:>8.2f} MB")
    with_asyncify, without = AsyncifyShare(args.web)
    asyncify = (f"Asyncify: index.wasm {with_asyncify} bytes, {without} linked without it: "
                f"{100.0 * (with_asyncify - without) / with_asyncify:.0f} % of the file")
    print(asyncify)
    print(f"load average before {load_before[0]:.2f}, after {load_after[0]:.2f} "
          f"(1 min), {os.cpu_count()} cores")
    if args.markdown:
        print("\n| | browser (headless Chromium) | Linux (Xvfb, Mesa) |")
        print("| --- | ---: | ---: |")
        for key, label in ROWS:
            print(f"| {label} | {Cell(Median(web, key))} | {Cell(Median(native, key))} |")
        print("\n| page file | size (bytes) |")
        print("| --- | ---: |")
        for name, size in sizes.items():
            print(f"| {name} | {size} |")
        print(f"\n{asyncify}")


if __name__ == "__main__":
    main()
