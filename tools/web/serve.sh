#!/usr/bin/env bash
# Serves build-web/site/ on localhost (port 8044, or PORT) with the headers the page needs:
# cross-origin isolation for browser threads (ISOLATED=0 leaves it out) and the WebAssembly type.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 tools/web/serve.py "${SITE:-build-web/site}" "${PORT:-8044}" "${ISOLATED:-1}"
