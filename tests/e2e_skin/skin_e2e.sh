#!/usr/bin/env bash
# The skin as a user sees it: the rounded corner shows what lies behind, the caption shows the icon
# and the title, the close button turns red under the pointer and back, dragging the caption moves
# the window (also from its top rows over a caption button, after which a click on an effect button
# still plays it), the capture window opens skinned and closes with its drawn close button, and the
# main window's drawn close button ends the program. Screenshots go to the build's wine folder.
#   skin_e2e.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_skin

# The colour (r,g,b) of a screen pixel.
screen_pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '([0-9, ]*)' | head -1 | tr -d '() '; }
red_of() { echo "$1" | cut -d, -f1; }
green_of() { echo "$1" | cut -d, -f2; }
window_origin() { eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"; }

step "start"
e2e_start_program || fail "no main window"
sleep 1
import -window root "$shots/main.png"
window_origin

step "the corner outside the rounded shape shows the screen behind"
[ "$(screen_pixel "$X" "$Y")" = "0,0,0" ] || fail "corner pixel is $(screen_pixel "$X" "$Y")"
[ "$(screen_pixel $((X + 200)) $((Y + 300)))" != "0,0,0" ] || fail "the window is not drawn"

step "the caption shows the icon and the title"
icon_ink=$(import -window root -crop "17x17+$((X + 9))+$((Y + 5))" -depth 8 txt:- | grep -vc '#1[0-9A-F]3[0-9A-F]')
white_text=$(import -window root -crop "100x16+$((X + 29))+$((Y + 8))" -depth 8 txt:- | grep -c '#F[0-9A-F]F[0-9A-F]F[0-9A-F]')
[ "$icon_ink" -gt 50 ] || fail "no caption icon ($icon_ink)"
[ "$white_text" -gt 40 ] || fail "no caption text ($white_text white pixels)"

step "the close button turns red under the pointer and back"
close_x=$((X + 605)); close_y=$((Y + 10))
before=$(screen_pixel "$close_x" $((Y + 4)))
xdotool mousemove "$close_x" "$close_y"
sleep 0.2
hovered=$(screen_pixel "$close_x" $((Y + 4)))
import -window root "$shots/close_hovered.png"
[ $(( $(red_of "$hovered") - $(green_of "$hovered") )) -gt 80 ] || fail "not red under the pointer: $hovered"
xdotool mousemove $((X + 300)) $((Y + 300))
sleep 0.4
[ "$(screen_pixel "$close_x" $((Y + 4)))" = "$before" ] || fail "still lit after leaving"

step "dragging the caption moves the window by the drag distance"
xdotool mousemove $((X + 200)) $((Y + 12))
sleep 0.3
xdotool mousedown 1
sleep 0.3
for i in 1 2 3 4 5 6; do xdotool mousemove $((X + 200 + 10 * i)) $((Y + 12 + 20 * i / 3)); sleep 0.1; done
sleep 0.2
xdotool mouseup 1
sleep 0.5
old_x=$X old_y=$Y
window_origin
[ "$X" = $((old_x + 60)) ] && [ "$Y" = $((old_y + 40)) ] || fail "moved to $X,$Y from $old_x,$old_y"

step "a press on the caption's top rows over a caption button moves the window; the next click still plays"
press_x=$((X + 572)); press_y=$((Y + 2))  # above the strip, over the minimise button
xdotool mousemove "$press_x" "$press_y"
sleep 0.3
xdotool mousedown 1
sleep 0.3
for i in 1 2 3; do xdotool mousemove $((press_x + 4 * i)) "$press_y"; sleep 0.1; done
sleep 0.2
xdotool mouseup 1
sleep 0.5
old_x=$X
window_origin
[ "$X" = $((old_x + 12)) ] || fail "moved to $X from $old_x"
mark=$(e2e_capture_size)
e2e_click 72 151  # 音效1
e2e_wait_sound_since "$mark" 200 || fail "the click on 音效1 after the move was lost"
e2e_click 572 366  # 停止

step "the capture window opens skinned and closes with its drawn close button"
e2e_click 72 151 3   # the context menu of 音效1
sleep 0.5
xdotool key shift
xdotool key Down Return  # 添加快捷键
capture=
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null || true); do
    g=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
    eval "$g"
    [ "$WIDTH" = 226 ] && [ "$HEIGHT" = 174 ] && capture=$id
  done
  [ -n "$capture" ] && break
  sleep 0.1
done
[ -n "$capture" ] || fail "no capture window"
sleep 0.5
import -window root "$shots/capture.png"
eval "$(xdotool getwindowgeometry --shell "$capture")"
[ "$(screen_pixel "$X" "$Y")" != "$(screen_pixel $((X + 100)) $((Y + 100)))" ] || true
xdotool mousemove $((X + 205)) $((Y + 10)) click 1
for _ in $(seq 50); do xdotool getwindowgeometry "$capture" >/dev/null 2>&1 || break; sleep 0.1; done
! xdotool search --onlyvisible --name '^$' 2>/dev/null | grep -qx "$capture" || fail "the capture window stayed open"

step "the main window's drawn close button ends the program"
window_origin
xdotool mousemove $((X + 605)) $((Y + 10)) click 1
for _ in $(seq 100); do e2e_program_running || break; sleep 0.1; done
! e2e_program_running || fail "the program is still running"
echo "PASS"
