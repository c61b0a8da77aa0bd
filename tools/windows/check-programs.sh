#!/usr/bin/env bash
# Drives the real Windows programs under Wine from this side, on a virtual 800x600 X server,
# with xdotool and screenshots (build-windows/ or the folder given first). Each runs as a player
# has it: unpacked from its zip (quorvex_package_windows) onto drive C: of a Wine prefix whose
# drive Z: maps no Linux folder, so that it reaches only what its zip holds:
#   - get100.exe shows its title, a click starts a run, Escape ends it with exit code 0;
#   - the shapes, images and pixmaps examples draw what they should, the truetype example draws
#     its text in the font it ships, the render_target example its small scene four times as big
#     with sharp pixels, the shader example its scene through the shader in the file it ships,
#     and Escape ends each with 0.
# Screenshots of a failed check are kept in <build>/program-checks/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-windows}" && pwd)
programs=(get100 example_shapes example_images example_pixmaps example_truetype
  example_render_target example_shader)
if [ -z "${QUORVEX_CHECK_INSIDE:-}" ]; then
  cmake --build "$build" --target "${programs[@]/%/_zip}" >/dev/null
  export QUORVEX_CHECK_INSIDE=1 LIBGL_ALWAYS_SOFTWARE=1
  exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash "$0" "$build"
fi
source tools/windows/wine-env.sh "$build" player
shots=$build/program-checks
rm -rf "$shots"
mkdir -p "$shots"
examples=$WINEPREFIX/drive_c
for program in "${programs[@]}"; do
  rm -rf "$examples/${program#example_}"
  unzip -q "$build/$program-windows.zip" -d "$examples"
done
source tools/windows/drive.sh

# The game: "GET 100!" in red and in green over the top of the full-screen picture.
check_game() {
  if ! start "$examples/get100/get100.exe" "Quorvex Application"; then
    fail "get100.exe: no window ($(why_no_window "Quorvex Application"))"
    return
  fi
  local title red=0 green=0
  for _ in $(seq 30); do
    sleep 0.5
    title=$(shot game-title)
    red=$(count "$title" 0 15 800 185 'r>0.59&&g<0.24&&b<0.24')
    green=$(count "$title" 0 15 800 185 'g>0.59&&r<0.24&&b<0.24')
    [ "$red" -gt 2000 ] && [ "$green" -gt 2000 ] && break
  done
  if [ "$red" -gt 2000 ] && [ "$green" -gt 2000 ]; then
    echo "ok   get100.exe: the title shows ($red red, $green green pixels)"
  else
    fail "get100.exe: no title ($red red, $green green pixels), see $title"
  fi
  xdotool mousemove 2 598 click 1
  local run runRed=$red
  for _ in $(seq 30); do
    sleep 0.5
    run=$(shot game-run)
    runRed=$(count "$run" 0 15 800 185 'r>0.59&&g<0.24&&b<0.24')
    [ "$runRed" -lt $((red / 2)) ] && break
  done
  if [ "$runRed" -lt $((red / 2)) ]; then
    echo "ok   get100.exe: a click starts a run (the title is gone)"
  else
    fail "get100.exe: the title stays after a click, see $run"
  fi
  escape_ends "Quorvex Application"
}

check_game
check_example shapes "shapes example" 16,16,48 \
  "60 60 255 0 0" "130 100 128 128 0" "340 90 255 16 255" "120 300 255 255 255" \
  "300 280 255 140 0" "470 260 255 0 255"
check_example images "images example" 70,70,70 \
  "44 64 255 0 0" "104 64 0 255 0" "164 64 0 0 255" "224 64 255 255 0" "190 320 0 255 0" \
  "160 320 70 70 70"
check_example pixmaps "pixmaps example" 40,40,40 \
  "41 61 255 0 0" "54 61 0 255 0" "41 74 0 0 255" "54 74 255 255 255" "132 72 255 0 0" \
  "236 176 255 255 255"
# Each side of an edge one block of 4 from the next: the house's left side, the one-pixel line.
check_example render_target "render_target example" 24,32,72 \
  "63 320 24 32 72" "64 320 200 40 40" "32 399 24 32 72" "32 400 255 255 255" \
  "32 403 255 255 255" "32 404 40 160 40" "530 82 255 220 0"
# The sky, the sign and the ground in sepia, each odd row at half the light.
check_example shader "shader example" 71,63,49 \
  "320 300 71 63 49" "320 301 36 32 25" "80 190 255 255 239" "80 191 172 153 119" \
  "320 430 154 137 107" "320 431 77 69 53"

# The truetype example: the word in yellow and in cyan, from the font beside it.
check_truetype() {
  if ! start "$examples/truetype/truetype.exe" "truetype example"; then
    fail "truetype.exe: no window ($(why_no_window "truetype example"))"
    return
  fi
  local picture yellow=0 cyan=0
  for _ in $(seq 30); do
    sleep 0.5
    picture=$(shot truetype)
    yellow=$(count "$picture" 0 0 800 600 'r>0.9&&g>0.9&&b<0.1')
    cyan=$(count "$picture" 0 0 800 600 'r<0.1&&g>0.9&&b>0.9')
    [ "$yellow" -gt 100 ] && [ "$cyan" -gt 300 ] && break
  done
  if [ "$yellow" -gt 100 ] && [ "$cyan" -gt 300 ]; then
    echo "ok   truetype.exe: draws its text ($yellow yellow, $cyan cyan pixels)"
  else
    fail "truetype.exe: $yellow yellow and $cyan cyan pixels, see $picture"
  fi
  escape_ends "truetype example"
}
check_truetype

wineserver -k || true
if ((failures)); then
  echo "$failures check(s) of the Windows programs failed" >&2
  exit 1
fi
echo "The Windows programs pass under Wine"
