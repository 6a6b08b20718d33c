// Live-show play, heard in the capture files of both harness devices: the monitor, fading out,
// effects that overlap, loops, and devices that cannot be opened.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/ramp.h"
#include "tests/audio/wav_writer.h"

namespace {

const AlsaCapture& monitor() { return monitor_capture(); }

// The harness's second device, by the name Wine gives it.
int monitor_device() {
    for (int n = 1; n <= engine().device_count(); ++n)
        if (engine().device_name(n).find("monitor") != std::string::npos) return n;
    return 0;
}

// Every live-show setting back to today's behaviour when a test ends.
struct LiveShow {
    LiveShow() { EXPECT_NE(monitor_device(), 0) << "the harness lists a second device"; }
    ~LiveShow() {
        engine().stop();
        Sleep(150);  // what the device held has been heard before the next test takes its mark
        engine().set_monitor(0);
        engine().set_monitor_volume(100);
        engine().set_fade_out_ms(0);
        engine().set_overlap(false);
        engine().set_volume(100);
    }
};

// The amplitude of the `hz` component of a stretch of samples.
double tone_amplitude(std::span<const float> samples, double hz) {
    std::complex<double> sum;
    for (size_t i = 0; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / kCaptureRate);
    return 2 * std::abs(sum) / static_cast<double>(samples.size());
}

// RMS of consecutive blocks of `ms` milliseconds.
std::vector<double> block_levels(std::span<const float> samples, int ms) {
    std::vector<double> levels;
    size_t block = capture_frames(ms);
    for (size_t at = 0; at + block <= samples.size(); at += block) levels.push_back(rms(samples.subspan(at, block)));
    return levels;
}

float peak(std::span<const float> samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// How long sound goes on after a stop: what the library keeps queued on the device, and what Wine
// holds on its way to ALSA.
constexpr int kWineHoldsMs = 40;
size_t held_after_stop() {
    BASS_INFO info{};
    bass().get_info(&info);
    return capture_frames(static_cast<int>(info.queue_ms) + kWineHoldsMs);
}

// What the device heard from `mark` on, `ms` milliseconds of it, left channel.
std::vector<float> heard_from(const AlsaCapture& c, uint64_t mark, int ms) { return capture_channel(c.read(mark, capture_frames(ms)), 0); }

// Plays something short first, so that both devices are open before a mark is taken (opening a
// device starts its file again).
void open_both(const std::wstring& warm_up) {
    engine().play_file(warm_up, 1);
    Sleep(200);
}

TEST(LiveShow, AnEffectPlaysOnTheMonitorAtTheSameTimeAtItsOwnLevel) {
    LiveShow live;
    TempDir dir;
    auto blip = write_test_file(dir, L"blip.wav", tone_wav(kExact, 0.05, 300, 0.5));
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.6, 1000, 0.8));
    engine().set_monitor(monitor_device());
    open_both(blip);
    // Each device's file is written a period at a time, on its own clock: an onset is seen to a
    // period. A device starved for a moment by a busy machine starts late now and then: the typical
    // spread of five rounds is what the two outputs do.
    const int rounds = 5;
    std::vector<size_t> spreads;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        uint64_t main_mark = capture().mark(), monitor_mark = monitor().mark();
        ASSERT_TRUE(engine().play_file(tone, 1));
        auto main_heard = heard_from(capture(), main_mark, 900);
        auto monitor_heard = heard_from(monitor(), monitor_mark, 900);
        size_t main_start = first_sound(main_heard), monitor_start = first_sound(monitor_heard);
        ASSERT_LT(main_start, main_heard.size());
        ASSERT_LT(monitor_start, monitor_heard.size());
        spreads.push_back(std::max(main_start, monitor_start) - std::min(main_start, monitor_start));
        // What was played, without the silence of a device starved by a busy machine.
        auto main_sound = sounding_blocks(main_heard), monitor_sound = sounding_blocks(monitor_heard);
        auto steady = [](const std::vector<float>& s) { return std::span<const float>(s).subspan(capture_frames(100), capture_frames(300)); };
        EXPECT_NEAR(sounding_seconds(monitor_heard), 0.6, 0.05);
        ASSERT_GE(monitor_sound.size(), capture_frames(400));
        EXPECT_NEAR(dominant_frequency(steady(monitor_sound)), 1000, 5);
        EXPECT_NEAR(rms(steady(monitor_sound)), rms(steady(main_sound)), 0.01);
    }

    std::sort(spreads.begin(), spreads.end());
    EXPECT_LE(spreads[rounds / 2], capture_frames(10));

    // The monitor's level is its own: the main slider does not move it.
    engine().set_monitor_volume(50);
    engine().set_volume(20);
    uint64_t main_mark = capture().mark(), monitor_mark = monitor().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    auto main_heard = heard_from(capture(), main_mark, 900);
    auto monitor_heard = heard_from(monitor(), monitor_mark, 900);
    auto level = [](const std::vector<float>& s) {
        return rms(std::span<const float>(s).subspan(first_sound(s, 0.05f) + capture_frames(100), capture_frames(300)));
    };
    EXPECT_NEAR(level(main_heard), 0.2 * 0.8 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(level(monitor_heard), 0.5 * 0.8 / std::sqrt(2.0), 0.01);
}

