#!/usr/bin/env bash
# The navigation bar as a user meets it: each of the six items, clicked, shows its page (a
# screenshot per page) and the first button of that page plays its effect into the ALSA file. The
# default store binds no effect on page six: there the button is shown and stays silent.
#   navbar_e2e.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_navbar

# Item n's centre in the window; a page's first button (27,22 on the tab control at 0,109).
nav_item_x() { echo $(( 57 + 103 * ($1 - 1) )); }
nav_item_y=69
page_button_1=(72 151)
stop_button=(572 366)
quiet=200

step "start in an empty folder"
e2e_start_program || fail "no main window"
sleep 1
import -window root "$shots/start.png"

for n in 1 2 3 4 5 6; do
  step "item $n"
  e2e_click "$(nav_item_x "$n")" "$nav_item_y"
  sleep 0.5
  import -window root "$shots/page_$n.png"
  mark=$(e2e_capture_size)
  e2e_click "${page_button_1[@]}"
  if [ "$n" -lt 6 ]; then
    e2e_wait_sound_since "$mark" "$quiet" || fail "page $n: its first effect was not heard"
    echo "   page $n: heard, peak $(e2e_peak_since "$mark")"
    e2e_click "${stop_button[@]}"
  else
    sleep 0.8
    [ "$(e2e_peak_since "$mark")" -le "$quiet" ] || fail "page 6: its empty first button played"
  fi
done
echo "navigation bar: all checks passed"
