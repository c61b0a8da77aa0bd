#!/usr/bin/env bash
# Runs the display, game and audio tests again and again on a machine kept busy, to catch tests
# that pass only when the machine is quiet: usage
#   tools/run-busy-tests.sh [build folder, default build] [runs, default 5]
# Two processes spin on the two cores for the whole time. Each run of a suite runs its test
# binaries whole, every test of one binary in one process, and then every test in a process of
# its own under CTest; tests that need a display get a virtual X server of their own per run.
# Prints one line per suite, "display: 5 of 5 runs passed", and exits non-zero when a run
# failed. The logs of failing runs are kept in <build folder>/busy-test-logs.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
runs=${2:-5}
if [[ ! -f $dir/CTestTestfile.cmake ]]; then
  echo "no CTest build in $dir" >&2
  exit 2
fi
logs=$dir/busy-test-logs
mkdir -p "$logs"

yes >/dev/null &
busy1=$!
yes >/dev/null &
busy2=$!
trap 'kill "$busy1" "$busy2" 2>/dev/null' EXIT

export LIBGL_ALWAYS_SOFTWARE=1
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp")

suites=(display game audio)
# The CTest selection of each suite, by the labels the test folders give their binaries.
declare -A selection=([display]="-L display" [game]="-L game" [audio]="-L audio")
# Whether the suite's tests need an X server.
declare -A needsX=([display]=1 [game]=1 [audio]=0)
declare -A passed

# The test binaries of a selection, from the commands CTest would run.
binaries_of() {
  # shellcheck disable=SC2086
  ctest --test-dir "$dir" -N --show-only=json-v1 $1 2>/dev/null | python3 -c '
import json, os, sys
seen = []
for test in json.load(sys.stdin).get("tests", []):
    command = test.get("command") or []
    if command and command[0] not in seen:
        seen.append(command[0])
print("\n".join(seen))'
}

run_suite() {
  local suite=$1 log=$2 ok=0 binary
  local -a wrap=()
  ((needsX[$suite])) && wrap=("${xvfb[@]}")
  mapfile -t binaries < <(binaries_of "${selection[$suite]}")
  if ((${#binaries[@]} == 0)); then
    echo "no tests labelled for $suite in $dir" >>"$log"
    return 1
  fi
  for binary in "${binaries[@]}"; do
    echo "=== $(basename "$binary"), all tests in one process" >>"$log"
    (cd "$dir" && timeout 1800 "${wrap[@]}" "$binary") >>"$log" 2>&1 || ok=1
  done
  echo "=== one test per process under CTest" >>"$log"
  # shellcheck disable=SC2086
  timeout 3600 "${wrap[@]}" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" \
    --timeout 300 ${selection[$suite]} >>"$log" 2>&1 || ok=1
  return $ok
}

for suite in "${suites[@]}"; do passed[$suite]=0; done
for ((run = 1; run <= runs; ++run)); do
  round_start=$(date +%s)
  for suite in "${suites[@]}"; do
    log=$logs/$suite-run$run.log
    : >"$log"
    suite_start=$(date +%s)
    if run_suite "$suite" "$log"; then
      passed[$suite]=$((passed[$suite] + 1))
      rm -f "$log"
      echo "run $run, $suite: passed in $(($(date +%s) - suite_start)) s"
    else
      echo "run $run, $suite: FAILED in $(($(date +%s) - suite_start)) s, log in $log"
      # The failed tests' names, once each, from the whole binaries' and CTest's summaries.
      grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' \
        "$log" | sed -E 's/^\[  FAILED  \] ([^ ,]+).*/\1/; s/^[[:space:]]+[0-9]+ - ([^ ]+).*/\1/' |
        sort -u | sed 's/^/    /'
    fi
  done
  echo "round $run took $(($(date +%s) - round_start)) s"
done

status=0
for suite in "${suites[@]}"; do
  echo "$suite: ${passed[$suite]} of $runs runs passed"
  ((passed[$suite] == runs)) || status=1
done
exit $status
