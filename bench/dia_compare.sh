#!/usr/bin/env bash
# Exports the same diagram with vezeze and with Dia (Debian's dia, the peer users
# pick today), as whole processes without a display, and prints a table of median
# times and peak resident sets.
#
# Usage: bench/dia_compare.sh [RUNS]   (default 5 runs of each, interleaved)
#
# For N = 2,000 and 10,000 boxes with N/2 connectors, ../shared/peers/gen_dia.py
# writes the Dia diagram and its CSV; make_diagram --csv writes the same boxes and
# connectors as a .dsd with our own code (the boxes' labels are left out: boxes carry
# no text yet). Then, run after run, `vezeze --export out.pdf` against
# `dia -n -e out.pdf`, and PNG against PNG at about the same pixel width (our --dpi
# chosen from the width of Dia's PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
# The peers' folder sits beside the repository (or beside the worktrees' folder).
peers=${VEZEZE_PEERS:-}
for d in ../shared/peers ../../shared/peers; do
  [ -n "$peers" ] || { [ -f "$d/gen_dia.py" ] && peers=$(cd "$d" && pwd); } || true
done
gen=$peers/gen_dia.py
[ -f "$gen" ] || { echo "dia_compare: gen_dia.py not found (set VEZEZE_PEERS)" >&2; exit 1; }
scripts/deps --build libbenchmark-dev dia time
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEZEZE_TESTS=OFF \
  -DVEZEZE_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target vezeze make_diagram >/dev/null
vezeze=$(pwd)/$build/shell/vezeze
make_diagram=$(pwd)/$build/bench/make_diagram
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One run: "seconds kilobytes" of the command, which must succeed.
measure() {
  env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -f "%e %M" -o t.txt "$@" >/dev/null 2>&1 ||
    { echo "dia_compare: failed: $*" >&2; exit 1; }
  cat t.txt
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

printf '%-7s %-4s %10s %10s %8s %11s %11s %8s\n' boxes form "vezeze s" "dia s" speedup \
  "vezeze MiB" "dia MiB" "memory"
for n in 2000 10000; do
  m=$((n / 2))
  python3 "$gen" "$n" "$m" d.dia >/dev/null 2>&1
  "$make_diagram" --csv d.csv d.dsd 2>/dev/null
  dia -n -e probe.png d.dia >/dev/null 2>&1
  "$vezeze" --export probe96.png d.dsd 2>/dev/null
  diaw=$(file probe.png | sed -E 's/.*PNG image data, ([0-9]+) x.*/\1/')
  ourw=$(file probe96.png | sed -E 's/.*PNG image data, ([0-9]+) x.*/\1/')
  dpi=$(( (96 * diaw + ourw / 2) / ourw ))
  [ "$dpi" -ge 1 ] || dpi=1
  for form in pdf png; do
    : >ours.txt
    : >peer.txt
    for _ in $(seq "$runs"); do
      if [ "$form" = png ]; then
        measure "$vezeze" --export out.png --dpi "$dpi" d.dsd >>ours.txt
      else
        measure "$vezeze" --export out.pdf d.dsd >>ours.txt
      fi
      measure dia -n -e "out.$form" d.dia >>peer.txt
    done
    ot=$(cut -d' ' -f1 ours.txt | median); pt=$(cut -d' ' -f1 peer.txt | median)
    om=$(cut -d' ' -f2 ours.txt | median); pm=$(cut -d' ' -f2 peer.txt | median)
    awk -v n="$n" -v f="$form" -v ot="$ot" -v pt="$pt" -v om="$om" -v pm="$pm" 'BEGIN {
      printf "%-7d %-4s %10.3f %10.3f %7.1fx %11.1f %11.1f %7.2fx\n", n, f, ot, pt,
        (ot > 0 ? pt / ot : 0), om / 1024, pm / 1024, (pm > 0 ? om / pm : 0) }'
  done
done
echo "speedup: Dia's time over ours (goal: 10x at 10,000, 5x at 2,000);" \
  "memory: our peak over Dia's (goal: at most 0.2 at 10,000)"
