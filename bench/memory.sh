#!/usr/bin/env bash
# Peak resident sets of whole processes, each in a window of its own under xvfb-run:
# a bare Qt window with a menu bar, the editor with an empty diagram, and the editor
# with a diagram of 10,000 boxes and 5,000 connectors. Reports the three peaks and the
# editor's excess over the bare window against the targets (12 MiB and 25 MiB).
# Builds what it needs (release builds); run from anywhere: bench/memory.sh [EDITOR]
# (EDITOR: another editor program to measure instead of the release build's).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps --build libbenchmark-dev xvfb >/dev/null
release=build/release bench=build/bench
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEZEZE_TESTS=OFF >/dev/null
cmake --build "$release" -j6 --target vezeze >/dev/null
cmake -S . -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEZEZE_TESTS=OFF \
  -DVEZEZE_BENCH=ON >/dev/null
cmake --build "$bench" -j6 --target bare_window make_diagram >/dev/null

work=$(mktemp -d /tmp/vezeze_memory.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/WINDOWS"
printf '[windows]\r\ndevice=PDF,PDF,FILE:\r\n' >"$work/c/WINDOWS/WIN.INI"
"$bench/bench/make_diagram" 10000 5000 "$work/c/BIG.DSD"

# Runs the command on a fresh virtual display until its peak resident set has not
# grown for three seconds (its start-up work done), ends it and prints the peak in KiB.
peak() {
  ZOZADI_DRIVES="C=$work/c" TMP="$work/c" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$@" >/dev/null 2>&1 &
    pid=$!
    last=0 still=0
    while [ $still -lt 6 ] && kill -0 $pid 2>/dev/null; do
      sleep 0.5
      now=$(awk "/^VmHWM/ {print \$2}" /proc/$pid/status 2>/dev/null || echo $last)
      if [ "${now:-0}" -gt "$last" ]; then last=$now still=0; else still=$((still + 1)); fi
    done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    echo $last' peak "$@"
}

editor=${1:-$release/shell/vezeze}
bare=$(peak "$bench/bench/bare_window" 60)
empty=$(peak "$editor")
big=$(peak "$editor" 'C:\BIG.DSD')

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
verdict() { awk -v d="$1" -v t="$2" 'BEGIN { print (d / 1024 <= t ? "within" : "OVER") }'; }
printf 'peak resident set (MiB)\n'
printf '  bare Qt window                    %6s\n' "$(mib "$bare")"
printf '  editor, empty diagram             %6s   +%s (target +12: %s)\n' "$(mib "$empty")" \
  "$(mib $((empty - bare)))" "$(verdict $((empty - bare)) 12)"
printf '  editor, 10,000 boxes + 5,000 conn %6s   +%s (target +25: %s)\n' "$(mib "$big")" \
  "$(mib $((big - bare)))" "$(verdict $((big - bare)) 25)"
