# Shared by the journeys back to the built-in set from a level set of the player's own: the set,
# the older saves, and New Game with a save that must name the built-in set. Source it after
# lib.sh and e2e_begin; it starts the game.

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
# introduction skipped with Escape, the built-in set's first map.
new_game_built_in() {
  e2e_press_until Return "new_game_$1" e2e_off_menu "new_game_$1"
  e2e_wait_for "introduction_$1" 20 e2e_looks story "introduction_$1"
  e2e_press_until Escape "map_$1" built_in_first_map "map_$1"
}
# The same, then the save key opens the save screen, whose rows read as $1; "New Save", in window
# place $2, writes the save $3; Escape, play.
new_game_and_save() {
  local rows_before=$1 new_place=$2 file=$3 i j lit
  new_game_built_in "$file"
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
