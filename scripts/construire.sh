#!/usr/bin/env bash
# Configures and builds everything into build/ (the installation is assembled there).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$racine/build" -j"$(nproc)"
