#!/usr/bin/env bash
# Names in any language, as an author's desktop makes them: a folder data/levels/café/ holding
# träum.map (a copy of one of the game's own maps, in UTF-8 like every name below) beside its
# Latin-1 twin tr\344um.map and an empty été.qlx. In the real editor: Load a map, Save it over
# träum.map by choosing that entry in the selector (the question names the file; Yes), empty the
# map, Load träum.map back, rename the map with non-ASCII letters and Save over it, and compile the
# set into été.qlx, chosen in the selector too, named "Träume". Allegro's file selector takes no
# typed letter beyond ASCII into its field, so these names are chosen from its list, as an author
# would; the map's and the set's names are typed. Then the real game lists the set (an empty loader
# file beside it is not listed), plays its map and writes a save naming the set, byte for byte.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

e2e_copy_with_set_dir "café"
shots=$(e2e_shot_dir)
mkdir -p "$shots"
utf8_map="$set_dir/träum.map"
latin1_map="$set_dir/tr"$'\344'"um.map"
loader="$set_dir/été.qlx"
cp "$tree/data/levels/original levels/level3.map" "$utf8_map"
cp "$tree/data/levels/original levels/level4.map" "$latin1_map"
: > "$loader"
: > "$set_dir/leer.qlx"                        # a loader file without a first map
latin1_sum=$(md5sum < "$latin1_map")
e2e_write_map "$tree/data/levels/starfall.map" "Starfall" end 4 10 5 10 0

# The author's keyboard is a German one, with a key of its own for ä. (A letter that no key carries
# xdotool puts on a spare key for the moment it types it, and a program may read that key before it
# learns of the change: the letter is then lost, now and then.)
setxkbmap -layout de || e2e_fail "the keyboard map could not be set"
e2e_start_editor "$tree"
first_line_is() { [[ "$(sed -n 1p "$1")" == "$2" ]]; }
# The selector's list (below its path field) and its path field, as pictures that change.
list_changed() { grab; ! e2e_same_picture "$now" 258 250 "$E2E_TMP/before_list.png" 258 250 280 100; }
remember_list() { grab; cp "$now" "$E2E_TMP/before_list.png"; }
# Moves the selector's list from its first row ("../") down $1 rows, each press seen in the path
# field, which shows the entry chosen.
list_down() {
  local i
  for ((i = 0; i < $1; i++)); do
    remember_text
    e2e_press_key_until "$window" Down 10 text_changed 250 231 290 || e2e_fail "Down did not move the selector's list"
  done
}
# Enter on a folder of the list: it opens there, its entries listed.
open_folder() {
  remember_list
  e2e_press_key_until "$window" Return 10 list_changed || e2e_fail "the folder did not open"
}

# ---- Load a map the usual way, by its typed path.
open_selector 96
e2e_type "$window" "data/levels/starfall.map"
e2e_key "$window" Return
e2e_wait_until 10 editing || e2e_fail "the editor did not come back after Load"
pointer_aside
map_drawn() { ! map_emptied; }
e2e_wait_until 10 map_drawn || e2e_fail "starfall.map was not loaded"
cp "$now" "$E2E_TMP/starfall_drawn.png"

# ---- Save it over träum.map, chosen in the selector: the folder café/ (first after "../"), then
# the file (first after "../"; its Latin-1 twin follows it).
open_selector 32
e2e_key "$window" Tab                          # from the path field into the list
list_down 1
open_folder
grab; cp "$now" "$shots/e2e_names_selector.png"
list_down 1
e2e_key "$window" Return
e2e_wait_until 10 question_open || e2e_fail "saving over träum.map did not ask"
cp "$now" "$shots/e2e_names_question.png"
e2e_key "$window" y
e2e_wait_until 10 first_line_is "$utf8_map" Starfall || e2e_fail "träum.map was not saved over"
e2e_wait_until 10 editing || e2e_fail "the editor did not come back after saving träum.map"
[[ "$(sed -n 2p "$utf8_map")" == "träum.map" ]] || e2e_fail "träum.map names itself '$(sed -n 2p "$utf8_map")'"
[[ $(md5sum < "$latin1_map") == "$latin1_sum" ]] || e2e_fail "the Latin-1 twin changed"
[[ $(ls "$set_dir" | wc -l) -eq 4 ]] || e2e_fail "café/ holds: $(ls "$set_dir" | od -c)"

