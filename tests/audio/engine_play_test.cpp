// Real audio through bass.dll and the AudioEngine, heard in the ALSA capture file: every decoder,
// every way of naming the audio, and both ways of naming the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_engine.h"
#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/loopback_http_server.h"
#include "tests/audio/wav_writer.h"

namespace {

// Each layout is written fresh by tone_wav as 0.4 s of its tone and played through device number
// 1.
TEST(EnginePlay, WaveTonesOfEveryPcmAndFloatLayoutComeOutAtTheirFrequency) {
    struct Case {
        WavSpec spec;
        double hz;
    };
    const Case cases[] = {
        {{WavSample::s16, 2, 44100}, 1000},       {{WavSample::u8, 1, 22050}, 440},
        {{WavSample::s24, 2, 48000}, 1500},       {{WavSample::s32, 1, 32000}, 700},
        {{WavSample::f32, 2, 44100}, 2000},       {{WavSample::f64, 1, 16000}, 500},
        {{WavSample::s16, 2, 44100, true}, 1250}, {{WavSample::f32, 6, 96000, true}, 3000},
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        // A file of its own each: the one playing stays open until the next play.
        auto path = write_test_file(dir, L"tone" + std::to_wstring(++n) + L".wav", tone_wav(c.spec, 0.4, c.hz));
        // The capture runs for 600 ms around the play, longer than the 0.4 s tone, so the whole
        // tone and its end fall inside what is heard.
        auto heard = hear(600, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
        // Sample rates other than the device's are converted: allow for the interpolation.
        expect_tone(heard, c.hz, 2.0);
    }
}

// Committed fixtures of each MPEG version and each WAV coding, played straight from their fixture
// paths.
TEST(EnginePlay, CompressedAudioComesOutAtItsFrequency) {
    struct Case {
        const char* file;
        double hz;
    };
    const Case cases[] = {
        {"mpeg1_cbr_44100_1000hz.mp3", 1000}, {"mpeg1_vbr_32000_1200hz.mp3", 1200}, {"mpeg2_vbr_22050_660hz.mp3", 660},
        {"mpeg2_cbr_24000_750hz.mp3", 750},   {"mpeg25_cbr_11025_440hz.mp3", 440},  {"mpeg25_vbr_8000_330hz.mp3", 330},
        {"tagged_44100_880hz.mp3", 880},      {"ima_adpcm_8000_600hz.wav", 600},   {"ms_adpcm_8000_600hz.wav", 600},
        {"mulaw_8000_600hz.wav", 600},        {"alaw_8000_600hz.wav", 600},        {"gsm_8000_600hz.wav", 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto heard = hear(750, [&] { EXPECT_TRUE(engine().play_file(fixture_wpath(c.file), 1)); });
        // The compressed cases allow 3 Hz where the uncompressed WAV cases allow 2, and
        // expect_tone raises either tolerance to the share a starved device may cost.
        expect_tone(heard, c.hz, 3.0);
    }
}

// Device -1 asks for the system's default rather than a numbered endpoint.
TEST(EnginePlay, DefaultDeviceMinusOnePlays) {
    TempDir dir;
    auto path = write_test_file(dir, L"tone.wav", tone_wav({WavSample::s16, 2, 44100}, 0.3, 900));
    auto heard = hear(500, [&] { EXPECT_TRUE(engine().play_file(path, -1)); });
    expect_tone(heard, 900, 2.0);
}

TEST(EnginePlay, FileNamesOutsideTheSystemCodePlay) {
    // Chinese and Korean together: no ANSI code page holds both.
    TempDir dir;
    // The UTF-8 literal is widened by to_utf16, so the path reaches play_file as UTF-16 with both
    // scripts intact.
    auto path = write_test_file(dir, to_utf16("音效-효과음.wav"), tone_wav({WavSample::s16, 2, 44100}, 0.3, 1100));
    auto heard = hear(500, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
    expect_tone(heard, 1100, 2.0);
}

TEST(EnginePlay, AudioInMemoryPlays) {
    static const auto wav = tone_wav({WavSample::s16, 1, 44100}, 0.3, 1300);  // outlives the stream
    auto heard = hear(500, [&] { EXPECT_TRUE(engine().play_memory(wav, 1)); });
    expect_tone(heard, 1300, 2.0);
    // Static like the WAV above, so the bytes stay alive while a stream made from them may still
    // be playing; value() throws if the fixture cannot be read.
    static const auto mp3 = read_file(fixture_wpath("mpeg1_cbr_44100_1000hz.mp3")).value();
    heard = hear(700, [&] { EXPECT_TRUE(engine().play_memory(mp3, 1)); });
    expect_tone(heard, 1000, 3.0);
}

TEST(EnginePlay, UrlStreamsPlayFromALoopbackServer) {
    auto wav = tone_wav({WavSample::s16, 2, 44100}, 0.4, 1400);
    auto mp3 = read_file(fixture_wpath("mpeg2_vbr_22050_660hz.mp3")).value();
    LoopbackHttpServer server({{"/tone.wav", wav}, {"/tone.mp3", mp3}});
    // A port of zero would mean the server never started listening, and every request below would
    // fail.
    ASSERT_TRUE(server.port());

    auto heard = hear(600, [&] { EXPECT_TRUE(engine().play_url(server.url("/tone.wav"), 1)); });
    expect_tone(heard, 1400, 2.0);
    // The 44 subtracted is taken as the header, leaving the data bytes: 0.4 s of 16-bit stereo at
    // 44100 Hz is 70560 bytes, and integer division by 10000 expects a length of 7.
    EXPECT_EQ(engine().length(), static_cast<int>(wav.size() - 44) / 10000);

    heard = hear(750, [&] { EXPECT_TRUE(engine().play_url(server.url("/tone.mp3"), 1)); });
    expect_tone(heard, 660, 3.0);

    // A path the server does not hold must be refused, and the engine is then left with no stream.
    EXPECT_FALSE(engine().play_url(server.url("/missing.mp3"), 1));
    EXPECT_EQ(engine().stream(), 0u);
}

}  // namespace
