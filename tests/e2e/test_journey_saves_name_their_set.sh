#!/usr/bin/env bash
# A player's journey back to the built-in set from a level set of his own, twice: after the set's
# credits, and after a tutorial lesson, New Game plays the built-in set, and a save made there names
# Original Levels, in its file and in its row of the load list.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# A set of one map whose exit is a step right of Pim ("end" after it: the ending and the credits
# come at once), and two older saves: one of the built-in set, one of this set.
tiny_dir="data/levels/e2e tiny/"
write_files() {
  e2e_write_loader "$tree/$tiny_dir" tiny.qlx "Tiny Dream" t1.map
  e2e_write_map "$tree/$tiny_dir/t1.map" "Tiny Step" end 4 10 5 10 0
  mkdir -p "$tree/data/saves"
  printf '%s\n' "data/levels/original levels/" level1.map "Original Levels" level1.map original \
    84 85 82 83 75 18 13 19 > "$tree/data/saves/Save_000.qsv"
  printf '%s\n' "$tiny_dir" t1.map "Tiny Dream" t1.map tiny.qlx \
    84 85 82 83 75 18 13 19 > "$tree/data/saves/Save_001.qsv"
}
e2e_start_windowed_game write_files

# The built-in set's first map, Pim on his start cell.
built_in_first_map() { e2e_pim_in_cell "$shots/$1.png" 1; }
# A list screen whose rows read as the pattern $2. Over a map in play the lowest window places may
# show the map's dark sky, which the reading can take for a row: those places are given as '?'.
list_like() { e2e_looks list "$1" && [[ $(e2e_list_rows "$shots/$1.png") == $2 ]]; }
# The save $1 holds the built-in set: its folder and first map, its name and its loader file.
names_built_in_set() {
  local lines
  mapfile -t lines < "$tree/$1"
  [[ ${lines[0]} == "data/levels/original levels/" && ${lines[1]} == level1.map &&
    ${lines[2]} == "Original Levels" && ${lines[3]} == level1.map && ${lines[4]} == original ]] ||
    e2e_fail "$1 holds \"${lines[*]:0:5}\", not the built-in set"
}
# From the title menu with no game in progress (cursor on New Game, row 1): New Game, the
# introduction skipped with Escape, the built-in set's first map; the save key opens the save
# screen, whose rows read as $1; "New Save", in window place $2, writes the save $3; Escape, play.
new_game_and_save() {
  local rows_before=$1 new_place=$2 file=$3 i j lit
  e2e_press_until Return "new_game_$file" e2e_off_menu "new_game_$file"
  e2e_wait_for "introduction_$file" 20 e2e_looks story "introduction_$file"
  e2e_press_until Escape "map_$file" built_in_first_map "map_$file"
  e2e_press_until s "save_screen_$file" list_like "save_screen_$file" "$rows_before"
  for ((i = 1; i <= new_place; i++)); do
    lit=''
    for ((j = 0; j < i; j++)); do lit+=N; done
    e2e_press_until Down "save_down_${i}_$file" list_like "save_down_${i}_$file" "${lit}L*"
  done
  e2e_press_until Return "saved_$file" test -e "$tree/data/saves/$file"
  names_built_in_set "data/saves/$file"
  e2e_press_until Escape "back_in_play_$file" built_in_first_map "back_in_play_$file"
}

# 1. Options -> Level Set: the tiny set, first, chosen; Back; New Game plays its map. A step right:
# the intermission; Enter: the ending; Escape: the credits, which end on the title menu.
e2e_wait_for title 40 e2e_title_at title 1
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options e2e_options_at options 0
e2e_walk_cursor 200 Down 1 2 3 4
e2e_play_test_set
e2e_hold_until Right intermission e2e_looks intermission intermission
e2e_press_until Return ending e2e_looks story ending
e2e_press_until Escape credits e2e_looks credits credits
e2e_wait_for title_after_credits 120 e2e_title_at title_after_credits 1

# 2. New Game: the built-in set, and its save, the third, names it.
new_game_and_save 'LNN?' 2 Save_002.qsv

# 3. Escape: the title with the game (row 0). The tiny set chosen again under Options (which ends
# the game), Back; Tutorial (row 3), lesson 1; Escape: the title without a game.
e2e_hold_until Escape title_in_game e2e_title_at title_in_game 0
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options_again e2e_options_at options_again 0
e2e_walk_cursor 200 Down 1 2 3 4
e2e_press_until Return level_sets_again list_like level_sets_again 'LN.?'
e2e_press_until Return options_set_again e2e_options_at options_set_again 4
e2e_walk_cursor 200 Down 5 6
e2e_press_until Return title_for_lesson e2e_title_at title_for_lesson 4
e2e_walk_cursor 168 Up 3
e2e_press_until Return tutorial_menu e2e_tutorial_at tutorial_menu 0
e2e_press_until Return lesson e2e_looks message lesson
e2e_hold_until Escape title_after_lesson e2e_title_at title_after_lesson 1

# 4. New Game: the built-in set again, and its save, the fourth, names it.
new_game_and_save 'LNNN' 3 Save_003.qsv

# 5. Escape: the title with the game. Options -> Level Set: the built-in row (it ends the game
# without a box); Back; Load Game (row 2) lists the four saves. Their rows' second line ("Level
# Set: ..."): the two new saves' read as the older save of the built-in set's does, and only the
# tiny set's save reads otherwise.
e2e_hold_until Escape title_to_load e2e_title_at title_to_load 0
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options_to_load e2e_options_at options_to_load 0
e2e_walk_cursor 200 Down 1 2 3 4
e2e_press_until Return level_sets_to_load list_like level_sets_to_load 'LN.?'
e2e_press_until Down built_in_row list_like built_in_row 'NL.?'
e2e_press_until Return options_built_in e2e_options_at options_built_in 4
e2e_walk_cursor 200 Down 5 6
e2e_press_until Return title_no_game e2e_title_at title_no_game 4
e2e_walk_cursor 168 Up 3 2
e2e_press_until Return load_screen e2e_list_shows load_screen LNNN
# Where the white letters of the second line of window place $2 lie in the PNG $1, as a checksum
# of their places within the row.
second_line() {
  local top=$((130 + 80 * $2))
  e2e_pixels "$1" 40 $((top + 41)) 560 $((top + 62)) |
    awk '{ if ($1 > 240 && $2 > 240 && $3 > 240) s = (s * 131 + NR) % 1000000007 } END { print s + 0 }'
}
declare -A readings=()
for p in 0 1 2 3; do
  line=$(second_line "$shots/load_screen.png" "$p")
  [[ $line != 0 ]] || e2e_fail "no second line in row $((p + 1)) of the load list ($shots/load_screen.png)"
  readings[$line]=$((${readings[$line]:-0} + 1))
done
counts=$(printf '%s\n' "${readings[@]}" | sort -n | tr '\n' ' ')
[[ $counts == "1 3 " ]] ||
  e2e_fail "the load list's set lines are not three alike and the tiny set's apart (counts: $counts; $shots/load_screen.png)"

# 6. Escape: the title, no game (the cursor stays on Load Game); Quit.
e2e_press_until Escape title_to_quit e2e_title_at title_to_quit 2
e2e_walk_cursor 168 Up 1 5
e2e_quit_game
e2e_expect_no_messages
echo "e2e journey saves name their set: ok (screenshots in $shots)"
