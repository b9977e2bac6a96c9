#!/usr/bin/env bash
# Times the start window and the editor with 10,000 lines, from process start
# to the window's first paint (median of 9 runs), in the build folder given.
set -euo pipefail
build=${1:-build}
cd "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mesure() {
  local t=()
  for _ in 1 2 3 4 5 6 7 8 9; do
    local d=$(date +%s%N)
    ./bench/demarrage/bench_demarrage "$@" 2>/dev/null
    t+=($(( ($(date +%s%N) - d) / 1000000 )))
  done
  printf '%s\n' "${t[@]}" | sort -n | sed -n 5p
}
echo "fenêtre de départ affichée : $(mesure depart) ms (cible < 300 ms)"
echo "éditeur avec 10 000 lignes : $(mesure editeur 10000) ms (cible du chargement < 200 ms)"
./bench/demarrage/bench_demarrage editeur 10000 2>&1 >/dev/null | grep chargement
