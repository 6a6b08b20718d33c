#!/usr/bin/env bash
# The program in a user's own Wine prefix: no font replacements, and Debian's fonts-wine (a "Tahoma"
# without Chinese glyphs) and fonts-liberation installed, as a desktop's wine64 brings them. The
# caption bar, the navigation captions, the labels and the effect captions must show their characters,
# not rows of empty boxes: a row of boxes repeats one shape, a Chinese text does not.
#   fonts_e2e.sh WINE_RUN EXE
export SOUNDBOARD_WINE_ROOT="$(dirname "$1")/wine-no-font-map" SOUNDBOARD_WINE_FONT_MAP=0
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_fonts
here="$(dirname "$0")"

step "a desktop's fonts, and a prefix without font replacements"
for package in fonts-wine fonts-liberation; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "$package is not installed (tools/setup.sh installs it): the fault cannot show"
done
e2e_start_program || fail "no main window"
grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg" && fail "the prefix maps fonts"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
xdotool mousemove $((X + 300)) $((Y + 660))
sleep 0.5
import -window root "$shots/main_window.png"

step "the texts show their characters"
# Each box holds one text of distinct characters; its ink, laid over itself moved by one character,
# differs in a good share of its pixels (a row of boxes differs in almost none).
#   name x y w h ink
while read -r name bx by bw bh ink; do
  read -r pixels difference < <(python3 "$here/glyphs.py" "$shots/main_window.png" $((X + bx)) $((Y + by)) "$bw" "$bh" "$ink")
  echo "   $name: $pixels pixels of ink, $difference of it differs at the best-matching move"
  [ "$pixels" -ge 30 ] || fail "$name: no text"
  python3 -c "import sys; sys.exit(0 if $difference >= 0.35 else 1)" || fail "$name: a row of one shape (boxes)"
done <<'BOXES'
caption 28 6 90 14 light
主持专用 27 90 60 14 dark
搞笑音效 233 90 60 14 dark
标签1 16 352 60 14 dark
BOXES
