#!/usr/bin/env bash
# Runs each test binary of a build folder (build/ or the folder given) once as a whole, every
# test of it in one process, under a virtual X server with Mesa's software renderer. CTest runs
# one test per process; this run catches tests that only pass in a fresh process.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
export LIBGL_ALWAYS_SOFTWARE=1
passed=0
failed=()
for binary in "$dir"/bin/test_*; do
  [[ -f $binary && -x $binary ]] || continue
  name=$(basename "$binary")
  echo "=== $name, all tests in one process"
  # CTest runs the tests in the build folder; so does this.
  if (cd "$dir" && timeout 1800 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "bin/$name"); then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
done
if ((passed + ${#failed[@]} == 0)); then
  echo "no test binaries in $dir/bin" >&2
  exit 1
fi
for name in "${failed[@]}"; do echo "FAILED when run whole: $name"; done
echo "Binaries: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