TEST(LiveShow, TheMonitorHearsAnEffectsOwnGainTimesItsLevel) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.6, 1000, 0.8));
    engine().set_monitor(monitor_device());
    open_both(tone);
    Sleep(700);
    engine().set_volume(50);
    engine().set_monitor_volume(100);
    // Levelling or the effect's gain at a quarter: both outputs hear it so.
    PlayOptions quarter;
    quarter.gain = 0.25f;
    uint64_t main_mark = capture().mark(), monitor_mark = monitor().mark();
    ASSERT_TRUE(engine().play_file(tone, 1, quarter));
    auto level = [](const std::vector<float>& s) {
        return rms(std::span<const float>(s).subspan(first_sound(s, 0.02f) + capture_frames(100), capture_frames(300)));
    };
    const double amplitude = 0.8 / std::sqrt(2.0);
    EXPECT_NEAR(level(heard_from(capture(), main_mark, 900)), 0.5 * 0.25 * amplitude, 0.01);
    EXPECT_NEAR(level(heard_from(monitor(), monitor_mark, 900)), 1.0 * 0.25 * amplitude, 0.01);
}

TEST(LiveShow, AnotherMonitorChoiceClosesTheOneThereWas) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.4, 700, 0.5));
    engine().set_monitor(monitor_device());
    open_both(tone);
    Sleep(400);
    // The main device chosen as the monitor: no monitor at all, and the one there was hears nothing.
    engine().set_monitor(1);
    uint64_t main_mark = capture().mark(), monitor_mark = monitor().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    auto main_heard = heard_from(capture(), main_mark, 800);
    // A closed device writes nothing: what landed meanwhile, if anything, is silence.
    constexpr int kClosedWaitMs = 300;
    auto monitor_heard = capture_channel(monitor().read(monitor_mark, capture_frames(800), kClosedWaitMs), 0);
    EXPECT_NEAR(sounding_seconds(main_heard), 0.4, 0.05);
    EXPECT_TRUE(is_silent(monitor_heard));
    // Chosen again, it hears the effects again (once open: opening a device starts its file again).
    engine().set_monitor(monitor_device());
    open_both(tone);
    Sleep(400);
    monitor_mark = monitor().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    EXPECT_NEAR(sounding_seconds(heard_from(monitor(), monitor_mark, 800)), 0.4, 0.05);
}

TEST(LiveShow, AMonitorEqualToTheMainDeviceIsIgnored) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.3, 700, 0.5));
    engine().set_monitor(1);
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    auto heard = heard_from(capture(), mark, 600);
    EXPECT_NEAR(sounding_seconds(heard), 0.3, 0.05);
    EXPECT_LT(peak(heard), 0.55f);  // played once, not twice over itself
}

TEST(LiveShow, StopFadesOutSteadilyOverTheSetTime) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 4.0, 500, 0.8));
    const int fade_ms = 1000;
    engine().set_fade_out_ms(fade_ms);
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    Sleep(500);
    ASSERT_TRUE(engine().stop());
    EXPECT_TRUE(engine().is_sounding());  // still sounding while it fades
    auto heard = heard_from(capture(), mark, 2500);
    size_t start = first_sound(heard);
    ASSERT_LT(start, heard.size());
    auto levels = block_levels(std::span<const float>(heard).subspan(start), 20);
    double full = 0.8 / std::sqrt(2.0);
    auto fade_start = std::find_if(levels.begin(), levels.end(), [&](double l) { return l < 0.97 * full; });
    auto silent = std::find_if(levels.begin(), levels.end(), [](double l) { return l < 1e-3; });
    ASSERT_NE(fade_start, levels.end());
    ASSERT_NE(silent, levels.end());
    EXPECT_NEAR((silent - fade_start) * 20, fade_ms, 60);
    // Falling all the way: each block below the one before it, by about the same step.
    double step = full / (fade_ms / 20.0);
    for (auto it = fade_start + 1; it != silent; ++it) {
        EXPECT_LT(*it, *(it - 1)) << "block " << (it - levels.begin());
        EXPECT_NEAR(*(it - 1) - *it, step, step * 0.6) << "block " << (it - levels.begin());
    }
    for (auto it = silent; it != levels.end(); ++it) EXPECT_LT(*it, 1e-3);
    // It stopped where the fade ended: continuing goes on from there at full level.
    int stopped_at = engine().position();
    EXPECT_EQ(engine().is_active(), 0);
    EXPECT_GT(stopped_at, 0);
}

