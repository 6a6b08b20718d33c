/*
 * Tests the MP3 layer III header parser, the ID3v2, ID3v1 and APEv2 tag measurers, and the stream
 * scanner built on them. Header and tag tests use hand-made byte arrays. Scanner tests load
 * fixture files and check what scan_mp3 reports against walk_frames, which steps from audio_start
 * by each header's frame_bytes. The last test checks that mp3_seek_offset lands within eight bytes
 * before a frame that find_frame then locates exactly.
 */
#include "audio/decoding/mp3_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "audio/decoding/id3_tags.h"
#include "tests/audio/fixture_files.h"

namespace {

TEST(Mp3Header, DecodesEveryVersionsRatesAndSizes) {
    // frame_bytes is 144 × bitrate ÷ rate for version 10 and 72 × bitrate ÷ rate for versions 20
    // and 25, rounded down, plus a padding byte. For example, 144 × 128000 ÷ 44100 = 417.96, so
    // 417 unpadded and 418 padded, and 72 × 64000 ÷ 22050 gives 208.
    struct Case {
        uint8_t bytes[4];
        int version, bitrate, rate, channels, samples;
        uint32_t frame_bytes;
    };
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, 10, 128000, 44100, 2, 1152, 417},
        {{0xFF, 0xFB, 0x92, 0x64}, 10, 128000, 44100, 2, 1152, 418},  // padded
        {{0xFF, 0xFA, 0xE4, 0xC4}, 10, 320000, 48000, 1, 1152, 960},  // with CRC
        {{0xFF, 0xFB, 0x18, 0x44}, 10, 32000, 32000, 2, 1152, 144},
        {{0xFF, 0xF3, 0x84, 0x64}, 20, 64000, 24000, 2, 576, 192},
        {{0xFF, 0xF3, 0x80, 0xC4}, 20, 64000, 22050, 1, 576, 208},
        {{0xFF, 0xE3, 0x40, 0xC4}, 25, 32000, 11025, 1, 576, 208},
        {{0xFF, 0xE3, 0x18, 0xC4}, 25, 8000, 8000, 1, 576, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.bitrate << " " << c.rate);
        auto h = parse_mp3_header(c.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->version, c.version);
        EXPECT_EQ(h->bitrate, c.bitrate);
        EXPECT_EQ(h->sample_rate, c.rate);
        EXPECT_EQ(h->channels, c.channels);
        EXPECT_EQ(h->samples_per_frame, c.samples);
        EXPECT_EQ(h->frame_bytes, c.frame_bytes);
    }
    // has_crc is checked only on the case marked with CRC.
    EXPECT_TRUE(parse_mp3_header(cases[2].bytes)->has_crc);
}

TEST(Mp3Header, RejectsWhatIsNotALayerThreeFrame) {
    const uint8_t cases[][4] = {
        {0xFF, 0x7B, 0x90, 0x64},  // no sync
        {0xFF, 0xEB, 0x90, 0x64},  // reserved version
        {0xFF, 0xFD, 0x90, 0x64},  // layer II
        {0xFF, 0xFF, 0x90, 0x64},  // layer I
        {0xFF, 0xF9, 0x90, 0x64},  // reserved layer
        {0xFF, 0xFB, 0x00, 0x64},  // free format
        {0xFF, 0xFB, 0xF0, 0x64},  // bad bit rate
        {0xFF, 0xFB, 0x9C, 0x64},  // reserved sample rate
        {0xFF, 0xFB, 0x90, 0x66},  // reserved emphasis
    };
    // Each array changes one byte of the first 128 kbit/s header above, and the parser must reject
    // every one. The message prints the two bytes most of them vary.
    for (const auto& bytes : cases) EXPECT_FALSE(parse_mp3_header(bytes)) << std::hex << int(bytes[1]) << " " << int(bytes[2]);
}

