#!/usr/bin/env bash
# Answers the system's own requesters of the Windows build under Wine from this side, on a
# virtual X server, with xdotool (build-windows/ or the folder given first). The probe program
# (requester_probe.exe) shows one requester and writes its answer; each check waits (bounded)
# for the requester's window by the caption it shows, presses keys in it, and compares the
# answer: the message boxes under the application title, the file requesters under their prompt,
# the folder requester under Wine's own caption. Opening a URL reaches a stand-in browser that
# Wine's winebrowser runs. Logs of a failed check are kept in <build>/requester-checks/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-windows}" && pwd)
if [ -z "${QUORVEX_REQUESTERS_INSIDE:-}" ]; then
  export QUORVEX_REQUESTERS_INSIDE=1
  # A Wine server kept from elsewhere has its services started without this X server: its
  # programs could not show a window on it.
  WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
  WINEPREFIX=$build/wine wineserver -w 2>/dev/null || true
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$build"
fi
source tools/windows/wine-env.sh "$build"
shots=$build/requester-checks
rm -rf "$shots"
mkdir -p "$shots"
source tools/windows/drive.sh
probe=$build/bin/requester_probe.exe
# A folder of the Wine prefix's drive C: with one existing file, seen from Windows as
# C:\requester-check.
folder=$WINEPREFIX/drive_c/requester-check
rm -rf "$folder"
mkdir -p "$folder"
: >"$folder/existing.txt"
winFolder='C:\requester-check'

# Starts the probe with the arguments after the first and waits up to 30 s for a window whose
# name matches $1.
start_probe() {
  local name=$1
  shift
  log=$shots/probe-$((++probes)).log
  wine "$probe" "$@" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1) &&
      [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  return 1
}
probes=0

# The answer line the probe wrote, without its "answer=" and line end.
answer() { sed -n 's/^answer=//p' "$log" | tr -d '\r'; }

# Presses the keys (xdotool key names; "type:TEXT" types TEXT) in the window and waits up to
# 30 s for the probe to end. A dialog that has just appeared may not take keys yet: while its
# window is still there, the last key is pressed again after 10 s and after 20 s.
press() {
  local key try
  for key in "$@"; do
    if [[ $key == type:* ]]; then
      xdotool windowfocus --sync "$window" type --delay 30 "${key#type:}" 2>/dev/null || true
    else
      xdotool windowfocus --sync "$window" key "$key" 2>/dev/null || true
    fi
  done
  for try in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    if ((try % 50 == 0)) && xdotool getwindowname "$window" >/dev/null 2>&1; then
      xdotool windowfocus --sync "$window" key "$key" 2>/dev/null || true
    fi
    sleep 0.2
  done
}

# check DESCRIPTION WINDOW-NAME EXPECTED-ANSWER KEYS... -- PROBE-ARGUMENTS...
check() {
  local description=$1 name=$2 expected=$3
  shift 3
  local keys=()
  while [ "$1" != "--" ]; do
    keys+=("$1")
    shift
  done
  shift
  if ! start_probe "$name" "$@"; then
    fail "$description: no window named \"$name\" ($(tail -n 3 "$log" | tr '\n' ' '))"
    kill "$pid" 2>/dev/null || true
    return
  fi
  press "${keys[@]}"
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    fail "$description: the probe still runs 30 s after the keys"
    return
  fi
  local got
  got=$(answer)
  if grep -q '^answer=' "$log" && [ "$got" = "$expected" ]; then
    echo "ok   $description: answered \"$got\""
  else
    fail "$description: answered \"$got\", not \"$expected\" (log: $log)"
  fi
}

check "notice, Enter" "Requester Probe" returned Return -- notice
check "confirm, Enter" "Requester Probe" 1 Return -- confirm
check "confirm, Escape" "Requester Probe" 0 Escape -- confirm
check "proceed, Enter (Yes)" "Requester Probe" 1 Return -- proceed
check "proceed, Escape" "Requester Probe" -1 Escape -- proceed
check "proceed, N (No)" "Requester Probe" 0 n -- proceed
check "open file, a typed path" "Probe open file" "$winFolder\\existing.txt" \
  "type:$winFolder\\existing.txt" Return -- open "C:/requester-check/"
check "open file, Escape" "Probe open file" "" Escape -- open "C:/requester-check/"
check "save file, a typed name" "Probe save file" "$winFolder\\saved.txt" \
  "type:saved.txt" Return -- save "C:/requester-check/"
check "folder, Enter" "Browse for Folder" "$winFolder" Return -- folder "C:/requester-check"
check "folder, Escape" "Browse for Folder" "" Escape -- folder "C:/requester-check"

# Opening a URL: Wine hands an "http:" URL to winebrowser, which runs the programs its registry
# key names; here a stand-in that writes down what it was given.
browser=$shots/stand-in-browser.sh
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s.tmp" && mv "%s.tmp" "%s"\n' \
  "$shots/browser-arguments" "$shots/browser-arguments" "$shots/browser-arguments" >"$browser"
chmod +x "$browser"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$browser" /f >/dev/null 2>&1
url='http://example.invalid/requester-check?page=1'
log=$shots/probe-url.log
wine "$probe" url "$url" >"$log" 2>&1 || true
for _ in $(seq 150); do
  [ -f "$shots/browser-arguments" ] && break
  sleep 0.2
done
if [ -f "$shots/browser-arguments" ] && [ "$(cat "$shots/browser-arguments")" = "$url" ]; then
  echo "ok   open URL: the browser got $url"
else
  fail "open URL: the stand-in browser got \"$(cat "$shots/browser-arguments" 2>/dev/null)\", not $url (log: $log)"
fi
wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true

rm -rf "$folder"
wineserver -k || true
if ((failures)); then
  echo "$failures check(s) of the Windows requesters failed" >&2
  exit 1
fi
rm -rf "$shots"
echo "The Windows requesters pass under Wine"
