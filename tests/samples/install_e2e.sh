#!/usr/bin/env bash
# From scripts/dist's folder to a running editor: setup typed through in tmux with a
# fresh home (no drive prepared), then the installed vezeze.exe started offscreen on
# the tutorial's LESSON1.DSD. Usage: install_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 0; }
work=$(mktemp -d)
sock=e2e_$$
trap 'tmux -L $sock kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
VEZEZE_DIST_BUILD=$build "$src/scripts/dist" "$work/dist" >/dev/null
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR ZOZADI_DRIVES ZOZADI_WINDIR
pane() { tmux -L $sock capture-pane -p; }
wait_for() {
  for _ in $(seq 200); do pane | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "never shown: $1"; pane; exit 1
}
tmux -L $sock new-session -d -x 80 -y 25 -c "$work/dist" \
  "env HOME='$HOME' ZOZADI_DRIVES='A=$work/dist' ./setup > /dev/tty; echo exit=\$?; sleep 30"
wait_for "Setup installs Trelliform on your hard disk."
tmux -L $sock send-keys c
wait_for "[C:\\WINDOWS"
tmux -L $sock send-keys Enter
wait_for "C:\\WINDOWS\\ZOZADI"
tmux -L $sock send-keys Enter
wait_for "TUTORIAL"
if pane | grep -q "NOT found"; then echo "files missing:"; pane; exit 1; fi
tmux -L $sock send-keys c
wait_for "Setup needs to edit the PATH"
tmux -L $sock send-keys y
wait_for "drive letter of your boot drive"
tmux -L $sock send-keys Enter
# A fresh drive has no AUTOEXEC.BAT: Setup makes one.
wait_for "Create new autoexec.bat file"
tmux -L $sock send-keys y
wait_for "Setup now needs to edit your WIN.INI file."
tmux -L $sock send-keys y
wait_for "exit=0"
if pane | grep -q "NOT found"; then echo "files missing:"; pane; exit 1; fi

dir=$HOME/.local/share/zozadi/drive_c/WINDOWS/ZOZADI
for f in vezeze.exe ZOZADI.HLP TUTORIAL/LESSON1.DSD TUTORIAL/LESSON2.DSD TUTORIAL/LESSON3.DSD \
         TUTORIAL/HIERARCH.DSD TUTORIAL/ROMEPAL.DSP TUTORIAL/FLOW.DSP; do
  [ -f "$dir/$f" ] || { echo "not installed: $f"; ls -R "$dir"; exit 1; }
done
cmp "$dir/TUTORIAL/LESSON1.DSD" "$build/tutorial/LESSON1.DSD"
# The installed editor opens the lesson: it draws it, and it runs on it until ended.
QT_QPA_PLATFORM=offscreen "$dir/vezeze.exe" --check "$dir/TUTORIAL/LESSON1.DSD"
QT_QPA_PLATFORM=offscreen "$dir/vezeze.exe" --export "$work/lesson1.png" "$dir/TUTORIAL/LESSON1.DSD"
[ -s "$work/lesson1.png" ]
QT_QPA_PLATFORM=offscreen "$dir/vezeze.exe" 'C:\WINDOWS\ZOZADI\TUTORIAL\LESSON1.DSD' \
  2>"$work/editor.err" &
editor=$!
sleep 4
kill -0 $editor || { echo "the editor ended early:"; cat "$work/editor.err"; exit 1; }
kill -TERM $editor
wait $editor || true
if grep -qi "cannot\|error" "$work/editor.err"; then cat "$work/editor.err"; exit 1; fi
echo "installed and opened"
