// Volume, stop, pause and continue, and one effect cutting off another, heard in the capture.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_engine.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/ramp.h"
#include "tests/audio/wav_writer.h"

namespace {

// The engine keeps its volume for later streams: a test that changes it leaves it at full volume.
struct FullVolumeAfterwards {
    ~FullVolumeAfterwards() { engine().set_volume(100); }
};

TEST(EngineTransport, VolumeScalesTheAmplitude) {
    FullVolumeAfterwards restore;
    TempDir dir;
    auto path = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.5, 1000, 0.8));
    auto loudness = [&](int level) {
        auto heard = hear(650, [&] {
            engine().play_file(path, 1);
            engine().set_volume(level);
        });
        // The first block went to the device before the volume was set: measure after it.
        auto sound = sounding_blocks(heard);
        return rms(std::span<const float>(sound).subspan(capture_frames(100), capture_frames(300)));
    };
    double full = loudness(100);
    EXPECT_NEAR(full, 0.8 / std::sqrt(2.0), 0.01);
    for (int level : {50, 10, 1}) {
        SCOPED_TRACE(level);
        EXPECT_NEAR(loudness(level) / full, level / 100.0, 0.003 + level / 100.0 * 0.01);
    }
}

TEST(EngineTransport, ANewStreamSoundsAtTheLastVolumeFromItsFirstSample) {
    FullVolumeAfterwards restore;
    TempDir dir;
    // Short enough that each has died away before the next starts.
    auto path = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.1, 1000, 0.8));
    // The first 10 ms of sound: the device's first queue.
    auto opening = [&](int level) {
        engine().set_volume(level);
        auto heard = hear(300, [&] { engine().play_file(path, 1); });
        size_t start = first_sound(heard);
        EXPECT_LT(start + capture_frames(10), heard.size());
        return rms(std::span<const float>(heard).subspan(std::min(start, heard.size() - capture_frames(10)), capture_frames(10)));
    };
    double full = opening(100);
    EXPECT_NEAR(full, 0.8 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(opening(50) / full, 0.5, 0.02);
    EXPECT_NEAR(opening(100) / full, 1.0, 0.02);
}

TEST(EngineTransport, VolumeChangesApplyToThePlayingStream) {
    FullVolumeAfterwards restore;
    TempDir dir;
    auto path = write_test_file(dir, L"tone.wav", tone_wav(kExact, 1.0, 800, 0.8));
    uint64_t mark = capture().mark();
    engine().play_file(path, 1);
    engine().set_volume(100);
    Sleep(400);
    engine().set_volume(50);
    auto sound = sounding_blocks(capture_channel(capture().read(mark, capture_frames(1300)), 0));
    ASSERT_GT(sound.size(), capture_frames(900));
    double before = rms(std::span<const float>(sound).subspan(capture_frames(50), capture_frames(200)));
    double after = rms(std::span<const float>(sound).subspan(sound.size() - capture_frames(250), capture_frames(200)));
    EXPECT_NEAR(after / before, 0.5, 0.01);
}

TEST(EngineTransport, StopOrPauseThenResumeContinuesAtTheSameSample) {
    struct Case {
        const char* how;
        int (AudioEngine::*halt)();
        int activity;  // is_active while halted
    };
    const Case cases[] = {{"stop", &AudioEngine::stop, 0}, {"pause", &AudioEngine::pause, 3}};
    TempDir dir;
    const size_t frames = 44100;
    auto path = write_test_file(dir, L"ramp.wav", ramp_wav(frames));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        uint64_t mark = capture().mark();
        ASSERT_TRUE(engine().play_file(path, 1));
        Sleep(300);
        EXPECT_TRUE((engine().*c.halt)());
        EXPECT_EQ(engine().is_active(), c.activity);
        Sleep(100);  // the device's queue drains: what it held has been heard
        int halted_at = engine().position();
        Sleep(300);
        EXPECT_EQ(engine().position(), halted_at);
        EXPECT_GE(halted_at, 3);
        EXPECT_TRUE(engine().resume());
        EXPECT_TRUE(engine().is_sounding());
        auto heard = left(capture().read(mark, capture_frames(1000 + 700 + 400)));

        // Every frame once, in order: nothing lost, nothing repeated, whatever the gap.
        HeardRamp ramp = hear_ramp(heard);
        ASSERT_EQ(ramp.sound.size(), frames);
        EXPECT_EQ(ramp.first_wrong(frames), frames);
        EXPECT_GE(ramp.longest_gap, capture_frames(250));  // it did stand still
    }
}

