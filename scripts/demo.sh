#!/usr/bin/env bash
# Set-up, build and the main job: the sample conversion.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default
build/bin/mocvt demo "$@"
