#!/usr/bin/env bash
# The remote control's phone page in a real browser: a headless Chromium on a phone's 360 px screen,
# driven by phone_page.py, against the program under Wine with the remote control on. The page shows
# the board's effects, a tap plays (heard in the capture) and lights the button while it sounds, the
# page never scrolls sideways, and it reconnects by itself after the program restarts. The remote
# control is open to the local network, so that every request of the page must carry the access token.
#   remote_page.sh WINE_RUN EXE
source "$(dirname "$0")/../e2e_common/session.sh"
e2e_setup "$1" "$2"
e2e_shots e2e_remote_page
here=$(cd "$(dirname "$0")" && pwd)

# The Python that has Selenium (Debian's python3-selenium, which another python3 on PATH may lack).
python=
for candidate in python3 /usr/bin/python3; do
  "$candidate" -c 'import selenium' 2>/dev/null && { python=$candidate; break; }
done
[ -n "$python" ] || fail "no python3 with selenium (tools/setup.sh installs python3-selenium)"

# Ports of this worker (8731 + 10 x worker, the OSC port beside it), or the next pair free on this
# machine, so that tests running at once never meet on a port.
worker="${CTEST_RESOURCE_GROUP_0_WINE:-id:0}"; worker="${worker#id:}"; worker="${worker%%,*}"
port=$(python3 - "$(( 8731 + 10 * worker ))" <<'PY'
import socket, sys
def free(port, kind):
    with socket.socket(socket.AF_INET, kind) as s:
        try:
            s.bind(('127.0.0.1', port))
            return True
        except OSError:
            return False
port = int(sys.argv[1])
while not (free(port, socket.SOCK_STREAM) and free(port + 1, socket.SOCK_DGRAM)):
    port += 100
print(port)
PY
)
step "first start: the default board is deployed"
e2e_start_program || fail "no window"
e2e_stop_program

# 音效1 a 700 Hz tone of 3 s (its countdown and end are seen), 音效4 a hold effect of 6 s.
tone() {  # path hz seconds
  python3 - "$@" <<'PY'
import math, struct, sys, wave
path, hz, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
with wave.open(path, 'wb') as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
    w.writeframes(b''.join(struct.pack('<hh', v, v) for v in (int(12000 * math.sin(2 * math.pi * hz * i / 44100)) for i in range(int(44100 * seconds)))))
PY
}
tone "$E2E_DIR/music/开场音乐.mp3" 700 3
tone "$E2E_DIR/music/鼓声滚奏.mp3" 500 6
token=5f0c9a8e2b7d4c61a3e8f0b92d6c7e14
printf '[remote]\r\nenabled=1\r\nport=%d\r\nosc_port=%d\r\nlan=1\r\ntoken=%s\r\n[slot.4]\r\nhold=1\r\n' \
  "$port" "$(( port + 1 ))" "$token" > "$E2E_DIR/settings.ini"
e2e_start_program || fail "no window with the remote control on"

step "the phone page in Chromium at http://127.0.0.1:$port/"
profile="$E2E_DIR/browser-profile"  # a new empty profile, removed with the run folder
coproc DRIVER { "$python" "$here/phone_page.py" "http://127.0.0.1:$port" "$token" "$E2E_ALSA_FILE" "$shots" "$profile"; }
driver_pid=$DRIVER_PID
exec {from_driver}<&"${DRIVER[0]}" {to_driver}>&"${DRIVER[1]}"
# The driver asks for what only this session can do: stop the program, start it again.
while IFS= read -r line <&"$from_driver"; do
  case "$line" in
    stop-program) e2e_stop_program; echo ok >&"$to_driver" ;;
    start-program) if e2e_start_program; then echo ok >&"$to_driver"; else echo failed >&"$to_driver"; fi ;;
    *) echo "$line" ;;
  esac
done
status=0
wait "$driver_pid" || status=$?
[ "$status" -eq 0 ] || fail "the phone page (see $shots)"
echo "remote page: screenshot $shots/phone_page.png"
