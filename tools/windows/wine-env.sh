# Sourced: sets up Wine for running the engine's Windows programs on this machine, with a Wine
# prefix of their own in the build folder given first (build-windows by default), one kept
# Wine server, a sound device that drops what it plays, and the cross-built libraries' DLLs on
# the search path.
#
# With "player" second, the prefix is <build>/wine-player, a player's machine: its drive Z:
# maps an empty folder instead of Linux's root, so that no Linux path resolves and a program
# reaches only what it ships, unpacked on drive C: ($WINEPREFIX/drive_c). The checks that play
# the programs use it. The build and the test programs' CTest run keep Z:, since the generators
# and the tests read files in the build and source folders.
quorvex_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quorvex_build=$(cd "${1:-$quorvex_root/build-windows}" && pwd)
export WINEPREFIX=$quorvex_build/wine
[ "${2:-}" = player ] && WINEPREFIX=$quorvex_build/wine-player
# Every wine started after this runs without address-space randomization, as the test
# programs' does (tests/support/windows/run-test.sh says why: about one start in 5000 fails
# otherwise): a wrapper of that name comes first on the path.
quorvex_wine=$(PATH=$(tr ':' '\n' <<<"$PATH" | grep -v '/wine-unrandomized$' | paste -sd:) &&
  command -v wine)
mkdir -p "$quorvex_build/wine-unrandomized"
printf '#!/bin/sh\nexec setarch "$(uname -m)" -R %s "$@"\n' "$quorvex_wine" \
  >"$quorvex_build/wine-unrandomized/wine"
chmod +x "$quorvex_build/wine-unrandomized/wine"
case ":$PATH:" in
  *":$quorvex_build/wine-unrandomized:"*) ;;
  *) export PATH=$quorvex_build/wine-unrandomized:$PATH ;;
esac
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export ALSA_CONFIG_PATH=$quorvex_root/tools/windows/alsa-null.conf
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init </dev/null >/dev/null 2>&1
  # Unmanaged windows close at once; managed ones wait 2 s for a window manager that is not
  # there.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
fi
if [ "${2:-}" = player ]; then
  # Wine makes a deleted z: again, at its next start; one mapping an empty folder it keeps.
  mkdir -p "$WINEPREFIX/empty"
  if [ "$(readlink "$WINEPREFIX/dosdevices/z:")" != "$WINEPREFIX/empty" ]; then
    wineserver -k 2>/dev/null || true
    ln -sfn "$WINEPREFIX/empty" "$WINEPREFIX/dosdevices/z:"
  fi
fi
# A kept server makes each program start in a fraction of a second instead of about three.
wineserver -p </dev/null >/dev/null 2>&1 || true
# Wine's own services start with the first program and stay while the server runs; started here
# they hold no output of the caller's open (a build tool waits for its commands' output to end).
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
