#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine (as root).
set -euo pipefail
paquets=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
  fonts-dejavu-core
  fp-compiler python3 lua5.4
  qt6-translations-l10n
  xvfb xauth
)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${manquants[@]}"
fi