# ---- R empties the map; Load offers träum.map, the path last chosen; it comes back as saved.
e2e_press_key_until "$window" r 10 map_emptied || e2e_fail "R did not empty the map"
open_selector 96
e2e_key "$window" Return
e2e_wait_until 10 editing || e2e_fail "the editor did not come back after loading träum.map"
pointer_aside
starfall_back() { grab; e2e_same_picture "$now" 160 0 "$E2E_TMP/starfall_drawn.png" 160 0 640 480; }
e2e_wait_until 10 starfall_back || e2e_fail "träum.map did not load back as it was saved"
report_shown && e2e_fail "loading träum.map was refused"

# ---- A name with non-ASCII letters, typed; Save offers träum.map, the map's own file, and writes
# it without a question.
name_map "Träumerei"
open_selector 32
e2e_key "$window" Return
e2e_wait_until 10 first_line_is "$utf8_map" "Träumerei" || e2e_fail "träum.map was not saved with its new name"
e2e_wait_until 10 editing || e2e_fail "the editor did not come back after saving the new name"
pointer_aside; grab; cp "$now" "$shots/e2e_names_editor.png"

# ---- The level set: the first map is träum.map, the path last chosen; the name is typed; the
# loader's selector opens in café/, where été.qlx is chosen (after "../" and leer.qlx: é sorts
# after the letters of ASCII).
open_selector 288
e2e_key "$window" Return
e2e_wait_until 10 set_name_open || e2e_fail "the level set's name was not asked"
e2e_backspaces "$window" 14
e2e_type "$window" "Träume"
e2e_key "$window" Return
e2e_wait_until 10 selector_open || e2e_fail "no selector for the loader file"
e2e_key "$window" Tab
list_down 2
grab; cp "$now" "$shots/e2e_names_loader_selector.png"
e2e_key "$window" Return
e2e_wait_until 10 test -s "$loader" || e2e_fail "été.qlx was not written"
e2e_wait_until 10 editing || e2e_fail "the editor did not come back after the level set"
[[ "$(cat "$loader")" == $'träum.map\nTräume' ]] || e2e_fail "été.qlx holds: $(od -c "$loader")"
[[ -s "$set_dir/leer.qlx" ]] && e2e_fail "leer.qlx was written"
[[ $(ls "$set_dir" | wc -l) -eq 4 ]] || e2e_fail "café/ holds: $(ls "$set_dir" | od -c)"

e2e_press_key_until "$window" Escape 10 box_open || e2e_fail "ESC did not open the quit box"
e2e_hold_mouse "$window" 1 320 330 10 e2e_ended "$editor_pid" || e2e_fail "Yes did not end the editor"
e2e_expect_exit_1 "$editor_pid" 10 "the editor did not end on Yes"

# ---- The game: Options, Level Set lists the set (and not the empty loader file) before the
# built-in one; chosen, New Game plays träum.map; S opens the save screen, whose New Save writes a
# save naming the set.
e2e_start_game_in "$tree"
e2e_wait_for title 40 e2e_title_at title 1
e2e_walk_cursor 168 Up 5 4
e2e_press_until Return options e2e_options_at options 0
e2e_walk_cursor 200 Up 6 5 4
e2e_play_test_set
cp "$shots/level_sets.png" "$shots/e2e_names_level_sets.png"
e2e_press_until s save_screen e2e_list_shows save_screen L...
saved() { compgen -G "$tree/data/saves/*.qsv" >/dev/null; }
e2e_press_until Return save_written saved
save_file=$(ls -d "$tree"/data/saves/*.qsv)
[[ $(echo "$save_file" | wc -l) -eq 1 ]] || e2e_fail "saves: $save_file"
e2e_wait_for save_screen_after 10 e2e_list_shows save_screen_after LN..
mapfile -t lines < "$save_file"
expected=("data/levels/café/" träum.map Träume träum.map été.qlx 84 85 82 83 75 18 13 19)
[[ "${lines[*]}" == "${expected[*]}" ]] || e2e_fail "the save holds \"${lines[*]}\", not \"${expected[*]}\""
e2e_press_until Escape back_in_play e2e_star_map "$shots/back_in_play.png"
e2e_hold_until Escape title_in_game e2e_title_at title_in_game 0
e2e_walk_cursor 168 Up 5
e2e_quit_game
e2e_expect_no_messages
echo "e2e journey names: ok (screenshots in $shots)"
