#pragma once
// MPEG audio Layer III frames: header decoding, finding the first real frame of a file, and the
// frame count that a Xing/Info or VBRI header gives (or an estimate from the bit rate).
#include <cstdint>
#include <optional>
#include <span>

struct Mp3FrameHeader {
    int version = 0;             // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int bitrate = 0;             // bits per second
    int sample_rate = 0;
    int channels = 0;            // 1 or 2
    int samples_per_frame = 0;   // 1152 (MPEG-1) or 576 (MPEG-2 and 2.5)
    uint32_t frame_bytes = 0;    // header included
    bool has_crc = false;
};

// Decodes the four header bytes at `p`. nullopt for anything but a Layer III header with a
// known bit rate and sample rate (free-format streams are not accepted).
std::optional<Mp3FrameHeader> parse_mp3_header(const uint8_t* p);

// Two headers belong to the same stream when version, layer and sample rate agree.
bool same_stream(const Mp3FrameHeader& a, const Mp3FrameHeader& b);

struct Mp3Stream {
    Mp3FrameHeader first;          // of the first audio frame
    uint64_t audio_start = 0;      // offset of the first audio frame (after any Xing/Info frame)
    uint64_t audio_end = 0;        // end of the audio, before trailing tags
    uint64_t frame_count = 0;      // audio frames
    bool frame_count_exact = false;  // from a Xing/Info or VBRI header, not estimated
    uint64_t id3v2_bytes = 0;      // the ID3v2 tags at offset 0 (head_offset)
    bool has_id3v1 = false;        // the file's last 128 bytes
    // Byte offset of each percent of the stream from a Xing table of contents, for seeking.
    bool has_toc = false;
    uint8_t toc[100] = {};
};

// Finds the audio in an MP3 file of `file_size` bytes. `head` holds the file's bytes from
// `head_offset` on, where head_offset is the end of its ID3v2 tags (id3v2_size), and must reach a
// few frames into the audio; `tail` holds its last bytes (a few hundred: for ID3v1 and APE tags). A
// frame only counts as the start when the frames after it continue the stream, so stray sync bits
// in tags or garbage are not taken for audio.
std::optional<Mp3Stream> scan_mp3(std::span<const uint8_t> head, uint64_t head_offset, std::span<const uint8_t> tail,
                                  uint64_t file_size);
// The same for a whole file in memory.
std::optional<Mp3Stream> scan_mp3(std::span<const uint8_t> file);

// Where, in `bytes`, a frame of the given stream starts, checked by the frame that follows it (or by
// the end of `bytes` when it is the last); nullopt when there is none.
std::optional<size_t> find_frame(std::span<const uint8_t> bytes, const Mp3FrameHeader& like);

// Samples per channel in the stream.
inline uint64_t mp3_sample_count(const Mp3Stream& s) {
    return s.frame_count * static_cast<uint64_t>(s.first.samples_per_frame);
}

// The byte offset at which to start decoding to reach `frame` (an audio frame number): exact for
// constant bit rates, from the table of contents or by proportion otherwise. The result is a guess to
// be confirmed with find_frame.
uint64_t mp3_seek_offset(const Mp3Stream& s, uint64_t frame);
