#!/usr/bin/env bash
# Builds Brelok with its benchmarks (installing what is missing), runs every
# benchmark program build/bench/bench_* and prints, at the end, one table of all
# their figures against their targets. Exits non-zero when a target is missed or a
# benchmark fails. Headless unless QT_QPA_PLATFORM says otherwise.
# Usage: scripts/bench.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$root/scripts/setup.sh" "$build" -DBRELOK_BENCH=ON -DBRELOK_SANITIZE=OFF

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()
programs=()
for program in "$build"/bench/bench_*; do
    [[ -f $program && -x $program ]] || continue
    programs+=("$program")
    name=$(basename "$program")
    echo
    echo "=== $name"
    if ! "$program" 2>&1 | tee "$logs/$name.log"; then
        failed+=("$name")
    fi
done
if ((${#programs[@]} == 0)); then
    echo "No benchmark program in $build/bench." >&2
    exit 1
fi

# A program's table is the lines from its "figure" header on; a program without
# one is summed up by its last lines.
echo
echo "=== Every figure against its target"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    echo
    echo "$name"
    awk '/^figure[[:space:]]/ { table = 1; next }
         table && NF { print }
         NF { last[++n % 3] = $0 }
         END { if (!table) for (i = n - 2; i <= n; ++i) if (i > 0) print last[i % 3] }' \
        "$logs/$name.log"
done
echo
if ((${#failed[@]})); then
    echo "Missed or failed: ${failed[*]}"
    exit 1
fi
echo "Every target met."
