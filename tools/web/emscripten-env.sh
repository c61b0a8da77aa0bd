# Sourced: sets up Debian's Emscripten for the engine's web build.
# - Debian's cache under /usr/share/emscripten is frozen, and emcc builds the variants of its
#   system libraries that a link asks for (Asyncify, WebGL 2, ...) into its cache: emcc gets a
#   writable copy of it, made once, in QUORVEX_EM_CACHE (~/.cache/quorvex/emscripten by default).
#   emcc locks the cache, so builds may share it. EM_FROZEN_CACHE must be empty: "0" counts as
#   set.
# - emcc's JavaScript steps need the acorn modules, which Debian keeps in /usr/share/nodejs; the
#   node on the path may not be Debian's and then does not look there.
quorvex_debian_em_cache=/usr/share/emscripten/cache
export EM_CACHE=${QUORVEX_EM_CACHE:-$HOME/.cache/quorvex/emscripten}
export EM_FROZEN_CACHE=
case ":${NODE_PATH:-}:" in
  *:/usr/share/nodejs:*) ;;
  *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
esac
quorvex_em_version=$(dpkg-query -W -f='${Version}' emscripten)
if [ "$(cat "$EM_CACHE/.quorvex-copied-from" 2>/dev/null)" != "$quorvex_em_version" ]; then
  # Copied aside and moved in whole, so that a build started meanwhile never sees half a cache.
  rm -rf "$EM_CACHE" "$EM_CACHE.copy.$$"
  mkdir -p "$(dirname "$EM_CACHE")"
  cp -a "$quorvex_debian_em_cache" "$EM_CACHE.copy.$$"
  echo "$quorvex_em_version" >"$EM_CACHE.copy.$$/.quorvex-copied-from"
  mv -T "$EM_CACHE.copy.$$" "$EM_CACHE" 2>/dev/null || rm -rf "$EM_CACHE.copy.$$"
fi
