#!/usr/bin/env bash
# Checks that the Windows build's programs (build-windows/ or the folder given first) say who
# they are: get100.exe and every example are GUI programs (no console window beside them) with
# our version resource, naming them and the project's version, and our manifest, get100.exe
# also with its icon in the sizes 16 to 256; and that nothing of the threads library's own
# version resource ("POSIX WinThreads for Windows") is left in them. The test programs stay
# console programs. Reads the files with mingw-w64's objdump and windres.
#
# Then, under Wine on a virtual X server: a GUI program started as Explorer starts it, with no
# standard output or error, shows its uncaught error in a message box captioned with the
# application's title, and ends with exit code -1 once the box is closed. (The tests check that
# one started with its output redirected writes it there.)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-windows}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[^=]*=//p' "$build/CMakeCache.txt")
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

subsystem() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]]*0*\([0-9a-f]*\).*/\1/p'
}

# The widths of the program's icon images, from the resource script windres makes of it: each
# image is a bitmap (its header's size, 0x28, then its width) or a PNG (its signature, then its
# IHDR chunk, whose width is big-endian).
icon_widths() {
  local line values w
  grep -A2 'RT_ICON' <<<"$1" | grep '0x' | while read -r line; do
    read -r -a values <<<"${line//[L,]/ }"
    if ((values[0] == 0x28)); then
      echo $((values[1]))
    elif ((values[0] == 0x474e5089)); then
      w=$((values[4]))
      echo $(((w & 0xff) << 24 | (w >> 8 & 0xff) << 16 | (w >> 16 & 0xff) << 8 | w >> 24 & 0xff))
    else
      echo unknown
    fi
  done | sort -n | tr '\n' ' ' | sed 's/ $//'
}

# check_program <exe> <label> <product name> [icon]
check_program() {
  local exe=$1 label=$2 name=$3 want_icon=${4:-} rc before=$failures
  if [ ! -f "$exe" ]; then
    fail "$label: not built"
    return
  fi
  [ "$(subsystem "$exe")" = 2 ] || fail "$label: subsystem $(subsystem "$exe"), not 2 (a GUI program)"
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -qi 'DLL Name: libwinpthread'; then
    fail "$label: loads libwinpthread-1.dll"
  fi
  # A program without resources has no resource section, which windres fails on.
  rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || rc=""
  [ "$(grep -c 'VERSIONINFO' <<<"$rc")" = 1 ] ||
    fail "$label: $(grep -c 'VERSIONINFO' <<<"$rc") version resources, not 1"
  grep -qF "VALUE \"ProductName\", \"$name\"" <<<"$rc" || fail "$label: product name is not $name"
  for field in FileVersion ProductVersion; do
    grep -qF "VALUE \"$field\", \"$version\"" <<<"$rc" || fail "$label: $field is not $version"
  done
  if grep -qiE 'WinThreads|WinPthread|MingW-W64' <<<"$rc"; then
    fail "$label: the threads library's resource is left: $(grep -iE 'WinThreads|WinPthread' <<<"$rc" | head -n 2)"
  fi
  for part in 'RT_MANIFEST' 'PerMonitorV2, PerMonitor' 'true/pm' 'Microsoft.Windows.Common-Controls' \
    e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
    8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -qF "$part" <<<"$rc" || fail "$label: the manifest lacks $part"
  done
  if [ -n "$want_icon" ]; then
    grep -q 'RT_GROUP_ICON\|Type: group icon' <<<"$rc" || fail "$label: no icon"
    local widths
    widths=$(icon_widths "$rc")
    [ "$widths" = "16 32 48 64 128 256" ] || fail "$label: icon sizes are \"$widths\", not 16 to 256"
  fi
  [ "$failures" -gt "$before" ] || echo "ok   $label: a GUI program, \"$name\" $version"
}

check_program "$build/bin/get100.exe" bin/get100.exe "GET 100!" icon
# The game as players get it, stripped of its debugging information.
if [ -f "$build/get100-windows.zip" ]; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  unzip -q "$build/get100-windows.zip" get100/get100.exe -d "$unpacked"
  check_program "$unpacked/get100/get100.exe" "get100.exe in get100-windows.zip" "GET 100!" icon
fi
for exe in "$build"/examples/*.exe; do
  check_program "$exe" "${exe#"$build/"}" "Quorvex $(basename "$exe" .exe) example"
done
for exe in "$build"/bin/test_*.exe; do
  [ "$(subsystem "$exe")" = 3 ] || fail "${exe#"$build/"}: subsystem $(subsystem "$exe"), not 3 (a console program)"
done
[ "$failures" -gt 0 ] || echo "ok   the test programs are console programs"

# cmd's start gives the program no standard handles of its own; /wait hands its exit code on.
# The probe goes through the engine's process entry and throws.
export LIBGL_ALWAYS_SOFTWARE=1
if ! xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  set -euo pipefail
  source "$0/tools/windows/wine-env.sh" "$1" >/dev/null 2>&1
  log=$(mktemp)
  trap "rm -f \"\$log\"" EXIT
  (cd "$1/bin" && exec wine cmd /c start /wait "" startup_gui_probe.exe throw) \
    </dev/null >"$log" 2>&1 &
  pid=$!
  box=""
  for _ in $(seq 150); do
    box=$(xdotool search --name "^Quorvex Application\$" 2>/dev/null | head -n1) && [ -n "$box" ] &&
      break
    sleep 0.2
  done
  status=0
  if [ -z "$box" ]; then
    echo "FAIL no message box for the uncaught error in 30 s ($(tail -n 3 "$log"))" >&2
    kill "$pid" 2>/dev/null || true
    status=1
  else
    xdotool windowfocus "$box" key Return 2>/dev/null || true
    code=0
    wait "$pid" || code=$?
    if [ "$code" -ne 255 ]; then
      echo "FAIL exit code $code after the box, not 255 (-1)" >&2
      status=1
    else
      echo "ok   with nowhere to write, an uncaught error is shown in a message box and ends with -1"
    fi
  fi
  wineserver -k 2>/dev/null || true
  exit $status
' "$PWD" "$build"; then
  failures=$((failures + 1))
fi
if [ "$failures" -gt 0 ]; then
  echo "$failures identity checks failed" >&2
  exit 1
fi