TEST(EngineTransport, ASecondPlayCutsOffTheFirstAtOnce) {
    TempDir dir;
    auto long_tone = write_test_file(dir, L"long.wav", tone_wav(kExact, 3.0, 440));
    auto short_tone = write_test_file(dir, L"short.wav", tone_wav(kExact, 0.4, 1000));
    uint64_t mark = capture().mark();
    engine().play_file(long_tone, 1);
    Sleep(300);
    engine().play_file(short_tone, 1);
    auto heard = capture_channel(capture().read(mark, capture_frames(1500)), 0);

    // Window by window: 440 Hz, then 1000 Hz, and the first tone never comes back.
    const size_t window = 2048;
    size_t start = first_sound(heard), end = end_of_sound(heard);
    ASSERT_LT(start, end);
    std::vector<double> tones;
    for (size_t at = start; at + window <= end; at += window)
        tones.push_back(dominant_frequency(std::span<const float>(heard).subspan(at, window)));
    auto first_high = std::find_if(tones.begin(), tones.end(), [](double f) { return std::fabs(f - 1000) < 30; });
    ASSERT_NE(first_high, tones.end());
    EXPECT_GE(first_high - tones.begin(), 3);  // the first tone did play for a while
    EXPECT_NEAR(tones.front(), 440, 30);
    for (auto it = first_high + 1; it != tones.end(); ++it) EXPECT_NEAR(*it, 1000, 30);
    // From the switch on, the second tone's length is heard, and nothing else.
    size_t switch_frame = start + static_cast<size_t>(first_high - tones.begin()) * window;
    EXPECT_NEAR(sounding_seconds(std::span<const float>(heard).subspan(switch_frame)), 0.4, 0.06);
}

TEST(EngineTransport, UnplayableFilesGiveNoStreamAndSilence) {
    TempDir dir;
    auto playing = write_test_file(dir, L"playing.wav", tone_wav(kExact, 3.0, 500));
    std::vector<uint8_t> noise(4096);
    uint32_t seed = 12345;
    for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    std::vector<uint8_t> fake_mp3 = noise;  // starts like a frame, continues as noise
    fake_mp3[0] = 0xFF, fake_mp3[1] = 0xFB, fake_mp3[2] = 0x90, fake_mp3[3] = 0x64;
    auto wav = tone_wav(kExact, 0.5, 700);
    std::vector<uint8_t> header_only(wav.begin(), wav.begin() + 40);
    std::string text = "This is not audio at all.\r\n";

    struct Case {
        const char* what;
        std::wstring path;
    };
    const Case cases[] = {
        {"missing", dir.file(L"missing.mp3")},
        {"empty", write_test_file(dir, L"empty.mp3", {})},
        {"noise", write_test_file(dir, L"noise.mp3", noise)},
        {"one frame header, then noise", write_test_file(dir, L"fake.mp3", fake_mp3)},
        {"WAVE header without samples", write_test_file(dir, L"header.wav", header_only)},
        {"text", write_test_file(dir, L"text.wav", std::vector<uint8_t>(text.begin(), text.end()))},
        {"a folder", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine().play_file(playing, 1);
        Sleep(100);
        uint64_t mark = capture().mark();
        EXPECT_FALSE(engine().play_file(c.path, 1));
        EXPECT_EQ(engine().stream(), 0u);
        EXPECT_EQ(engine().length(), 0);
        EXPECT_EQ(engine().position(), 0);
        EXPECT_EQ(engine().is_active(), 0);
        EXPECT_FALSE(engine().resume());
        // Whatever the device still held of the tone, then nothing.
        auto heard = capture_channel(capture().read(mark, capture_frames(400)), 0);
        EXPECT_TRUE(is_silent(std::span<const float>(heard).subspan(capture_frames(60))));
    }
}

}  // namespace
