# Sourced: drives Windows programs under Wine on the X server of DISPLAY with xdotool and
# screenshots. The caller sets $shots, the folder for screenshots and program logs.
failures=0
pid=""

fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

# Pixels of the screenshot $1 in the box x y width height for which the ImageMagick expression
# $6 (over r, g, b from 0 to 1) holds.
count() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx "$6" -format '%[fx:round(mean*w*h)]' info:
}
# The colour at x y of the screenshot $1, as "r,g,b" from 0 to 255.
pixel() {
  convert "$1" -format '%[fx:round(255*p{'"$2,$3"'}.r)],%[fx:round(255*p{'"$2,$3"'}.g)],%[fx:round(255*p{'"$2,$3"'}.b)]' info:
}
shot() { import -window root "$shots/$1.png" && echo "$shots/$1.png"; }

# Starts a program under Wine in its own folder and waits up to 60 s for a window named $2.
start() {
  local program=$1 name=$2
  (cd "$(dirname "$program")" && exec wine "$program") >"$shots/$name.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    window=$(xdotool search --name "$name" 2>/dev/null | head -n1) && [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  return 1
}

# Why start found no window named $1: the program's exit code or that it still runs, and its log.
why_no_window() {
  local status=0
  if kill -0 "$pid" 2>/dev/null; then
    echo "still running after 60 s; $(tail -n 5 "$shots/$1.log")"
    kill "$pid"
    return
  fi
  wait "$pid" || status=$?
  echo "ended with exit code $status; $(tail -n 5 "$shots/$1.log")"
}

# Presses Escape in the window and waits up to 30 s for exit code 0. The key goes through the
# focused window as a typed key would. Only if that has not ended the program in 15 s is it also
# sent to the window directly: sent both ways at once, the second Escape sometimes outlived the
# program it was meant for and ended the next one as it started.
escape_ends() {
  local name=$1 status=0 try
  xdotool windowfocus "$window" key Escape 2>/dev/null || true
  for try in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    [ "$try" -eq 75 ] && { xdotool key --window "$window" Escape 2>/dev/null || true; }
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "$name: still running 30 s after Escape"
    return
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$name: exit code $status after Escape ($(tail -n 3 "$shots/$name.log"))"
  [ "$status" -eq 0 ] && echo "ok   $name: Escape ends it with exit code 0"
}

# An example unpacked in the folder $examples/<example>: its window's client area starts where
# its background colour begins; each "x y r g b" given must be within 8 of the colour found there.
check_example() {
  local example=$1 name=$2 background=$3
  shift 3
  if ! start "$examples/$example/$example.exe" "$name"; then
    fail "$example.exe: no window ($(why_no_window "$name"))"
    return
  fi
  local picture origin ok=0 bad="" try
  for try in $(seq 30); do
    sleep 0.5
    # Each try keeps its own screenshot, so that a failure shows how the window came up.
    picture=$(shot "$example-$try")
    if ! origin=$(convert "$picture" -fill black +opaque "rgb($background)" -fill white \
      -opaque "rgb($background)" -bordercolor black -border 1 -trim -format '%X %Y' info: \
      2>&1); then
      ok=0
      bad=" no background colour $background on try $try ($origin);"
      continue
    fi
    read -r ox oy <<<"${origin//+/}"
    # Less the border added so that a window in the corner is found too.
    ox=$((ox - 1)) oy=$((oy - 1))
    ok=1
    bad=""
    local check
    for check in "$@"; do
      read -r x y r g b <<<"$check"
      IFS=, read -r pr pg pb <<<"$(pixel "$picture" $((ox + x)) $((oy + y)))"
      if ((pr < r - 8 || pr > r + 8 || pg < g - 8 || pg > g + 8 || pb < b - 8 || pb > b + 8)); then
        ok=0
        bad+=" ($x,$y) is $pr,$pg,$pb, not $r,$g,$b on try $try, window at $ox,$oy;"
      fi
    done
    [ "$ok" -eq 1 ] && break
  done
  if [ "$ok" -eq 1 ]; then
    mv "$picture" "$shots/$example.png"
    rm -f "$shots/$example"-*.png
    echo "ok   $example.exe: draws as it should"
  else
    fail "$example.exe:$bad see $picture"
  fi
  escape_ends "$name"
}

