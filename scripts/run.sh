#!/usr/bin/env bash
# Builds the library, the simulated controller and vezavodi-query, and runs the
# tool against the bundled sample printer. Arguments go to vezavodi-query.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build build/native -j"$(nproc)" --target vezavodi-query
exec build/native/bin/vezavodi-query "$@"
