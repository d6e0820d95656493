#!/usr/bin/env bash
# A player's journey with a level set copied only half: a game of the built-in set under way,
# Options -> Level Set lists the set, choosing it shows "Set Does Not Exist" over the list, Enter
# takes the notice away, and the game in progress is still there to continue and play on.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# The set's loader file names a first map that was never copied.
write_set() { e2e_write_loader "$tree/data/levels/e2e half copied" half.qlx "Half Copied" h1.map; }
e2e_start_windowed_game write_set

# The notice over the list: the box's lavender plate in the middle and its lit (orange) Ok button
# below the words.
set_box_shows() {
  e2e_looks list_box "$1" && (($(e2e_count_where "$shots/$1.png" 260 240 380 290 'r > 200 && g < 150 && b < 120') > 200))
}
# The level-set list: the set's row lit, the built-in row below it. The screen's backdrop is the map
# in play, whose dark sky the reading of the lowest window place may take for a row.
sets_listed() { e2e_looks list "$1" && [[ $(e2e_list_rows "$shots/$1.png") == LN.? ]]; }
no_set_box() { sets_listed "$1" && ! e2e_looks list_box "$1"; }

# 1. New Game (row 1): the introduction, skipped with Escape; the built-in set's first map.
e2e_wait_for title 40 e2e_title_at title 1
e2e_press_until Return new_game e2e_off_menu new_game
e2e_wait_for introduction 20 e2e_looks_like story "$shots/introduction.png"
e2e_press_until Escape first_map e2e_pim_in_cell "$shots/first_map.png" 1

# 2. Escape: the title with the game in progress (New Game on row 0); Options (row 4, up past
# Quit), Level Set (row 4): the half-copied set first, the built-in set after it.
e2e_hold_until Escape title_in_game e2e_title_at title_in_game 0
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options e2e_options_at options 0
e2e_walk_cursor 200 Up 6 5 4
e2e_press_until Return level_sets sets_listed level_sets

# 3. Enter on the half-copied set: "Set Does Not Exist" over the list, and the game still runs.
e2e_press_until Return set_box set_box_shows set_box
# Enter takes the notice away: the list as it was, the cursor on the same row.
e2e_press_until Return level_sets_again no_set_box level_sets_again

# 4. Escape: the options; Back (row 6); the title, where the game in progress is still offered:
# from Options (row 4) up to Continue (row 1), then New Game above it (row 0, there only with a
# game), and back to Continue.
e2e_press_until Escape options_again e2e_options_at options_again 4
e2e_walk_cursor 200 Down 5 6
e2e_press_until Return title_again e2e_title_at title_again 4
e2e_walk_cursor 168 Up 3 2 1 0
e2e_walk_cursor 168 Down 1

# 5. Continue: the same map, straight away (a new game would show the introduction first), and
# Pim walks on it.
e2e_press_until Return continued e2e_pim_in_cell "$shots/continued.png" 1
e2e_walk_pim_right Right walked

# 6. Escape, Quit.
e2e_hold_until Escape title_to_quit e2e_title_at title_to_quit 0
e2e_walk_cursor 168 Up 5
e2e_quit_game
e2e_expect_no_messages
echo "e2e journey broken set: ok (screenshots in $shots)"
