#!/usr/bin/env bash
# Makes the small audio files the audio tests and benchmarks play: MP3s of every MPEG version (CBR
# and VBR, with and without an info frame, one with ID3v2 and ID3v1 tags) and WAVE files in the
# compressed codings that the system's codecs decode, and one file of every other container the
# library recognises (AIFF, AIFF-C, Ogg Vorbis, Ogg Opus, FLAC, AAC and ALAC in MP4, WMA). Each is a pure
# tone whose frequency is part of its name, so a test can check what comes out. Needs sox, lame and
# GStreamer's gst-launch-1.0 with its base, good and libav plugins (tools/setup.sh installs them).
# Usage: tools/audio/make_fixtures.sh   (writes tests/audio/fixtures/)
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="$top/tests/audio/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# tone NAME RATE CHANNELS SECONDS FREQUENCY
tone() { sox -D -n -r "$2" -c "$3" -b 16 "$work/$1.wav" synth "$4" sine "$5" vol 0.5; }

# MPEG-1, 44.1 kHz stereo, constant 128 kbit/s, with lame's "Info" frame.
tone t1000 44100 2 0.5 1000
lame --quiet -b 128 --cbr "$work/t1000.wav" "$out/mpeg1_cbr_44100_1000hz.mp3"
# MPEG-1, 32 kHz stereo, variable bit rate with a "Xing" frame.
tone t1200 32000 2 0.5 1200
lame --quiet -V 4 "$work/t1200.wav" "$out/mpeg1_vbr_32000_1200hz.mp3"
# MPEG-2, 22.05 kHz mono, variable bit rate.
tone t660 22050 1 0.5 660
lame --quiet -V 5 "$work/t660.wav" "$out/mpeg2_vbr_22050_660hz.mp3"
# MPEG-2, 24 kHz stereo, constant 64 kbit/s without an info frame (length from the bit rate).
tone t750 24000 2 0.5 750
lame --quiet -b 64 --cbr -t "$work/t750.wav" "$out/mpeg2_cbr_24000_750hz.mp3"
# MPEG-2.5, 11.025 kHz mono, constant 32 kbit/s without an info frame.
tone t440 11025 1 0.5 440
lame --quiet -b 32 --cbr -t "$work/t440.wav" "$out/mpeg25_cbr_11025_440hz.mp3"
# MPEG-2.5, 8 kHz mono, variable bit rate.
tone t330 8000 1 0.5 330
lame --quiet -V 6 "$work/t330.wav" "$out/mpeg25_vbr_8000_330hz.mp3"
# MPEG-1, 44.1 kHz stereo, with an ID3v2 tag (padded, as taggers leave room) and an ID3v1 tag.
tone t880 44100 2 0.5 880
lame --quiet -b 96 --cbr --resample 44.1 --add-id3v2 --pad-id3v2-size 2000 --tt "Tone Title" --ta "Lanxi" \
  "$work/t880.wav" "$out/tagged_44100_880hz.mp3"
# For the benchmark: one second of MPEG-1 CBR without an info frame, repeated to any size.
tone t500 44100 2 1.0 500
lame --quiet -b 128 --cbr -t "$work/t500.wav" "$out/bench_cbr_44100_500hz.mp3"

# WAVE files in compressed codings (8 kHz mono, as these codecs are used).
tone t600 8000 1 0.4 600
sox -D "$work/t600.wav" -e ima-adpcm "$out/ima_adpcm_8000_600hz.wav"
sox -D "$work/t600.wav" -e ms-adpcm "$out/ms_adpcm_8000_600hz.wav"
sox -D "$work/t600.wav" -e u-law "$out/mulaw_8000_600hz.wav"
sox -D "$work/t600.wav" -e a-law "$out/alaw_8000_600hz.wav"
sox -D "$work/t600.wav" -e gsm-full-rate "$out/gsm_8000_600hz.wav"
# Other containers: half a second each (the MP4 encoders pad a little at the ends).
tone t523 32000 1 0.5 523
sox -D "$work/t523.wav" "$out/aiff_32000_523hz.aiff"
tone t466 22050 1 0.5 466
sox -D "$work/t466.wav" -t aifc "$out/aifc_22050_466hz.aifc"
tone t784 44100 2 0.5 784
sox -D "$work/t784.wav" -C 3 "$out/vorbis_44100_784hz.ogg"
tone t659 48000 2 0.5 659
sox -D "$work/t659.wav" "$out/flac_48000_659hz.flac"
# Longer than the library keeps whole of a file played before: its head, then its decoder again.
tone t620 16000 1 22 620
sox -D "$work/t620.wav" -C 0 "$out/vorbis_16000_620hz_22s.ogg"
# gst_tone NAME FREQUENCY RATE ENCODER ! MUXER: 0.5 s of stereo.
gst_tone() {
  local name="$1" freq="$2" rate="$3"; shift 3
  gst-launch-1.0 -q audiotestsrc num-buffers=1 samplesperbuffer=$((rate / 2)) freq="$freq" volume=0.5 \
    ! "audio/x-raw,rate=$rate,channels=2" ! audioconvert ! "$@" ! filesink location="$out/$name" >/dev/null
}
gst_tone aac_44100_698hz.m4a 698 44100 avenc_aac ! mp4mux
gst_tone alac_44100_587hz.m4a 587 44100 avenc_alac ! mp4mux
gst_tone opus_48000_880hz.opus 880 48000 opusenc ! oggmux
gst_tone wma_44100_554hz.wma 554 44100 avenc_wmav2 ! avmux_asf
ls -l "$out"

# Seeds for the fuzz targets of the WAVE parser and the MP3 frame scanner: tiny files of each kind.
seeds="$top/tests/fuzz/seeds"
mkdir -p "$seeds/wav_parser" "$seeds/mp3_frames"
sox -D -n -r 8000 -c 2 -b 16 "$seeds/wav_parser/pcm16_stereo.wav" synth 0.005 sine 440
sox -D -n -r 8000 -c 1 -b 8 "$seeds/wav_parser/pcm8_mono.wav" synth 0.005 sine 440
sox -D -n -r 8000 -c 2 -b 24 "$seeds/wav_parser/pcm24_extensible.wav" synth 0.005 sine 440
sox -D -n -r 8000 -c 1 -e floating-point -b 32 "$seeds/wav_parser/float32.wav" synth 0.005 sine 440
cp "$out/ima_adpcm_8000_600hz.wav" "$out/gsm_8000_600hz.wav" "$seeds/wav_parser/"
cp "$out/mpeg25_cbr_11025_440hz.mp3" "$out/mpeg2_vbr_22050_660hz.mp3" "$out/tagged_44100_880hz.mp3" "$seeds/mp3_frames/"
