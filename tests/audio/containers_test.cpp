// Recognising containers by their bytes, and Ogg Vorbis decoded by stb_vorbis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/decoding/audio_container.h"
#include "audio/decoding/vorbis_stream.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/long_ogg.h"

namespace {

TEST(AudioContainer, EachFixtureIsRecognisedByItsBytes) {
    struct Case {
        const char* file;
        AudioContainer container;
    };
    const Case cases[] = {
        {"ima_adpcm_8000_600hz.wav", AudioContainer::wave}, {"aiff_32000_523hz.aiff", AudioContainer::aiff},
        {"aifc_22050_466hz.aifc", AudioContainer::aiff},    {"vorbis_44100_784hz.ogg", AudioContainer::ogg_vorbis},
        {"opus_48000_880hz.opus", AudioContainer::ogg_other}, {"flac_48000_659hz.flac", AudioContainer::flac},
        {"aac_44100_698hz.m4a", AudioContainer::mp4},       {"alac_44100_587hz.m4a", AudioContainer::mp4},
        {"mpeg1_cbr_44100_1000hz.mp3", AudioContainer::unknown},  // MPEG audio is found by its frames
        {"tagged_44100_880hz.mp3", AudioContainer::unknown},
    };
    for (const auto& c : cases) {
        auto bytes = fixture_bytes(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(sniff_container(bytes), c.container) << c.file;
    }
    const uint8_t adts[] = {0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC};
    EXPECT_EQ(sniff_container(adts), AudioContainer::adts);
    const uint8_t mp3_frame[] = {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00, 0x00};
    EXPECT_EQ(sniff_container(mp3_frame), AudioContainer::unknown);
    EXPECT_EQ(sniff_container({}), AudioContainer::unknown);
}

// The length of the tone's period in frames, from its zero crossings upward.
double measured_hz(const std::vector<float>& mono, uint32_t rate) {
    std::vector<size_t> ups;
    for (size_t i = 1; i < mono.size(); ++i)
        if (mono[i - 1] < 0 && mono[i] >= 0) ups.push_back(i);
    if (ups.size() < 2) return 0;
    return static_cast<double>(ups.size() - 1) * rate / static_cast<double>(ups.back() - ups.front());
}

TEST(VorbisStream, DecodesTheToneAtItsLengthAndPitch) {
    auto file = fixture_bytes("vorbis_44100_784hz.ogg");
    auto stream = VorbisStream::open(file);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->channels(), 2);
    EXPECT_EQ(stream->sample_rate(), 44100u);
    EXPECT_EQ(stream->frame_count(), 22050u);

    std::vector<float> frames(30000 * 2);
    size_t n = stream->decode(frames.data(), 30000);
    EXPECT_EQ(n, 22050u);
    std::vector<float> left;
    for (size_t i = 0; i < n; ++i) left.push_back(frames[2 * i]);
    EXPECT_NEAR(measured_hz(left, 44100), 784, 2);
    EXPECT_EQ(stream->decode(frames.data(), 100), 0u);

    // Back to the middle: the rest is half the tone.
    ASSERT_TRUE(stream->seek(11025));
    EXPECT_EQ(stream->decode(frames.data(), 30000), 22050u - 11025u);
}

TEST(VorbisStream, DamagedStreamsAreRefusedOrEndEarly) {
    const auto file = fixture_bytes("vorbis_44100_784hz.ogg");
    std::vector<float> frames(4096 * 2);
    // Cut short anywhere: refused, or decoded no further than the whole file.
    for (size_t n = 0; n < file.size(); n += 97) {
        std::span<const uint8_t> cut(file.data(), n);
        auto stream = VorbisStream::open(cut);
        if (!stream) continue;
        size_t total = 0;
        while (size_t got = stream->decode(frames.data(), 4096)) total += got;
        EXPECT_LE(total, 22050u) << n;
    }
    // Damage in the setup header (the third packet, in the second page): refused or decodable.
    for (size_t at = 60; at < std::min<size_t>(file.size(), 4000); at += 13) {
        auto bytes = file;
        bytes[at] ^= 0x5A;
        auto stream = VorbisStream::open(bytes);
        if (stream) stream->decode(frames.data(), 4096);
    }
    const uint8_t opus_head[] = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 1, 19, 'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'};
    EXPECT_FALSE(VorbisStream::open(opus_head));
    EXPECT_FALSE(VorbisStream::open({}));
}

// Every frame of a stream, interleaved, decoded from its start.
std::vector<float> decode_all(VorbisStream& stream) {
    std::vector<float> all;
    std::vector<float> piece(4096 * static_cast<size_t>(stream.channels()));
    while (size_t n = stream.decode(piece.data(), 4096)) all.insert(all.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(stream.channels())));
    return all;
}