TEST(Id3Tags, MeasuresId3v2TagsInARow) {
    std::vector<uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x01, 0x7F};  // 255 bytes after the header
    bytes.resize(10 + 255, 0);
    // The two size bytes are synchsafe, seven bits each, so 0x01, 0x7F gives 128 + 127 = 255. The
    // total adds the ten-byte header.
    EXPECT_EQ(id3v2_size(bytes), 265u);
    std::vector<uint8_t> footer = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 20};
    footer.resize(10 + 20 + 10, 0);
    // Version 4 with the footer flag set gives 10 header bytes + 20 declared bytes + a 10-byte
    // footer = 40.
    EXPECT_EQ(id3v2_size(footer), 40u);
    std::vector<uint8_t> two = bytes;
    two.insert(two.end(), footer.begin(), footer.end());
    // Tags in a row are all measured: 265 + 40 = 305.
    EXPECT_EQ(id3v2_size(two), 305u);
    std::vector<uint8_t> not_synchsafe = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0};
    // A size byte with its top bit set is not synchsafe, so no tag is measured. A buffer too short
    // for a header also gives 0.
    EXPECT_EQ(id3v2_size(not_synchsafe), 0u);
    EXPECT_EQ(id3v2_size(std::vector<uint8_t>{'I', 'D', '3'}), 0u);
}

TEST(Id3Tags, FindsTrailingTags) {
    std::vector<uint8_t> tail(300, 0);
    // An ID3v1 tag is the last 128 bytes, starting with TAG. Trimming one byte moves TAG off that
    // position, so the shorter view must not match.
    std::memcpy(&tail[300 - 128], "TAG", 3);
    EXPECT_TRUE(is_id3v1(tail));
    EXPECT_FALSE(is_id3v1(std::span<const uint8_t>(tail).first(299)));
    std::vector<uint8_t> ape(200, 0);
    std::memcpy(&ape[200 - 32], "APETAGEX", 8);
    ape[200 - 32 + 12] = 100;   // items and footer
    ape[200 - 32 + 23] = 0x80;  // with a header
    // The APE footer's size field counts items and footer, 100 here. With the header flag set, the
    // 32-byte header is added, giving 132.
    EXPECT_EQ(apev2_size(ape), 132u);
}

// Walks the frames one by one, as a reference for the scanner's counts and offsets.
std::vector<uint64_t> walk_frames(const std::vector<uint8_t>& file, const Mp3Stream& s) {
    std::vector<uint64_t> offsets;
    // The at + 4 bound keeps a whole header inside the audio. The walk ends at the first bytes
    // that do not parse, so its count matches frame_count only if the frames follow each other
    // without a break.
    for (uint64_t at = s.audio_start; at + 4 <= s.audio_end;) {
        auto h = parse_mp3_header(&file[at]);
        if (!h) break;
        offsets.push_back(at);
        at += h->frame_bytes;
    }
    return offsets;
}

struct FixtureCase {
    const char* name;
    int version, rate, channels;
    bool exact;  // has an info frame with the frame count
    bool id3v1;
};

const FixtureCase kFixtures[] = {
    {"mpeg1_cbr_44100_1000hz.mp3", 10, 44100, 2, true, false},
    {"mpeg1_vbr_32000_1200hz.mp3", 10, 32000, 2, true, false},
    {"mpeg2_vbr_22050_660hz.mp3", 20, 22050, 1, true, false},
    {"mpeg2_cbr_24000_750hz.mp3", 20, 24000, 2, false, false},
    {"mpeg25_cbr_11025_440hz.mp3", 25, 11025, 1, false, false},
    {"mpeg25_vbr_8000_330hz.mp3", 25, 8000, 1, true, false},
    {"tagged_44100_880hz.mp3", 10, 44100, 2, true, true},
};

TEST(Mp3Scan, FindsTheAudioOfEveryFixtureAndCountsItsFrames) {
    for (const auto& f : kFixtures) {
        SCOPED_TRACE(f.name);
        auto file = fixture_bytes(f.name);
        ASSERT_FALSE(file.empty());
        auto s = scan_mp3(file);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->first.version, f.version);
        EXPECT_EQ(s->first.sample_rate, f.rate);
        EXPECT_EQ(s->first.channels, f.channels);
        EXPECT_EQ(s->frame_count_exact, f.exact);
        EXPECT_EQ(s->has_id3v1, f.id3v1);
        // audio_end stops short of a trailing 128-byte ID3v1 tag, and otherwise it is the file's
        // size.
        EXPECT_EQ(s->audio_end, file.size() - (f.id3v1 ? 128 : 0));
        // The scanner's count must equal a frame-by-frame walk, whether or not the file has an
        // info frame.
        EXPECT_EQ(walk_frames(file, *s).size(), s->frame_count);
        // Half a second of tone; the encoder adds its delay and pads the last frame.
        double seconds = static_cast<double>(mp3_sample_count(*s)) / f.rate;
        EXPECT_GE(seconds, 0.5);
        EXPECT_LE(seconds, 0.75);
    }
}

