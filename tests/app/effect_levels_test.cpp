// "音量均衡": effects heard at one loudness with it on and at their own with it off, levels measured
// in the background and remembered in loudness.ini, a peak kept under -1 dBFS. Heard in the capture
// of what Wine played, at the slider's full volume.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "board/effect_levels.h"
#include "board/play_slot.h"
#include "core/platform/file_io.h"
#include "core/settings/loudness_levels.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"

namespace {

constexpr double kToneHz = 997;
constexpr double kLoud = 0.5, kQuiet = 0.05;  // 20 dB apart
constexpr double kSeconds = 1.5;
constexpr unsigned kMeasuringMs = 30000;
// A stereo sine near 1 kHz measures 20 log10(amplitude) LUFS (one channel at full scale, -3.01).
const double kLevelledAmplitude = std::pow(10.0, -16.0 / 20.0);
const double kCeiling = std::pow(10.0, -1.0 / 20.0);

double db(double linear) { return 20.0 * std::log10(linear); }

// The same tone at rates down to one far below what the loudness meter's filters work at, on slots
// from kFirstRateSlot on.
constexpr uint32_t kRates[] = {44100, 8000, 2000};
constexpr int kFirstRateSlot = 4;
constexpr double kLowToneHz = 440;  // below half of every rate
std::string rate_file(uint32_t rate) { return "tone_" + std::to_string(rate) + ".wav"; }

// A quiet tone with one full-scale frame in its middle: levelling it to -16 LUFS would lift the
// frame far past full scale.
std::vector<uint8_t> spiky_tone() {
    size_t frames = static_cast<size_t>(kSeconds * 44100);
    return make_wav(WavSpec{}, frames, [frames](size_t frame, int) {
        if (frame == frames / 2) return 0.99;
        return 0.02 * std::sin(2 * 3.141592653589793 * kToneHz * static_cast<double>(frame) / 44100.0);
    });
}

class EffectLevelsTest : public ProgramFixture {
protected:
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        write_file(music_folder() + L"\\loud.wav", tone_wav(WavSpec{}, kSeconds, kToneHz, kLoud));
        write_file(music_folder() + L"\\quiet.wav", tone_wav(WavSpec{}, kSeconds, kToneHz, kQuiet));
        write_file(music_folder() + L"\\spiky.wav", spiky_tone());
        // One tone at three rates: telephone-quality effects are common on a board.
        for (uint32_t rate : kRates) write_file(music_folder() + L"\\" + to_utf16(rate_file(rate)), tone_wav(WavSpec{WavSample::s16, 2, rate}, kSeconds, kLowToneHz, kLoud));
        auto record = [](int slot, const std::string& file) {
            return FieldAssignments{{field::slot, StoredNumber(slot)}, {field::title, file}, {field::file, file}};
        };
        std::vector<FieldAssignments> records = {record(1, "loud.wav"), record(2, "quiet.wav"), record(3, "spiky.wav")};
        for (size_t i = 0; i < std::size(kRates); ++i) records.push_back(record(kFirstRateSlot + static_cast<int>(i), rate_file(kRates[i])));
        ASSERT_TRUE(create_store(store_file(), store_password(), records));
        std::string settings = "[playback]\r\nvolume=100\r\nnormalise=" + std::string(normalise_at_start() ? "1" : "0") + "\r\n";
        write_file(settings_path(run_dir.path()), std::vector<uint8_t>(settings.begin(), settings.end()));
    }
    void TearDown() override {
        engine().stop();
        ProgramFixture::TearDown();
    }
    virtual bool normalise_at_start() const { return true; }

    // What slot `slot` sounds like: the steady middle of its tone.
    std::vector<float> heard(int slot) {
        std::vector<float> all = hear(1400, [&] { play_slot(slot); });
        size_t start = std::min(all.size(), first_sound(all, 0.001f) + capture_frames(200));
        size_t end = std::min(all.size(), start + capture_frames(800));
        return std::vector<float>(all.begin() + static_cast<std::ptrdiff_t>(start), all.begin() + static_cast<std::ptrdiff_t>(end));
    }
    double heard_db(int slot) { return db(rms(heard(slot))); }
    std::optional<StoredLevel> remembered(const char* file) const {
        return read_level(load_settings(loudness_path(run_dir.path())), file);
    }
};

class EffectLevelsOffAtStart : public EffectLevelsTest {
protected:
    bool normalise_at_start() const override { return false; }
};

