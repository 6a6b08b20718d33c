#!/usr/bin/env bash
# Makes the tiny silent files our audio library decodes once, in the background, when it starts: the
# codec framework loads its demuxer and decoder for a container on first use (a few hundred ms under
# Wine), and that should not be the first effect's delay. AAC in MP4 (the most common download) and
# FLAC. Needs gst-launch-1.0 with the libav plugins, and sox (tools/setup.sh installs them).
# Usage: tools/audio/make_warm_up_sounds.sh   (writes audio/bass/warm_up/)
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="$top/audio/bass/warm_up"
mkdir -p "$out"
gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=2 samplesperbuffer=1024 \
  ! "audio/x-raw,rate=44100,channels=2" ! audioconvert ! avenc_aac ! mp4mux ! filesink location="$out/silence.m4a" >/dev/null
sox -D -n -r 44100 -c 2 -b 16 "$out/silence.flac" synth 0.05 sine 100 vol 0
ls -l "$out"
