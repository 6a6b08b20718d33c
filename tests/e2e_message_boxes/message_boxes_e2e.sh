#!/usr/bin/env bash
# Deleting an effect, as a host meets it: right-click the first effect, "删除音效", and the skinned
# question "请确定是否删除？" appears (a screenshot of it; its drawn close button turns red under the
# pointer). Answered "否", the effect is still there and plays; asked again and answered "是", it is
# gone and its button stays silent.
#   message_boxes_e2e.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_message_boxes

page_button_1=(72 151)
stop_button=(572 366)
quiet=200

# The box's pixel at (x, y) of its window, from a screenshot of the screen, as "r g b".
box_pixel() {
  local box=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$box")"
  import -window root -crop "1x1+$(( X + x ))+$(( Y + y ))" -depth 8 txt:- | tail -1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
# How much redder than blue the drawn close button is, in its lower left beside the "×".
close_redness() {
  local box=$1 r g b
  eval "$(xdotool getwindowgeometry --shell "$box")"
  read -r r g b < <(box_pixel "$box" $(( WIDTH - 27 )) 17)
  echo $(( r - b ))
}
# Answers the box with one of its buttons by its mnemonic key.
answer() {
  local box=$1 key=$2
  e2e_keys_to "$box" "$key"
  e2e_wait_window_gone '^提示$' || fail "the question did not close on $key"
}
plays() {
  local mark; mark=$(e2e_capture_size)
  e2e_click "${page_button_1[@]}"
  e2e_wait_sound_since "$mark" "$quiet" 3000
}

step "start in an empty folder"
e2e_start_program || fail "no main window"
plays || fail "the first effect did not play before any deletion"
e2e_click "${stop_button[@]}"

step "删除音效 asks in a skinned box"
e2e_choose_menu_item "${page_button_1[@]}" 4
question=$(e2e_wait_window '^提示$') || fail "no question"
sleep 0.5
import -window root "$shots/question.png"
eval "$(xdotool getwindowgeometry --shell "$question")"
echo "   the box: ${WIDTH} x ${HEIGHT} at ($X, $Y)"
calm=$(close_redness "$question")
xdotool mousemove $(( X + WIDTH - 18 )) $(( Y + 12 ))
sleep 0.4
hot=$(close_redness "$question")
import -window root "$shots/question_close_hovered.png"
echo "   close button red minus blue: $calm at rest, $hot under the pointer"
[ "$hot" -gt $(( calm + 60 )) ] || fail "the drawn close button did not turn red under the pointer"

step "否 keeps the effect"
answer "$question" n
plays || fail "the effect is gone after 否"
e2e_click "${stop_button[@]}"

step "是 deletes it"
e2e_choose_menu_item "${page_button_1[@]}" 4
question=$(e2e_wait_window '^提示$') || fail "no question the second time"
answer "$question" y
mark=$(e2e_capture_size)
e2e_click "${page_button_1[@]}"
sleep 1.5
[ "$(e2e_peak_since "$mark")" -le "$quiet" ] || fail "the deleted effect still plays"
import -window root "$shots/deleted.png"
echo "message boxes: all checks passed"
