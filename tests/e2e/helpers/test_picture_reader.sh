#!/usr/bin/env bash
# The picture reader through the end-to-end scripts' reading functions, on small pictures drawn
# here with known pixels: conditions (precedence, power, errors), box counts, the whole-screen
# reading of menus and lists, picture comparisons, and a clear failure where the reader is missing.
# $1 is the run tree, as for the scripts.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
E2E_RUN_DIR=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/slumberia_reader.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check WHAT EXPECTED ACTUAL
  [[ $2 == "$3" ]] || { echo "FAIL: $1: expected '$2', got '$3'" >&2; failures=$((failures + 1)); }
}

# Four pixels in a row: black, the editor's pink, the dialogs' lavender, an orange.
convert -size 4x1 xc:black -fill 'rgb(255,98,99)' -draw 'point 1,0' -fill 'rgb(141,147,197)' -draw 'point 2,0' \
  -fill 'rgb(250,120,40)' -draw 'point 3,0' "$work/four.png"
while IFS=';' read -r condition expected; do
  check "count of '$condition'" "$expected" "$(e2e_count_where "$work/four.png" 0 0 4 1 "$condition")"
done <<'TABLE'
r + g + b < 40;1
r > 200 && r - b > 80;2
(r - 141) ^ 2 < 150 && (g - 147) ^ 2 < 150 && (b - 197) ^ 2 < 150;1
r > 200 || b > 150 && g < 100;2
(r > 200 || b > 150) && g < 100;1
!(r > 200);2
r >= 250 && r <= 250;1
g != 98;3
b == 99;1
-2 ^ 2 == -4;4
2 ^ 3 ^ 2 == 512;4
10 - 4 - 3 == 3 && 1 + 2 * 3 == 7;4
TABLE
check "colour count" 1 "$(e2e_count_colour "$work/four.png" 141 147 197 0 0 4 1)"
# Only the part of a box inside the picture counts.
check "box beyond the picture" 2 "$(e2e_count_where "$work/four.png" 2 -5 100 100 'r > 100')"
check "box outside the picture" 0 "$(e2e_count_where "$work/four.png" 10 10 20 20 'r < 1000')"
for condition in 'r >' 'x > 1' '(r > 1' 'r = 1' 'rr > 1' '1 < r < 3' 'r > 1)' ''; do
  e2e_count_where "$work/four.png" 0 0 4 1 "$condition" > "$work/out" 2> "$work/err"
  check "status for '$condition'" 2 $?
  [[ -s $work/out ]] && check "output for '$condition'" "" "$(cat "$work/out")"
  grep -q 'condition' "$work/err" || check "message for '$condition'" "a message naming the condition" "$(cat "$work/err")"
done

# A game screen: a black sky with the logo's moon, a menu cursor, a short heading (beside it a red
# just short of orange, which is not counted), and a list whose second window place is lit, the
# third another row, the fourth holding 100 white text pixels.
convert -size 640x480 xc:black +antialias \
  -fill 'rgb(180,170,120)' -draw 'rectangle 220,60 419,199' \
  -fill 'rgb(100,50,140)' -draw 'rectangle 40,215 599,269' \
  -fill 'rgb(70,70,140)' -draw 'rectangle 40,295 599,349' \
  -fill 'rgb(255,100,0)' -draw 'rectangle 68,232 99,263' -draw 'rectangle 0,100 9,119' \
  -fill 'rgb(220,0,140)' -draw 'rectangle 20,100 29,119' \
  -fill white -draw 'rectangle 100,400 109,409' "$work/screen.png"
shot=$work/screen.png
e2e_read "$shot"
check "moon count" 28000 "${E2E_READ[logo:0]:-}"
check "dark sky count" 10000 "${E2E_READ[logo:1]:-}"
check "looks like the logo" yes "$(e2e_looks_like logo "$shot" && echo yes || echo no)"
check "looks like a menu" no "$(e2e_looks_like menu "$shot" && echo yes || echo no)"
# The cursor covers row 2 of the title's rows (from y 168), rows 1 and 2 of the key configuration's
# (from 180; more of it on 2) and row 1 of the options' (from 200).
check "title cursor" 2 "$(e2e_menu_cursor_row "$shot" 168)"
check "keys cursor" 2 "$(e2e_menu_cursor_row "$shot" 180)"
check "options cursor" 1 "$(e2e_menu_cursor_row "$shot" 200)"
check "heading count" 200 "${E2E_READ[heading]}"
check "heading" word "$(e2e_menu_heading "$shot")"
check "list rows" ".LN." "$(e2e_list_rows "$shot")"
check "ink of place 3" 100 "$(e2e_list_row_ink "$shot" 3)"
check "ink of place 1" 0 "$(e2e_list_row_ink "$shot" 1)"
# No menu cursor where no row holds more than 40 orange pixels.
convert -size 640x480 xc:black +antialias -fill 'rgb(255,100,0)' -draw 'rectangle 68,168 72,175' "$work/faint.png"
check "no cursor" -1 "$(e2e_menu_cursor_row "$work/faint.png" 168)"

# Comparisons: a blue square on pink, and the same square elsewhere on black, one of its pixels
# changed by $1 in blue.
convert -size 40x30 xc:'rgb(255,98,99)' +antialias -fill 'rgb(0,0,200)' -draw 'rectangle 5,5 14,14' "$work/a.png"
square_on_black() {
  convert -size 40x30 xc:black +antialias -fill 'rgb(0,0,200)' -draw 'rectangle 25,5 34,14' \
    -fill "rgb(0,0,$((200 + $1)))" -draw 'point 30,10' "$work/b.png"
}
same() { e2e_same_picture "$@" && echo same || echo different; }
# change in blue | box in a.png | the other picture | its box, size and the colour passed over | result
while IFS='|' read -r change first other second expected; do
  square_on_black "$change"
  # shellcheck disable=SC2086
  check "comparison of a.png $first with $other.png $second, a change of $change" "$expected" \
    "$(same "$work/a.png" $first "$work/$other.png" $second)"
done <<'TABLE'
0|5 5|b|25 5 10 10|same
20|5 5|b|25 5 10 10|same
21|5 5|b|25 5 10 10|different
0|0 0|b|20 0 20 20|different
0|0 0|b|20 0 20 20 255 98 99|same
21|0 0|b|20 0 20 20 255 98 99|different
0|0 0|a|0 0 40 30|same
0|20 20|a|20 20 10 10 255 98 99|different
TABLE
check "box beyond the picture" different "$(same "$work/a.png" 30 20 "$work/a.png" 30 20 20 20 2>/dev/null)"

# Without the reader, a script stops at once and says why.
mkdir -p "$work/bare/run"
message=$(bash -c 'source "$1"; e2e_begin "$2"' - "$(dirname "$0")/../lib.sh" "$work/bare/run" 2>&1)
check "status without the reader" 1 $?
[[ $message == *"picture reader"* ]] || check "message without the reader" "a message naming the picture reader" "$message"

((failures == 0)) || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
