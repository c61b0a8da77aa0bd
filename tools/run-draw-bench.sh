#!/usr/bin/env bash
# Runs the 2D drawing benchmark (bench/draw2d_bench: both 2D drivers and SDL2's renderer) under a
# virtual X server with Mesa's software renderer, in the build folder given (build/ by default),
# which must be configured with the benchmarks. Usage:
#   tools/run-draw-bench.sh [folder] [--rounds R] [--write]
# The output goes to the terminal and to <folder>/draw2d_bench.txt. With --write, the table and
# the two summary lines also replace those of the "2D drawing" section of docs/performance.md,
# and the charts are drawn again from it (tools/make-perf-charts.py); the section's prose about
# the machine stays as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
rounds=()
write=0
while (($#)); do
  case $1 in
    --rounds) rounds=(--rounds "$2"); shift 2 ;;
    --write) write=1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) dir=$1; shift ;;
  esac
done
cmake --build "$dir" --target draw2d_bench draw2d_sdl_bench
out=$dir/draw2d_bench.txt
echo "$(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  "$dir/bin/draw2d_bench" "${rounds[@]}" | tee "$out"
((write)) || exit 0
python3 - "$out" docs/performance.md <<'EOF'
import sys
run = open(sys.argv[1], encoding="utf-8").read().split("\n")
doc_path = sys.argv[2]
doc = open(doc_path, encoding="utf-8").read().split("\n")
table = [l for l in run if l.startswith("|")]
load = [l for l in run if l.startswith("load average (1 minute):")]
ratio = [l for l in run if l.startswith("shader driver / SDL2:")]
if len(table) != 7 or len(load) != 1 or len(ratio) != 1:
    sys.exit("the benchmark's output is not complete; docs/performance.md is unchanged")
start = next((i for i, l in enumerate(doc) if l.startswith("| 800x600 window, best of")), None)
if start is None:
    sys.exit("docs/performance.md has no table of draw2d_bench")
end = start
while end < len(doc) and doc[end].startswith("|"):
    end += 1
doc[start:end] = table
for prefix, line in (("load average (1 minute):", load[0]), ("shader driver / SDL2:", ratio[0])):
    at = [i for i in range(start, len(doc)) if doc[i].startswith(prefix)]
    if not at:
        sys.exit(f"docs/performance.md has no line starting {prefix!r} after the table")
    doc[at[0]] = line
open(doc_path, "w", encoding="utf-8").write("\n".join(doc))
print(f"{doc_path}: table and summary lines replaced")
EOF
python3 tools/make-perf-charts.py