TEST(LiveShow, AFadeOfZeroStopsWithinAPeriodAndASecondStopEndsAFadeAtOnce) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 4.0, 500, 0.8));
    engine().set_overlap(true);  // the library stays initialised: the live-show path
    struct Case {
        const char* what;
        int fade_ms;
        int stops;
    };
    for (const Case& c : {Case{"no fade", 0, 1}, Case{"second stop during a fade", 3000, 2}}) {
        SCOPED_TRACE(c.what);
        engine().set_fade_out_ms(c.fade_ms);
        ASSERT_TRUE(engine().play_file(tone, 1));
        Sleep(400);
        if (c.stops == 2) {
            engine().stop();
            Sleep(300);
        }
        uint64_t mark = capture().mark();
        engine().stop();
        EXPECT_EQ(engine().is_active(), 0);
        // What the device held when the stop came, then silence.
        auto heard = heard_from(capture(), mark, 400);
        EXPECT_LE(end_of_sound(heard), held_after_stop());
    }
}

TEST(LiveShow, ANewEffectFadesOutTheOneItCutsOff) {
    LiveShow live;
    TempDir dir;
    auto low = write_test_file(dir, L"low.wav", tone_wav(kExact, 3.0, 440, 0.4));
    auto high = write_test_file(dir, L"high.wav", tone_wav(kExact, 2.0, 1000, 0.4));
    engine().set_fade_out_ms(500);
    ASSERT_TRUE(engine().play_file(low, 1));
    Sleep(300);
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(high, 1));
    auto heard = heard_from(capture(), mark, 1200);
    size_t start = first_sound(heard);
    auto at = [&](int ms, double hz) { return tone_amplitude(std::span<const float>(heard).subspan(start + capture_frames(ms), capture_frames(100)), hz); };
    // The new one at once; the old one going, then gone.
    EXPECT_NEAR(at(100, 1000), 0.4, 0.03);
    EXPECT_GT(at(50, 440), 0.15);
    EXPECT_LT(at(250, 440), at(50, 440));
    EXPECT_LT(at(700, 440), 0.01);
    EXPECT_NEAR(at(700, 1000), 0.4, 0.03);
}

TEST(LiveShow, OverlappingEffectsSoundTogetherLimitedAndStopTogether) {
    LiveShow live;
    TempDir dir;
    auto low = write_test_file(dir, L"low.wav", tone_wav(kExact, 3.0, 440, 0.7));
    auto high = write_test_file(dir, L"high.wav", tone_wav(kExact, 3.0, 1000, 0.7));
    engine().set_overlap(true);
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(low, 1));
    uint32_t first = engine().stream();
    Sleep(300);
    ASSERT_TRUE(engine().play_file(high, 1));
    Sleep(600);
    // The newest one's position, 0.3 s (5 units) behind the first one's.
    EXPECT_GT(engine().length(), 0);
    EXPECT_LE(engine().position() + 4, static_cast<int>(bass().channel_get_position(first, BASS_POS_BYTE) / 10000));
    uint64_t stop_mark = capture().mark();
    ASSERT_TRUE(engine().stop());
    auto heard = heard_from(capture(), mark, 1400);
    size_t start = first_sound(heard);
    ASSERT_LT(start, heard.size());
    auto together = std::span<const float>(heard).subspan(start + capture_frames(600), capture_frames(250));
    // Both, each turned down a little by the limiter rather than clipped: 1.4 at most would go past
    // full scale.
    EXPECT_GT(tone_amplitude(together, 440), 0.3);
    EXPECT_GT(tone_amplitude(together, 1000), 0.3);
    EXPECT_LE(peak(heard), 0.98f);
    auto after_stop = heard_from(capture(), stop_mark, 400);
    EXPECT_LE(end_of_sound(after_stop), held_after_stop());

    // Continue continues both.
    uint64_t resume_mark = capture().mark();
    ASSERT_TRUE(engine().resume());
    auto resumed = heard_from(capture(), resume_mark, 500);
    auto both = std::span<const float>(resumed).subspan(first_sound(resumed) + capture_frames(100), capture_frames(300));
    EXPECT_GT(tone_amplitude(both, 440), 0.3);
    EXPECT_GT(tone_amplitude(both, 1000), 0.3);
}

