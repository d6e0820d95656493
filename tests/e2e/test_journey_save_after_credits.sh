#!/usr/bin/env bash
# A player's journey back to the built-in set after the credits of a level set of his own: New
# Game then plays the built-in set, and a save made there names Original Levels in its file.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
source "$(dirname "$0")/journey_saves.sh"

# 1. Options -> Level Set: the tiny set, first, chosen; Back; New Game plays its map. A step right:
# the intermission; Enter: the ending; Escape: the credits, which end on the title menu.
e2e_wait_for title 40 e2e_title_at title 1
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options e2e_options_at options 0
e2e_walk_cursor 200 Up 6 5 4
e2e_play_test_set
e2e_hold_until Right intermission e2e_looks intermission intermission
e2e_press_until Return ending e2e_looks story ending
e2e_press_until Escape credits e2e_looks credits credits
e2e_wait_for title_after_credits 120 e2e_title_at title_after_credits 1

# 2. New Game: the built-in set, and its save, the third, names it.
new_game_and_save 'LNN?' 2 Save_002.qsv

# 3. Escape: the title with the game (row 0); Up from New Game to Quit.
e2e_hold_until Escape title_in_game e2e_title_at title_in_game 0
e2e_walk_cursor 168 Up 5
e2e_quit_game
e2e_expect_no_messages
echo "e2e journey save after credits: ok (screenshots in $shots)"
