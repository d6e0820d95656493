#!/usr/bin/env bash
# The real programs where the sealed in-memory copies of the files they check cannot be made: under a
# file-size limit (ulimit -f 0 and 1000), with memfd_create failing (ENOSYS, EMFILE) and without
# /proc (a mount namespace of the program's own). Each starts and shows its first screen with sound
# (no message), the allegro.cfg beside it stays byte for byte as it was, and the temporary files
# that killed writes left in its folders are gone.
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
    *) e2e_fail "no launcher for $1" ;;
  esac
}
cases=(file_size_0 file_size_1000 no_memfd no_descriptor_for_memfd no_proc)

# A process id that no process has: the kernel hands out ids below pid_max. (That of a process
# that has ended would do only until the kernel hands it out again, which on a busy machine, with
# 32768 ids, comes within a minute.)
ended=$(< /proc/sys/kernel/pid_max)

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
    e2e_start_to_first_screen "$program" "$tree" "first_screen_$c"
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

echo "e2e start without safeguards: ok"