TEST(Mp3Scan, SkipsTheId3v2TagAndTheInfoFrame) {
    auto file = fixture_bytes("tagged_44100_880hz.mp3");
    auto s = scan_mp3(file);
    ASSERT_TRUE(s);
    uint64_t tag = id3v2_size(file);
    EXPECT_GT(tag, 2000u);
    EXPECT_EQ(s->id3v2_bytes, tag);
    // The info frame sits right after the tag; audio starts one frame later.
    auto info = parse_mp3_header(&file[tag]);
    ASSERT_TRUE(info);
    EXPECT_EQ(s->audio_start, tag + info->frame_bytes);
}

TEST(Mp3Scan, FindsTheFirstFrameBehindJunk) {
    auto mp3 = fixture_bytes("mpeg2_cbr_24000_750hz.mp3");
    std::vector<uint8_t> file(3000, 0);
    // The lone header sits at offset 100 inside 3000 zero bytes. The scan must not settle on it,
    // so the fixture's first frame is expected at 3000.
    file[100] = 0xFF, file[101] = 0xFB, file[102] = 0x90;  // a lone header that no frame follows
    file.insert(file.end(), mp3.begin(), mp3.end());
    auto s = scan_mp3(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->audio_start, 3000u);
}

TEST(Mp3Scan, RejectsNoiseAndBrokenFiles) {
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(64 * 1024);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    // Seed 7 makes the noise the same on every run. An 0xFF every 997 bytes plants sync-like bytes
    // that must not be taken for a stream.
    for (size_t i = 0; i < noise.size(); i += 997) noise[i] = 0xFF;  // sync-looking bytes
    EXPECT_FALSE(scan_mp3(noise));

    auto mp3 = fixture_bytes("mpeg1_cbr_44100_1000hz.mp3");
    // Four 0x7F size bytes declare a tag of 2^28 − 1 bytes, far longer than the fixture behind it,
    // and the scan is expected to fail.
    std::vector<uint8_t> huge_tag = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
    huge_tag.insert(huge_tag.end(), mp3.begin(), mp3.end());
    EXPECT_FALSE(scan_mp3(huge_tag));
    // Three bytes cannot hold a four-byte header, and an empty buffer must fail too.
    EXPECT_FALSE(scan_mp3(std::span<const uint8_t>(mp3).first(3)));
    EXPECT_FALSE(scan_mp3(std::vector<uint8_t>()));
}

TEST(Mp3Scan, ConstantRateSeekOffsetsLandOnTheFrames) {
    auto file = fixture_bytes("bench_cbr_44100_500hz.mp3");
    auto s = scan_mp3(file);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->frame_count_exact);
    auto offsets = walk_frames(file, *s);
    ASSERT_EQ(offsets.size(), s->frame_count);
    // The checks cover frames 0, 1, 7, 20 and the last one. The fixture has no exact frame count,
    // so each offset is an estimate.
    for (uint64_t k : {0ull, 1ull, 7ull, 20ull, static_cast<unsigned long long>(offsets.size() - 1)}) {
        SCOPED_TRACE(k);
        uint64_t guess = mp3_seek_offset(*s, k);
        // Backing up eight bytes is clamped at 0 so the unsigned subtraction cannot wrap.
        // find_frame returns an offset relative to from, so from plus it must equal the walked
        // offset exactly.
        uint64_t from = guess >= 8 ? guess - 8 : 0;
        auto found = find_frame(std::span<const uint8_t>(file).subspan(from), s->first);
        ASSERT_TRUE(found);
        EXPECT_EQ(from + *found, offsets[k]);
    }
}

}  // namespace
