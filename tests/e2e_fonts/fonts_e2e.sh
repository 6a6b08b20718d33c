#!/usr/bin/env bash
# The program in a user's own Wine prefix: no font replacements, and Debian's fonts-wine (a "Tahoma"
# without Chinese glyphs) and fonts-liberation installed, as a desktop's wine64 brings them. The
# caption bar, the navigation captions, the effect captions, a label and a button must show their
# characters, not rows of empty boxes. The screenshot is left in the build's wine-no-font-map/e2e_fonts.
#   fonts_e2e.sh WINE_RUN EXE
export SOUNDBOARD_WINE_ROOT="$(cd "$(dirname "$1")" && pwd)/wine-no-font-map" SOUNDBOARD_WINE_FONT_MAP=0
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_fonts
here="$(dirname "$0")"

step "a desktop's fonts, and a prefix without font replacements"
for package in fonts-wine fonts-liberation; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "$package is not installed (tools/setup.sh installs it): the fault cannot show"
done
# A new prefix takes most of a minute to make: it is made before the program's start is timed.
"$E2E_WINE_RUN" cmd /c exit >/dev/null 2>&1 || fail "no Wine prefix"
if grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg"; then fail "the prefix maps fonts"; fi
e2e_start_program || fail "no main window"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
xdotool mousemove $((X + 300)) $((Y + 660))
sleep 0.5
import -window root "$shots/main_window.png"

step "the texts show their characters"
# Each box holds one Chinese text. A row of empty boxes has two or three column patterns of ink (the
# boxes' sides and insides); the characters make a new one in nearly every column ("音  量：", the
# fewest, makes 9). "M C 喊 麦" is left out: its Latin letters make patterns in any font. The effect
# captions of the first page join the main window's texts.
least_patterns=6
effect_captions='开场音乐 45 145 55 14 dark
热烈掌声 163 145 55 14 dark
揭晓答案 399 193 55 14 dark'
while read -r name bx by bw bh ink; do
  read -r pixels patterns < <(python3 "$here/glyphs.py" "$shots/main_window.png" $((X + bx)) $((Y + by)) "$bw" "$bh" "$ink")
  echo "   $name: $pixels pixels of ink in $patterns column patterns"
  [ "$patterns" -ge "$least_patterns" ] || fail "$name: boxes, not characters ($patterns column patterns)"
done < <(grep -v '^#\|^M_C' "$here/../e2e_common/main_window_texts.txt"; echo "$effect_captions")
