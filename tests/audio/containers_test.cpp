// Recognising containers by their bytes, and Ogg Vorbis decoded by stb_vorbis.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/decoding/audio_container.h"
#include "audio/decoding/vorbis_stream.h"
#include "tests/audio/fixture_files.h"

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

}  // namespace
