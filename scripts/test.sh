#!/usr/bin/env bash
# Builds Brelok (installing what is missing) and runs every test twice: once in
# the normal build, once under the address and undefined-behaviour sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen

# Warnings fail the build here: the code is kept free of them.
"$root/scripts/setup.sh" "$root/build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

"$root/scripts/setup.sh" "$root/build-asan" -DBRELOK_SANITIZE=ON -DBRELOK_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)"
