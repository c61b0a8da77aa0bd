#!/usr/bin/env bash
# Serves a web build's page at http://127.0.0.1:8000/ (PORT chooses another port), as any plain
# static file server would: the page needs no special headers. The folder is the game's page,
# build-web/get100, unless another is given (an example's: build-web/examples/shapes).
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:-build-web/get100}
if [ ! -f "$folder/index.html" ]; then
  echo "serve.sh: no index.html in $folder; build the web first (bash tools/build-web.sh)" >&2
  exit 1
fi
port=${PORT:-8000}
echo "Serving $folder at http://127.0.0.1:$port/ (Ctrl-C ends it)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