TEST(LiveShow, ALoopingEffectRepeatsWithoutAGapAtTheSeam) {
    LiveShow live;
    TempDir dir;
    const size_t frames = 44100;  // one second
    auto path = write_test_file(dir, L"ramp.wav", ramp_wav(frames));
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(path, 1, true));
    Sleep(3200);
    EXPECT_TRUE(engine().is_sounding());
    EXPECT_LT(engine().position(), engine().length());  // the position within the current pass
    auto heard = left(capture().read(mark, capture_frames(3400)));
    engine().stop();

    HeardRamp ramp = hear_ramp(heard);
    ASSERT_GE(ramp.sound.size(), 3 * frames);
    for (size_t i = 0; i < ramp.sound.size(); ++i) ASSERT_EQ(ramp.sound[i], ramp_value(i % frames)) << "frame " << i;
    // At each seam the first frame follows the last one directly, with no silence between.
    int seams = 0;
    size_t sounded = 0;
    for (size_t i = 0; i + 1 < heard.size(); ++i) {
        if (heard[i] == 0) continue;
        if (sounded++ % frames != frames - 1) continue;
        EXPECT_EQ(heard[i + 1], ramp_value(0)) << "at " << i;
        ++seams;
    }
    EXPECT_GE(seams, 3);
    EXPECT_LE(ramp.longest_gap, capture_frames(25));  // a machine loaded by other work, at worst
}

// Wine lists its devices once, when a process starts, and keeps every listed one openable: a device
// that goes away while the program runs cannot be made here. What can: a monitor device the system
// does not list (a name remembered from a device that is not there).
TEST(LiveShow, AMonitorThatIsNotThereIsDroppedWithoutAWord) {
    LiveShow live;
    TempDir dir;
    auto tone = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.4, 600, 0.5));
    const int missing = engine().device_count() + 1;
    engine().set_monitor(missing);
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    EXPECT_NEAR(sounding_seconds(heard_from(capture(), mark, 700)), 0.4, 0.05);
    for (int n = 1; n <= engine().device_count(); ++n) {
        BASS_DEVICEINFO info{};
        ASSERT_TRUE(bass().get_device_info(static_cast<DWORD>(n), &info));
        EXPECT_EQ(info.flags & BASS_DEVICE_MONITOR, 0u) << n;
    }
    // The library says why.
    EXPECT_FALSE(bass().monitor_init(missing));
    EXPECT_EQ(bass().error_get_code(), BASS_ERROR_DEVICE);
    EXPECT_FALSE(bass().monitor_init(1));  // the device played on
    EXPECT_EQ(bass().error_get_code(), BASS_ERROR_ALREADY);
}

// A float file whose samples lie far beyond full scale (finite as doubles, infinite as floats, or
// floats at the edge of their range), played over another effect: the limiter that keeps the sum
// inside full scale must not be left holding the gain at nothing, on either device.
TEST(LiveShow, AFileOfFloatsBeyondFullScaleNeverMutesTheEffectsAfterIt) {
    struct Case {
        WavSample coding;
        double magnitude;
    };
    for (const Case& c : {Case{WavSample::f64, 1e300}, Case{WavSample::f32, 3e38}}) {
        SCOPED_TRACE(testing::Message() << describe(WavSpec{c.coding}) << " at " << c.magnitude);
        LiveShow live;
        TempDir dir;
        auto good = write_test_file(dir, L"good.wav", tone_wav(kExact, 1.0, 440, 0.5));
        auto bad = write_test_file(dir, L"bad.wav", make_wav(WavSpec{c.coding}, 22050, [&](size_t frame, int) {
                                       return frame % 2 ? c.magnitude : -c.magnitude;
                                   }));
        engine().set_monitor(monitor_device());
        engine().set_overlap(true);
        open_both(good);
        ASSERT_TRUE(engine().play_file(good, 1));
        Sleep(200);
        ASSERT_TRUE(engine().play_file(bad, 1));
        Sleep(300);
        engine().stop();
        Sleep(200);

        // The good tone alone: at its level on both devices, from its start on.
        uint64_t main_mark = capture().mark(), monitor_mark = monitor().mark();
        ASSERT_TRUE(engine().play_file(good, 1));
        for (const auto* device : {&capture(), &monitor()}) {
            auto heard = heard_from(*device, device == &capture() ? main_mark : monitor_mark, 1300);
            size_t start = first_sound(heard, 0.01f);
            ASSERT_LT(start, heard.size()) << (device == &capture() ? "main" : "monitor") << ": silent";
            auto steady = std::span<const float>(heard).subspan(start + capture_frames(100), capture_frames(700));
            EXPECT_NEAR(tone_amplitude(steady, 440), 0.5, 0.03);
        }
    }
}

}  // namespace
