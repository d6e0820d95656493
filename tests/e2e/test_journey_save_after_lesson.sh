#!/usr/bin/env bash
# A player's journey back to the built-in set after a tutorial lesson, a level set of his own
# chosen: New Game then plays the built-in set, a save made there names Original Levels in its
# file, and its row of the load list reads as that of the older save of the built-in set.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
source "$(dirname "$0")/journey_saves.sh"

# 1. A game in progress: New Game plays the built-in set (chosen at the start).
e2e_wait_for title 40 e2e_title_at title 1
new_game_built_in first

# 2. Escape: the title with the game (row 0). The tiny set chosen under Options (which ends the
# game), Back; Tutorial (row 3), lesson 1; Escape: the title without a game.
e2e_hold_until Escape title_in_game e2e_title_at title_in_game 0
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options e2e_options_at options 0
e2e_walk_cursor 200 Up 6 5 4
e2e_press_until Return level_sets list_like level_sets 'LN.?'
e2e_press_until Return options_set e2e_options_at options_set 4
e2e_walk_cursor 200 Down 5 6
e2e_press_until Return title_for_lesson e2e_title_at title_for_lesson 4
e2e_walk_cursor 168 Up 3
e2e_press_until Return tutorial_menu e2e_tutorial_at tutorial_menu 0
e2e_press_until Return lesson e2e_looks message lesson
e2e_hold_until Escape title_after_lesson e2e_title_at title_after_lesson 1

# 3. New Game: the built-in set again, and its save, the third, names it.
new_game_and_save 'LNN?' 2 Save_002.qsv

# 4. Escape: the title with the game. Options -> Level Set: the built-in row (it ends the game
# without a box); Back; Load Game (row 2) lists the three saves. Their rows' second line ("Level
# Set: ..."): the new save's reads as the older save of the built-in set's does, and only the tiny
# set's save reads otherwise: two alike, one apart.
e2e_hold_until Escape title_to_load e2e_title_at title_to_load 0
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options_to_load e2e_options_at options_to_load 0
e2e_walk_cursor 200 Up 6 5 4
e2e_press_until Return level_sets_to_load list_like level_sets_to_load 'LN.?'
e2e_press_until Down built_in_row list_like built_in_row 'NL.?'
e2e_press_until Return options_built_in e2e_options_at options_built_in 4
e2e_walk_cursor 200 Down 5 6
e2e_press_until Return title_no_game e2e_title_at title_no_game 4
e2e_walk_cursor 168 Up 3 2
e2e_press_until Return load_screen e2e_list_shows load_screen LNN.
# Where the white letters of the second line of window place $2 lie in the PNG $1, as a checksum
# of their places within the row.
second_line() {
  local top=$((130 + 80 * $2))
  e2e_pixels "$1" 40 $((top + 41)) 560 $((top + 62)) |
    awk '{ if ($1 > 240 && $2 > 240 && $3 > 240) s = (s * 131 + NR) % 1000000007 } END { print s + 0 }'
}
declare -A readings=()
for p in 0 1 2; do
  line=$(second_line "$shots/load_screen.png" "$p")
  [[ $line != 0 ]] || e2e_fail "no second line in row $((p + 1)) of the load list ($shots/load_screen.png)"
  readings[$line]=$((${readings[$line]:-0} + 1))
done
counts=$(printf '%s\n' "${readings[@]}" | sort -n | tr '\n' ' ')
[[ $counts == "1 2 " ]] ||
  e2e_fail "the load list's set lines are not two alike and the tiny set's apart (counts: $counts; $shots/load_screen.png)"

# 5. Escape: the title, no game (the cursor stays on Load Game); Quit.
e2e_press_until Escape title_to_quit e2e_title_at title_to_quit 2
e2e_walk_cursor 168 Up 1 5
e2e_quit_game
e2e_expect_no_messages
echo "e2e journey save after lesson: ok (screenshots in $shots)"
