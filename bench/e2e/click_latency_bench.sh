#!/usr/bin/env bash
# Heard latency, end to end: the real program under Wine, 音效1 clicked with xdotool, and the time
# from the click to the effect's first sample on the audio timeline (the ALSA capture file grows at
# real-time pace, so its size at the click is the click's place on that timeline). Prints the median
# and worst of CLICKS clicks (20 by default); asserts nothing.
#   click_latency_bench.sh [BUILD_DIR] [CLICKS]     BUILD_DIR: the win64 tree (build/win64)
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$top/build/win64}" && pwd)"
clicks="${2:-20}"
source "$top/tests/e2e_common/session.sh"
e2e_setup "$build/wine-run.sh" "$build/bin/LanxiSoundboard.exe"

effect1=(72 151); stop_button=(572 366)
rate=44100
capture="$top/tests/e2e_common/capture.py"

e2e_start_program || { echo "click latency: the program did not start" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
click() { xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1; }

# The first play opens the device, which starts the capture file afresh: it is not measured.
click "${effect1[@]}"
e2e_wait_sound_since 0 0 10000 || { echo "click latency: 音效1 played nothing" >&2; exit 1; }

latencies=()
for _ in $(seq "$clicks"); do
  click "${stop_button[@]}"
  sleep 0.4  # the device plays out what it held: silence from here on
  at=$(e2e_capture_size)
  click "${effect1[@]}"
  e2e_wait_sound_since "$at" 0 5000 || { echo "click latency: a click played nothing" >&2; exit 1; }
  frames=$(python3 "$capture" onset "$E2E_ALSA_FILE" "$at")
  latencies+=("$(( frames * 100000 / rate ))")  # hundredths of a ms
done

printf '%s\n' "${latencies[@]}" | sort -n | awk -v n="$clicks" '
  { v[NR] = $1 / 100 }
  END {
    median = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "click to first sample (audio timeline, %d clicks): median %.1f ms, best %.1f ms, worst %.1f ms\n", n, median, v[1], v[n]
  }'
