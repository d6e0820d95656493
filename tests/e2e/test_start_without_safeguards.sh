#!/usr/bin/env bash
# The real programs where the sealed in-memory copies of the files they check cannot be made: under a
# file-size limit (ulimit -f 0 and 1000), with memfd_create failing (ENOSYS, EMFILE) and without
# /proc (a mount namespace of the program's own). Each starts and shows its first screen with sound
# (no message), the allegro.cfg beside it stays byte for byte as it was, and the temporary files
# that killed writes left in its folders are gone. Then the game with two crafted patch sets, whose
# instruments state wave lengths of 0 and 2 GB: the usual no-sound message, the title keeps moving
# and the game stays small.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

shim="$E2E_RUN_DIR/../e2e_helpers/libmemfd_fails.so"
[[ -f $shim ]] || e2e_fail "the library that makes memfd_create fail was not built: $shim"

# How each case starts a program (E2E_LAUNCH): every launcher ends in exec, so that the program's
# process is the one started. Only the soft size limit is set, so that the stub xmessage can record
# a message; the program itself never raises it.
launch_for() {
  case $1 in
    file_size_0) E2E_LAUNCH=(bash -c 'ulimit -S -f 0 && exec "$0"') ;;
    file_size_1000) E2E_LAUNCH=(bash -c 'ulimit -S -f 1000 && exec "$0"') ;;
    no_memfd) E2E_LAUNCH=(env LD_PRELOAD="$shim" SLUMBERIA_MEMFD_ERRNO=ENOSYS) ;;
    no_descriptor_for_memfd) E2E_LAUNCH=(env LD_PRELOAD="$shim" SLUMBERIA_MEMFD_ERRNO=EMFILE) ;;
    # unshare makes the mount namespace private: /proc goes for the program only.
    no_proc) E2E_LAUNCH=(unshare -m sh -c 'umount -l /proc && exec "$0"') ;;
    plain) E2E_LAUNCH=() ;;
    *) e2e_fail "no launcher for $1" ;;
  esac
}
cases=(file_size_0 file_size_1000 no_memfd no_descriptor_for_memfd no_proc)

# A process id that no process has: that of a process that has ended.
true &
ended=$!
wait "$ended"

for c in "${cases[@]}"; do
  for program in game editor; do
    rm -rf "$E2E_TMP/run"
    tree=$(e2e_copy_run_tree)
    cp "$tree/allegro.cfg" "$E2E_TMP/allegro.cfg.shipped"
    # Left by writes killed half-way: the settings of both programs and a save of the game.
    stale=("$tree/data/settings.txt.$ended.0.tmp" "$tree/data/ed_settings.txt.$ended.0.tmp")
    [[ $program == game ]] && stale+=("$tree/data/saves/Save_001.qsv.$ended.0.tmp")
    for file in "${stale[@]}"; do echo "half" > "$file"; done
    : > "$E2E_TMP/xmessage.log"
    launch_for "$c"
    if [[ $program == game ]]; then
      e2e_start_game_in "$tree"
      pid=$game_pid
      e2e_wait_for "first_screen_$c" 60 e2e_first_screen "first_screen_$c"
    else
      e2e_start_editor "$tree"
      pid=$editor_pid
    fi
    alive "$program, $c: its first screen"
    [[ ! -s "$E2E_TMP/xmessage.log" ]] || e2e_fail "$program, $c: it said: $(cat "$E2E_TMP/xmessage.log")"
    cmp -s "$tree/allegro.cfg" "$E2E_TMP/allegro.cfg.shipped" ||
      e2e_fail "$program, $c: allegro.cfg changed to: $(od -c "$tree/allegro.cfg" | head -n 5)"
    for file in "${stale[@]}"; do
      [[ -e $file ]] && e2e_fail "$program, $c: the temporary file $(basename "$file") of a killed write is still there"
    done
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
  done
done

# ---- Crafted patch sets ----

# Writes the run tree's patch set into the tree's patches.dat with the first wave of every
# instrument stating the length $1; the container (each object's size, the file's) stays whole.
crafted_patches() {
  python3 - "$E2E_RUN_DIR/patches.dat" "$tree/patches.dat" "$1" <<'PY'
import struct, sys
source, target, length = sys.argv[1], sys.argv[2], int(sys.argv[3], 0)
data = bytearray(open(source, 'rb').read())
count = struct.unpack('>I', data[8:12])[0]
at = 12
for _ in range(count):
    while data[at:at + 4] == b'prop':
        at += 12 + struct.unpack('>I', data[at + 8:at + 12])[0]
    kind, size = bytes(data[at:at + 4]), struct.unpack('>I', data[at + 4:at + 8])[0]
    body, at = at + 12, at + 12 + size
    if kind == b'PAT ':
        # File header 129 bytes, instrument 63, layer 47; the wave's length is at byte 8 of its header.
        wave = body + 129 + 63 + 47
        data[wave + 8:wave + 12] = struct.pack('<I', length)
open(target, 'wb').write(data)
PY
}

# The title's backdrop scrolls: a new picture of the window differs from the one kept as $1.
title_moved() { shot title_now; [[ $(e2e_picture_sum "$shots/title_now.png") != "$1" ]]; }

# The game's peak memory in kB, as the kernel counts it.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status"; }

# length|launcher: the 2 GB one under a size limit too, where the message must still be heard.
for crafted in "0|plain" "0x7fffffff|file_size_0"; do
  length=${crafted%%|*}
  rm -rf "$E2E_TMP/run"
  tree=$(e2e_copy_run_tree)
  crafted_patches "$length" || e2e_fail "the crafted patch set ($length) was not written"
  : > "$E2E_TMP/xmessage.log"
  launch_for "${crafted#*|}"
  e2e_start_game_in "$tree"
  e2e_wait_for "title_$length" 60 e2e_looks menu "title_$length"
  before=$(e2e_picture_sum "$shots/title_$length.png")
  e2e_wait_until 10 title_moved "$before" || e2e_fail "wave length $length: the title stands still"
  e2e_wait_until 10 title_moved "$(e2e_picture_sum "$shots/title_now.png")" ||
    e2e_fail "wave length $length: the title stopped moving"
  peak=$(peak_kb)
  ((peak < 300 * 1024)) || e2e_fail "wave length $length: the game took $((peak / 1024)) MB"
  grep -q 'Error initialising sound system' "$E2E_TMP/xmessage.log" &&
    grep -q 'DIGMID patch set not found' "$E2E_TMP/xmessage.log" ||
    e2e_fail "wave length $length: the messages were: $(cat "$E2E_TMP/xmessage.log")"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null
  E2E_LAUNCH=()
done
echo "e2e start without safeguards: ok"
