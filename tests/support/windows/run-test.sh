#!/usr/bin/env bash
# Runs a Windows test binary for CTest: the arguments are the emulator (Wine), the binary and its
# arguments. Its standard output comes with Linux line ends: GoogleTest's test discovery splits
# the list of tests at LF only and would keep each CR in the names.
#
# Wine runs without address-space randomization, which the processes the test starts inherit
# too. Debian's Wine loader lies at 0x7d000000 and Linux starts its heap anywhere in the gigabyte
# above it; in about one start in 5000 here the heap covered 0x7ffe0000, where Wine maps the page
# Windows shares with every process, and the program ended with exit status 1 before it ran
# ("failed to map the shared user data", shown only when WINEDEBUG lets errors through).
# Unrandomized, the heap starts right after the loader.
set -o pipefail
setarch "$(uname -m)" -R "$@" | tr -d '\r'
status=$?
# A test that ends without a word (Wine failing, or the process killed) still says how it ended.
if ((status != 0)); then
  echo "${2##*/} ended with exit status $status" >&2
fi
exit $status
