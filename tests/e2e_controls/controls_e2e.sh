#!/usr/bin/env bash
# The skinned controls as a user sees them: screenshots at rest, with an effect button hovered and
# pressed and with the volume slider hovered; the hover glow and the growing knob show; every label,
# a button caption, the navigation captions and the window caption read with a WCAG contrast of at
# least 4.5 : 1. And they still work: the pressed button plays its effect, clicks on the slider
# lower the volume of the next effect, the device list opens and its device plays.
#   controls_e2e.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_controls
here="$(dirname "$0")"

window_origin() { eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"; }
# The contrast of the text in the box (window coordinates) of a screenshot.
contrast() { python3 "$here/contrast.py" "$1" $((X + $2)) $((Y + $3)) "$4" "$5" "$6"; }
at_least() { python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"; }
# How many pixels of a box (window coordinates) differ visibly between two screenshots.
changed_pixels() {  # before after x y w h
  local box="$5x$6+$((X + $3))+$((Y + $4))"
  convert "$1" -crop "$box" +repage "$shots/box_before.png"
  convert "$2" -crop "$box" +repage "$shots/box_after.png"
  # compare exits 1 when the pictures differ, which is the answer here, not a failure
  { compare -metric AE -fuzz 6% "$shots/box_before.png" "$shots/box_after.png" null: 2>&1 || true; } | sed 's/[^0-9].*//'
}

step "start"
e2e_start_program || fail "no main window"
sleep 1.5
window_origin
xdotool mousemove $((X + 300)) $((Y + 660))
sleep 0.5
import -window root "$shots/rest.png"

step "the labels, a button caption and the caption read"
while read -r name bx by bw bh ink; do
  ratio=$(contrast "$shots/rest.png" "$bx" "$by" "$bw" "$bh" "$ink")
  echo "   $name: $ratio : 1"
  at_least "$ratio" 4.5 || fail "$name: contrast $ratio"
done < <(grep -v '^#' "$here/../e2e_common/main_window_texts.txt")

step "an effect button glows under the pointer"
# 音效1 stands at (27, 22) on the effect pages at (0, 109).
xdotool mousemove $((X + 72)) $((Y + 151))
sleep 0.4
import -window root "$shots/button_hovered.png"
glow=$(changed_pixels "$shots/rest.png" "$shots/button_hovered.png" 27 131 90 40)
echo "   pixels of the button changed by the hover: $glow"
[ "${glow:-0}" -gt 100 ] || fail "no hover glow ($glow pixels changed)"

step "pressed, it plays its effect"
quiet=200
mark=$(e2e_capture_size)
xdotool mousedown 1
sleep 0.3
import -window root "$shots/button_pressed.png"
xdotool mouseup 1
e2e_wait_sound_since "$mark" "$quiet" || fail "the pressed effect button played nothing"
loud=$(e2e_loudest_since "$mark" 1000)
echo "   heard, peak $loud at the starting volume"
e2e_click 572 366  # 停止
e2e_wait_silence "$quiet" || fail "停止 did not silence the effect"

step "the slider's knob grows under the pointer"
xdotool mousemove $((X + 300)) $((Y + 660))
sleep 0.3
import -window root "$shots/slider_rest.png"
xdotool mousemove $((X + 120)) $((Y + 391))
sleep 0.4
import -window root "$shots/slider_hovered.png"
knob=$(changed_pixels "$shots/slider_rest.png" "$shots/slider_hovered.png" 80 379 328 24)
echo "   pixels of the slider changed by the hover: $knob"
[ "${knob:-0}" -gt 20 ] || fail "the knob does not grow ($knob pixels changed)"

step "clicks at the slider's left end lower the volume"
for _ in 1 2 3 4 5 6; do e2e_click 96 391; sleep 0.1; done
mark=$(e2e_capture_size)
e2e_click 72 151
e2e_wait_sound_since "$mark" 20 || fail "the effect played nothing after the volume went down"
soft=$(e2e_loudest_since "$mark" 1000)
echo "   peak $soft after the slider went down (was $loud)"
[ "$soft" -lt $(( loud / 4 )) ] || fail "the slider did not lower the volume ($loud -> $soft)"
e2e_click 572 366

step "the device list opens and its device plays"
e2e_click 248 360
sleep 0.6
import -window root "$shots/device_list_open.png"
e2e_click 200 382  # the list's first item, right below the box
sleep 0.3
mark=$(e2e_capture_size)
e2e_click 72 151
e2e_wait_sound_since "$mark" 20 || fail "nothing played on the device chosen in the list"
e2e_click 572 366

echo "PASS"