// Bytes in memory, read through a counter of what was read.
struct CountedBytes {
    std::vector<uint8_t> bytes;
    uint64_t read = 0;
    size_t largest_read = 0;

    ReadBytes reader() {
        return [this, from = memory_reader(bytes)](uint64_t offset, void* to, size_t n) {
            size_t got = from(offset, to, n);
            read += got;
            largest_read = std::max(largest_read, got);
            return got;
        };
    }
};

TEST(VorbisStream, ASeekGoesOnWithExactlyTheFramesADecodeFromTheStartGivesThere) {
    // 22 s at 16 kHz: seeks beyond the first seconds start from a page found in the file.
    auto file = fixture_bytes("vorbis_16000_620hz_22s.ogg");
    auto whole = VorbisStream::open(file);
    ASSERT_TRUE(whole);
    std::vector<float> reference = decode_all(*whole);
    size_t channels = static_cast<size_t>(whole->channels());
    uint64_t frames = reference.size() / channels;
    ASSERT_EQ(frames, whole->frame_count());
    auto stream = VorbisStream::open(file);
    ASSERT_TRUE(stream);
    // Forwards and backwards, near pages' ends and the stream's.
    for (uint64_t target : {uint64_t{100000}, uint64_t{0}, uint64_t{1}, uint64_t{64000}, uint64_t{64001}, uint64_t{250007}, uint64_t{176000},
                            frames - 5000, uint64_t{16000}, frames - 1, frames}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(stream->seek(target));
        std::vector<float> rest = decode_all(*stream);
        ASSERT_EQ(rest.size(), reference.size() - target * channels);
        for (size_t i = 0; i < rest.size(); ++i) ASSERT_EQ(rest[i], reference[target * channels + i]) << "sample " << i;
    }
    EXPECT_FALSE(stream->seek(frames + 1));
}

TEST(VorbisStream, ALongFileIsReadAFewPagesAtATime) {
    // Half a second made 1,000 times longer: 8 minutes, 5 MB.
    const uint64_t copies = 1000;
    CountedBytes file{long_ogg(fixture_bytes("vorbis_44100_784hz.ogg"), copies)};
    auto stream = VorbisStream::open(file.reader(), file.bytes.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->frame_count(), copies * 22050);
    std::vector<float> start(44100 * 2);
    ASSERT_EQ(stream->decode(start.data(), 44100), 44100u);
    // Its headers, its last pages for the length, and a second of audio.
    EXPECT_LT(file.read, 256u * 1024);
    EXPECT_LE(file.largest_read, kLargestOggPage);

    // Three quarters in: found by halving, a few dozen pages looked at.
    file.read = 0;
    uint64_t target = stream->frame_count() * 3 / 4;
    ASSERT_TRUE(stream->seek(target));
    std::vector<float> there(44100 * 2);
    ASSERT_EQ(stream->decode(there.data(), 44100), 44100u);
    EXPECT_LT(file.read, 1024u * 1024);
    std::vector<float> left;
    for (size_t i = 0; i < 44100; ++i) left.push_back(there[2 * i]);
    EXPECT_NEAR(measured_hz(left, 44100), 784, 2);
    for (float s : there) ASSERT_LE(std::fabs(s), 1.0f);

    // On to its end. Each copy's last packet, no longer the stream's, gives its frames whole
    // (a few hundred more than its page counts).
    uint64_t rest = 44100;
    while (size_t n = stream->decode(there.data(), 44100)) rest += n;
    uint64_t to_end = stream->frame_count() - target;
    EXPECT_GE(rest, to_end);
    EXPECT_LE(rest, to_end + to_end / 50);
}

TEST(VorbisStream, APageDamagedInTheMiddleIsSkippedAndTheRestPlays) {
    const uint64_t copies = 40;
    auto file = long_ogg(fixture_bytes("vorbis_44100_784hz.ogg"), copies);
    // Every capture pattern in the middle third spoiled.
    for (size_t at = file.size() / 3; at + 4 < file.size() * 2 / 3; ++at)
        if (std::memcmp(&file[at], "OggS", 4) == 0) file[at + 3] = 'X';
    auto stream = VorbisStream::open(file);
    ASSERT_TRUE(stream);
    std::vector<float> all = decode_all(*stream);
    uint64_t frames = all.size() / 2;
    EXPECT_GT(frames, copies * 22050 / 2);
    EXPECT_LE(frames, copies * 22050 + 22050);
}

}  // namespace