TEST_F(EffectLevelsOffAtStart, TwoTones20dBApartStayApartOffAndComeWithin1dBOn) {
    EXPECT_FALSE(normalise_on());
    EXPECT_NEAR(heard_db(1) - heard_db(2), 20.0, 0.5);
    EXPECT_EQ(std::nullopt, remembered("loud.wav"));  // nothing is measured while it is off

    EXPECT_TRUE(toggle_normalise());
    EXPECT_TRUE(read_playback(load_settings(settings_path(run_dir.path()))).normalise);
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    double loud = heard_db(1), quiet = heard_db(2);
    EXPECT_NEAR(loud, quiet, 1.0);
    EXPECT_NEAR(loud, db(kLevelledAmplitude / std::sqrt(2.0)), 1.0);

    EXPECT_FALSE(toggle_normalise());
    EXPECT_FALSE(read_playback(load_settings(settings_path(run_dir.path()))).normalise);
    EXPECT_NEAR(heard_db(1) - heard_db(2), 20.0, 0.5);
}

TEST_F(EffectLevelsTest, LevelsAreRememberedByPathSizeAndTimeAndAChangedFileIsMeasuredAgain) {
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    std::optional<StoredLevel> loud = remembered("loud.wav");
    ASSERT_TRUE(loud);
    EXPECT_NEAR(loud->integrated, db(kLoud), 0.1);
    EXPECT_NEAR(loud->sample_peak, kLoud, 0.001);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW((music_folder() + L"\\loud.wav").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, loud->stamp.size);
    EXPECT_EQ((uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime, loud->stamp.write_time);

    // Another file under the same name: its first play, before any measurement, is at its own level.
    const double changed = 0.25;
    write_file(music_folder() + L"\\loud.wav", tone_wav(WavSpec{}, kSeconds + 0.1, kToneHz, changed));
    EXPECT_NEAR(heard_db(1), db(changed / std::sqrt(2.0)), 0.5);
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    EXPECT_NEAR(heard_db(1), db(kLevelledAmplitude / std::sqrt(2.0)), 1.0);
    ASSERT_TRUE(remembered("loud.wav"));
    EXPECT_NEAR(remembered("loud.wav")->integrated, db(changed), 0.1);
}

TEST_F(EffectLevelsTest, AnEffectBelow8kHzGetsTheLevelOfTheSameToneAt44100AndIsMeasuredOnlyOnce) {
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    std::optional<StoredLevel> reference = remembered(rate_file(44100).c_str());
    ASSERT_TRUE(reference);
    for (uint32_t rate : {8000u, 2000u}) {
        SCOPED_TRACE(rate);
        // Kept in loudness.ini and read back from it: finite, in range.
        std::optional<StoredLevel> level = remembered(rate_file(rate).c_str());
        ASSERT_TRUE(level);
        EXPECT_NEAR(level->integrated, reference->integrated, 0.5);
        EXPECT_NEAR(level->sample_peak, kLoud, 0.01);
    }
    // Played with the level kept: a click measures nothing again, which would write the file anew.
    const std::wstring levels_file = loudness_path(run_dir.path());
    ASSERT_TRUE(DeleteFileW(levels_file.c_str()));
    // Levelled (turned down from their own level by the same gain), not played at their own.
    double at_44100 = heard_db(kFirstRateSlot);
    EXPECT_LT(at_44100, db(kLoud / std::sqrt(2.0)) - 6.0);
    for (int slot = kFirstRateSlot + 1; slot < kFirstRateSlot + static_cast<int>(std::size(kRates)); ++slot)
        EXPECT_NEAR(heard_db(slot), at_44100, 0.6) << "slot " << slot;
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    EXPECT_FALSE(file_exists(levels_file));
}

TEST_F(EffectLevelsTest, APeakThatWouldPassMinusOnedBFSIsLimited) {
    ASSERT_TRUE(wait_for_effect_levels(kMeasuringMs));
    std::vector<float> all = hear(1400, [&] { play_slot(3); });
    float peak = 0;
    for (float s : all) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, kCeiling + 0.003);
    EXPECT_GE(peak, kCeiling - 0.02);  // the gain is limited, not dropped
    // The tone comes out under the same gain: far below -16 LUFS, as the peak allows no more.
    std::vector<float> tone = heard(3);
    std::erase_if(tone, [](float s) { return std::fabs(s) > 0.1f; });
    EXPECT_NEAR(db(rms(tone)), db(0.02 * kCeiling / 0.99 / std::sqrt(2.0)), 0.5);
}

}  // namespace
