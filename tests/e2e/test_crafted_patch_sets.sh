#!/usr/bin/env bash
# The real game with two crafted patch sets, whose instruments state wave lengths of 0 and 2 GB:
# the usual no-sound message, the title keeps moving and the game stays small.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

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

# length|soft file-size limit the game starts under ("" for none): the 2 GB one under a limit too,
# where the message must still be heard. (The launcher ends in exec: the game's process is the one
# started.)
for crafted in "0|" "0x7fffffff|0"; do
  length=${crafted%%|*}
  rm -rf "$E2E_TMP/run"
  tree=$(e2e_copy_run_tree)
  crafted_patches "$length" || e2e_fail "the crafted patch set ($length) was not written"
  : > "$E2E_TMP/xmessage.log"
  limit=${crafted#*|}
  E2E_LAUNCH=()
  [[ -z $limit ]] || E2E_LAUNCH=(bash -c "ulimit -S -f $limit && exec \"\$0\"")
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
echo "e2e crafted patch sets: ok"
