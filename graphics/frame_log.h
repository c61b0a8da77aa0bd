#pragma once

// A record of when each frame was shown, for measuring a game's frame times from outside it.
// With QUORVEX_FRAME_LOG naming a file, FlipGraphics writes to it one line a frame: the system's
// monotonic clock in nanoseconds (CLOCK_MONOTONIC on Linux, performance.now() from the page's
// start in a browser) once presenting returned. The file is made anew at the first frame after
// the variable names it; each line is flushed, so a reader sees the frames of a program that
// still runs or was killed. Without the variable a frame costs one getenv.
void LogFramePresented();
