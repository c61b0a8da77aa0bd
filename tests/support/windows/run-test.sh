#!/usr/bin/env bash
# Runs a Windows test binary for CTest: the arguments are the emulator (Wine), the binary and its
# arguments. Its standard output comes with Linux line ends: GoogleTest's test discovery splits
# the list of tests at LF only and would keep each CR in the names.
set -o pipefail
"$@" | tr -d '\r'
