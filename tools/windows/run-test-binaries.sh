#!/usr/bin/env bash
# Runs each GoogleTest binary of the Windows build (build-windows/ or the folder given) once as a
# whole under Wine, every test of it in one process, as tools/run-test-binaries.sh does on Linux:
# CTest runs one test per process, and this run catches tests that pass only in a fresh process.
# Each binary runs as CTest starts its tests (through tests/support/windows/run-test.sh, in the
# same working folder, with the same environment), one binary at a time, on one virtual X server
# with Mesa's software renderer and one kept Wine server. Tests that skip themselves under Wine
# skip here too.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ${1:-} != --on-display ]]; then
  build=$(cd "${1:-build-windows}" && pwd)
  export LIBGL_ALWAYS_SOFTWARE=1
  # As in run-tests.sh: the Wine server's services must start on this X server.
  WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
  WINEPREFIX=$build/wine wineserver -w 2>/dev/null || true
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" --on-display "$build"
fi
build=$2
source tools/windows/wine-env.sh "$build"
trap 'wineserver -k || true' EXIT

# One line per binary, its fields apart by US (0x1f): its working folder, its environment
# (NAME=value, by RS, 0x1e) and its command, from the tests CTest lists. A binary takes what
# most of its tests have, as a few tests run again alone with an environment of their own; the
# test filter goes, the rest of the command stays.
mapfile -t runs < <(ctest --test-dir "$build" -N --show-only=json-v1 2>/dev/null | python3 -c '
import collections, json, sys
ways = collections.OrderedDict()
for test in json.load(sys.stdin).get("tests", []):
    command = test.get("command") or []
    if not any(a.startswith("--gtest_filter=") for a in command):
        continue
    binary = next(a for a in command if a.endswith(".exe"))
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    way = (props.get("WORKING_DIRECTORY", "."), "\x1e".join(props.get("ENVIRONMENT", [])),
           *[a for a in command if not a.startswith("--gtest_")])
    ways.setdefault(binary, collections.Counter())[way] += 1
for counts in ways.values():
    print("\x1f".join(counts.most_common(1)[0][0]))
')
if ((${#runs[@]} == 0)); then
  echo "no test binaries listed by CTest in $build" >&2
  exit 1
fi
passed=0
failed=()
for run in "${runs[@]}"; do
  IFS=$'\x1f' read -r -a fields <<<"$run"
  IFS=$'\x1e' read -r -a environment <<<"${fields[1]}"
  command=("${fields[@]:2}")
  name=$(basename "${command[-1]}" .exe)
  echo "=== $name, all tests in one process"
  start=$(date +%s)
  if (cd "${fields[0]}" && env "${environment[@]}" timeout 1800 "${command[@]}"); then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
  echo "=== $name: $(($(date +%s) - start)) s"
done
for name in "${failed[@]}"; do echo "FAILED when run whole: $name"; done
echo "Binaries: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
