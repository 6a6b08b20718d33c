#!/usr/bin/env bash
# One running copy: a second start while the program runs ends with exit code 0, makes no window and
# touches no file; the first window stays the only one. (Restoring a minimised window needs a window
# manager, which this display has not: main_menu_test restores one in-process.) Another process that
# holds the running mark and answers nothing does not keep the program from starting: its window
# comes up beside it, and a later start still hands over to that window.
#   one_copy.sh WINE_RUN EXE MARK_HOLDER
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
cp "$3" "$E2E_DIR/"
holder_program=$(basename "$3")
e2e_shots e2e_one_copy
main_windows() { xdotool search --onlyvisible --name '^澜汐音效软件$' 2>/dev/null | sort -u; }
fingerprint() { (cd "$E2E_DIR" && sha256sum yx.edb settings.ini && stat -c '%n %Y.%y' yx.edb settings.ini); }

printf '[playback]\r\nvolume=40\r\n' > "$E2E_DIR/settings.ini"
e2e_start_program || fail "no window"
first=$E2E_WINDOW
before=$(fingerprint)

step "a second start"
( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$E2E_PROGRAM" >/dev/null 2>&1 ) &
second=$!
for _ in $(seq 300); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second start is still running after 30 s"
wait "$second" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the second start ended with $code"

step "the first window stays, alone"
sleep 0.5
import -window root "$shots/restored.png"
[ "$(main_windows)" = "$first" ] || fail "main windows now: '$(main_windows | tr '\n' ' ')', not the first one ($first)"
e2e_program_running || fail "the first copy ended"
[ "$before" = "$(fingerprint)" ] || fail "the second start touched the store or settings.ini"

step "a third start"
( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$E2E_PROGRAM" >/dev/null 2>&1 ) && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the third start ended with $code"
[ "$(main_windows)" = "$first" ] || fail "a third start left main windows '$(main_windows | tr '\n' ' ')'"

step "a start while another process holds the mark and answers nothing"
e2e_stop_program
( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$holder_program" > holder.out 2>&1 ) &
holder=$!
for _ in $(seq 300); do grep -q holding "$E2E_DIR/holder.out" 2>/dev/null && break; sleep 0.1; done
grep -q holding "$E2E_DIR/holder.out" || fail "the mark holder did not take the mark: $(cat "$E2E_DIR/holder.out")"
e2e_start_program || fail "no window while another process holds the mark"
import -window root "$shots/beside_holder.png"
kill -0 "$holder" 2>/dev/null || fail "the mark holder ended"
beside=$E2E_WINDOW

step "a later start hands over to the copy that started beside the holder"
( cd "$E2E_DIR" && exec "$E2E_WINE_RUN" "./$E2E_PROGRAM" >/dev/null 2>&1 ) && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the later start ended with $code"
[ "$(main_windows)" = "$beside" ] || fail "a later start left main windows '$(main_windows | tr '\n' ' ')'"
echo "one copy: all checks passed"
