#!/usr/bin/env bash
# Set-up, build, then every test (GUI tests on the offscreen platform), first
# in the release build, then again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails its test.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/installer-dependances.sh"
bash "$racine/scripts/construire.sh"
export QT_QPA_PLATFORM=offscreen
cd "$racine/build"
ctest --output-on-failure -j"$(nproc)"

cmake -S "$racine" -B "$racine/build-sanitizer" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENOR_SANITIZE=ON
cmake --build "$racine/build-sanitizer" -j"$(nproc)"
cd "$racine/build-sanitizer"
# Every report is fatal, leaks included; nothing is suppressed.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j"$(nproc)"
