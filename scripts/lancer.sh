#!/usr/bin/env bash
# Set-up, build, then start Talvenor from the build folder, whose Chemin.txt
# names the assembled installation.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/installer-dependances.sh"
bash "$racine/scripts/construire.sh"
cd "$racine/build"
exec ./Editeur/talvenor
