// Real audio through bass.dll and the AudioEngine, heard in the ALSA capture file.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_engine.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/wav_writer.h"

namespace {

TEST(EnginePlay, WavToneComesOutAtItsFrequency) {
    TempDir dir;
    auto path = write_test_file(dir, L"tone.wav", tone_wav({WavSample::s16, 2, 44100}, 0.5, 1000));
    auto heard = hear(700, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
    size_t start = first_sound(heard);
    ASSERT_LT(start, heard.size());
    std::span<const float> sound(heard.data() + start, heard.size() - start);
    EXPECT_NEAR(dominant_frequency(sound), 1000.0, 2.0);
    EXPECT_NEAR(rms(sound.first(capture_frames(400))), 0.5 / std::sqrt(2.0), 0.02);
}

}  // namespace
