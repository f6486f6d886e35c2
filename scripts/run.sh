#!/usr/bin/env bash
# Sets up, builds and starts Quorvex.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
exec "$here/build/bin/Quorvex" "$@"
