// The board's command path, heard in the captures of both harness devices: every command a trigger
// can give, from the window's thread and posted from another, with the effects' own choices (press
// mode, hold, gain), stop all and fade all, a cue on the monitor alone, and the engine's reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <complex>
#include <numbers>
#include <thread>

#include "audio/audio_engine.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/notice.h"
#include "board/sounding_effects.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "skin/controls/buttons.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/alsa_capture.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"

namespace {

// The three tones are far enough apart that dominant_frequency, judged within 3 Hz, and
// amplitude_at can each tell which slot is heard.
constexpr double long_hz = 440.0, other_hz = 550.0, short_hz = 660.0;
constexpr int long_slot = 3, other_slot = 15, short_slot = 7;

class CommandPathTest : public ProgramFixture {
protected:
    // Slot 3: a long 440 Hz tone; slot 15: a long 550 Hz one; slot 7: 0.4 s of 660 Hz.
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        WavSpec spec;
        write_file(music_folder() + L"\\long.wav", tone_wav(spec, 6.0, long_hz, 0.5));
        write_file(music_folder() + L"\\other.wav", tone_wav(spec, 6.0, other_hz, 0.5));
        write_file(music_folder() + L"\\short.wav", tone_wav(spec, 0.4, short_hz, 0.5));
        // Each stored record names its slot, and uses the same file name as both title and file.
        auto record = [](int slot, const char* file) {
            return FieldAssignments{{field::slot, StoredNumber(slot)}, {field::title, std::string(file)}, {field::file, std::string(file)}};
        };
        ASSERT_TRUE(create_store(store_file(), store_password(),
                                 {record(long_slot, "long.wav"), record(other_slot, "other.wav"), record(short_slot, "short.wav")}));
    }

    // Stops everything and sets default-constructed playback settings, so overlap, monitor and
    // fade choices made by one test never carry into the next. The pump lets the engine's reports
    // be handled before the fixture tears the program down.
    void TearDown() override {
        run_command(Command{CommandKind::stop_all});
        change_playback(PlaybackSettings{});
        pump_messages_for(150);
        ProgramFixture::TearDown();
    }

    // The slot defaults to 0 for commands that name no effect.
    static void run(CommandKind kind, int slot = 0) { run_command(Command{kind, slot}); }
    // What the main output plays `ms` after `action`, over the next `ms` milliseconds... as heard from
    // the action on, with the window's messages (the engine's reports) handled meanwhile.
    static std::vector<float> hear_while_pumping(int ms, const std::function<void()>& action) {
        // The capture runs while the action and the pump run, so the engine's reports posted to
        // the window are handled during the listen, as they would be in the running program.
        return hear(ms, [&] {
            action();
            pump_messages_for(static_cast<DWORD>(ms));
        });
    }
    // Read, change, write back: every choice the lambda leaves alone keeps its stored value.
    static void choose(int slot, const std::function<void(EffectChoices&)>& change) {
        EffectChoices c = effect_choices(slot);
        change(c);
        set_effect_choices(slot, c);
    }
    static void overlap_on() {
        PlaybackSettings s = remembered_playback();
        s.overlap = true;
        change_playback(s);
    }
    // The amplitude of the `hz` component of a stretch of samples.
    static double amplitude_at(std::span<const float> samples, double hz) {
        // A single DFT bin. For a whole number of cycles of a sine of amplitude a at exactly `hz`,
        // the sum's magnitude is about a·N/2, so the result is about a, whatever the other tone in
        // the mix.
        std::complex<double> sum;
        for (size_t i = 0; i < samples.size(); ++i)
            sum += static_cast<double>(samples[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / kCaptureRate);
        return 2 * std::abs(sum) / static_cast<double>(samples.size());
    }
    static float peak_of(std::span<const float> samples) {
        float p = 0;
        for (float s : samples) p = std::max(p, std::fabs(s));
        return p;
    }
    // The last `ms` of a longer listen.
    static std::span<const float> last(const std::vector<float>& heard, int ms) {
        // The min guards a capture shorter than asked: asking for 200 ms of a 150 ms capture
        // returns all 150 ms instead of reading before the start.
        const size_t n = std::min(heard.size(), capture_frames(ms));
        return std::span<const float>(heard).subspan(heard.size() - n, n);
    }
};

TEST_F(CommandPathTest, EachCommandDoesWhatItSays) {
    struct Case {
        const char* what;
        std::vector<Command> before;
        Command command;
        bool sounds;  // afterwards
    };
    // Each case ends with stop_all, so it starts from silence and only its own `before` commands
    // shape what is heard.
    const Case cases[] = {
        {"play", {}, {CommandKind::play, long_slot}, true},
        {"toggle starts", {}, {CommandKind::toggle, long_slot}, true},
        {"toggle stops", {{CommandKind::play, long_slot}}, {CommandKind::toggle, long_slot}, false},
        {"stop_effect", {{CommandKind::play, long_slot}}, {CommandKind::stop_effect, long_slot}, false},
        {"stop", {{CommandKind::play, long_slot}}, {CommandKind::stop}, false},
        {"resume after stop", {{CommandKind::play, long_slot}, {CommandKind::stop}}, {CommandKind::resume}, true},
        {"stop_all", {{CommandKind::play, long_slot}}, {CommandKind::stop_all}, false},
        {"nothing to resume after stop_all", {{CommandKind::play, long_slot}, {CommandKind::stop_all}}, {CommandKind::resume}, false},
        {"an invalid slot does nothing", {}, {CommandKind::play, 0}, false},
        {"press of an effect that is not held plays", {}, {CommandKind::press, long_slot}, true},
        {"release of an effect that is not held leaves it", {{CommandKind::press, long_slot}}, {CommandKind::release, long_slot}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 150 ms pump lets the earlier commands take effect before the listen begins.
        for (const Command& b : c.before) run_command(b);
        pump_messages_for(150);
        auto heard = hear_while_pumping(500, [&] { run_command(c.command); });
        // Only the last 200 ms of the 500 ms listen are judged, so a start or a fade at the
        // beginning of the window does not decide the case.
        EXPECT_EQ(c.sounds, !is_silent(last(heard, 200)));
        if (c.sounds) {
            EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 200)), 3.0);
        }
        run(CommandKind::stop_all);
        pump_messages_for(150);
    }
}

TEST_F(CommandPathTest, ACommandPostedFromAnotherThreadRunsOnTheWindowsThread) {
    // The thread is joined before the pump starts, so post_command can only queue the command. It
    // is heard only because the window's thread runs it while pumping.
    auto heard = hear_while_pumping(600, [] {
        std::thread([] { EXPECT_TRUE(post_command(Command{CommandKind::play, long_slot})); }).join();
    });
    EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 300)), 3.0);
    // Posted in order: the play, then the stop of everything.
    heard = hear_while_pumping(500, [] {
        std::thread([] {
            post_command(Command{CommandKind::play, other_slot});
            post_command(Command{CommandKind::stop_all});
        }).join();
    });
    EXPECT_TRUE(is_silent(last(heard, 200)));
}

TEST_F(CommandPathTest, ThePressModesOfASecondPress) {
    // Overlap is on, so a second press could in principle keep both copies. The press mode alone
    // decides what happens.
    overlap_on();
    // toggle: the second press stops it.
    choose(long_slot, [](EffectChoices& c) { c.press = PressMode::toggle; });
    run(CommandKind::play, long_slot);
    // The 200 ms pump lets the first copy sound before the second press, so the second press meets
    // a sounding effect.
    pump_messages_for(200);
    auto heard = hear_while_pumping(400, [] { run(CommandKind::play, long_slot); });
    EXPECT_TRUE(is_silent(last(heard, 150)));
    // layer: two copies sound together (of one tone, started apart: their sum may be louder or
    // softer, so the engine is asked).
    choose(long_slot, [](EffectChoices& c) { c.press = PressMode::layer; });
    run(CommandKind::play, long_slot);
    pump_messages_for(200);
    run(CommandKind::play, long_slot);
    pump_messages_for(200);
    // Two copies of one tone started 200 ms apart can partly cancel in the mix, so the stream list
    // is checked instead of the capture.
    ASSERT_EQ(2u, streams_of(long_slot).size());
    for (uint32_t stream : streams_of(long_slot)) EXPECT_TRUE(engine().stream_sounding(stream));
    // restart (the default): one copy again, even with overlap.
    choose(long_slot, [](EffectChoices& c) { c.press = PressMode::restart; });
    // This third press meets the two layered copies from before and leaves one.
    run(CommandKind::play, long_slot);
    pump_messages_for(200);
    EXPECT_EQ(1u, streams_of(long_slot).size());
}

TEST_F(CommandPathTest, AnEffectAtMinus12DbIsAQuarterAsLoud) {
    auto full = hear_while_pumping(500, [] { run(CommandKind::play, long_slot); });
    choose(long_slot, [](EffectChoices& c) { c.gain_db = -12; });
    auto lowered = hear_while_pumping(500, [] { run(CommandKind::play, long_slot); });
    // −12 dB is 10^(−12/20) ≈ 0.251 in amplitude, and RMS scales the same way, so the ratio of the
    // two RMS values should be about 0.251, give or take 0.03.
    EXPECT_NEAR(0.251, rms(last(lowered, 200)) / rms(last(full, 200)), 0.03);
    // Raised, it is limited instead of clipping.
    choose(long_slot, [](EffectChoices& c) { c.gain_db = 12; });
    // +12 dB would multiply the amplitude by about 3.98. The peak must still stay at or below 1.0,
    // while the RMS shows the sound really got louder, by at least 20 %.
    auto raised = hear_while_pumping(500, [] { run(CommandKind::play, long_slot); });
    float peak = 0;
    for (float s : last(raised, 200)) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(rms(last(raised, 200)), rms(last(full, 200)) * 1.2);
}

TEST_F(CommandPathTest, AHoldEffectSoundsOnlyWhileItsButtonIsHeld) {
    choose(long_slot, [](EffectChoices& c) { c.hold = true; });
    HWND button = window->control("音效3");
    POINT centre{45, 20};
    // The messages go straight to the button's window, so the hold depends only on its down and up
    // handling, not on where the real mouse is.
    auto held = hear_while_pumping(500, [&] { SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y)); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(held, 200)), 3.0);
    auto released = hear_while_pumping(600, [&] { SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y)); });
    // Only the last 250 ms of the 600 ms must be silent, which leaves time for a fade after the
    // release.
    EXPECT_TRUE(is_silent(last(released, 250)));
    // The click that followed the release did not start it again.
    EXPECT_TRUE(streams_of(long_slot).empty());
}

TEST_F(CommandPathTest, StopAllSilencesOverlappingEffectsAndFadeAllFadesThem) {
    overlap_on();
    run(CommandKind::play, long_slot);
    auto both = hear_while_pumping(400, [] { run(CommandKind::play, other_slot); });
    // Above 0.2 at each frequency means both tones are present at once, not just one of them
    // louder.
    EXPECT_GT(amplitude_at(last(both, 150), long_hz), 0.2);
    EXPECT_GT(amplitude_at(last(both, 150), other_hz), 0.2);
    auto stopped = hear_while_pumping(300, [] { run(CommandKind::stop_all); });
    EXPECT_TRUE(is_silent(last(stopped, 150)));
    EXPECT_FALSE(main_output_sounding());

    run(CommandKind::play, long_slot);
    run(CommandKind::play, other_slot);
    pump_messages_for(300);
    // Two 100 ms stretches are compared, starting 100 ms and 350 ms after the command. The later
    // one must be under 80 % of the earlier, and the end of the 900 ms listen must be silent.
    auto fading = hear_while_pumping(900, [] { run_command(Command{CommandKind::fade_all, 0, 0, 500}); });
    const auto levels_early = rms(std::span<const float>(fading).subspan(capture_frames(100), capture_frames(100)));
    const auto levels_late = rms(std::span<const float>(fading).subspan(capture_frames(350), capture_frames(100)));
    EXPECT_LT(levels_late, levels_early * 0.8);
    EXPECT_TRUE(is_silent(last(fading, 200)));
    // The list can only be empty if the engine's end reports were handled during the pump.
    EXPECT_TRUE(sounding_effects().empty()) << "the fades' ends were reported";
}

TEST_F(CommandPathTest, APreviewIsHeardOnTheMonitorAlone) {
    int monitor = 0;
    for (int n = 1; n <= engine().device_count(); ++n)
        if (engine().device_name(n).find("monitor") != std::string::npos) monitor = n;
    ASSERT_NE(0, monitor);
    // Without a monitor there is nothing to preview on: told, nothing plays.
    auto nothing = hear_while_pumping(300, [] { run(CommandKind::preview, long_slot); });
    EXPECT_TRUE(is_silent(nothing));
    EXPECT_NE(std::string::npos, last_notice_text().find("监听"));

    PlaybackSettings s = remembered_playback();
    s.monitor = engine().device_name(monitor);
    change_playback(s);
    // Having both devices open before the mark is taken means the monitor capture is already
    // running. Its read then holds only what the preview sent.
    run(CommandKind::play, short_slot);  // opens both devices
    pump_messages_for(600);
    const uint64_t monitor_mark = monitor_capture().mark();
    auto main_heard = hear_while_pumping(600, [] { run(CommandKind::preview, long_slot); });
    // Channel 0 of the monitor capture, from the mark on.
    auto monitor_heard = capture_channel(monitor_capture().read(monitor_mark, capture_frames(600)), 0);
    EXPECT_TRUE(is_silent(last(main_heard, 300)));
    EXPECT_NEAR(long_hz, dominant_frequency(last(monitor_heard, 300)), 3.0);
    // The audience's effect does not cut the cue.
    run(CommandKind::play, other_slot);
    pump_messages_for(200);
    // If the audience's effect had ended the cue, no stream of slot 3 would be listed.
    EXPECT_EQ(1u, streams_of(long_slot, true).size());
}

TEST_F(CommandPathTest, EscapeStopsAndASecondEscapeDuringTheFadeCutsAtOnce) {
    PlaybackSettings s = remembered_playback();
    // A 2 s fade is long enough to still be audible 400 ms after the first Escape. That is what
    // puts the second Escape inside the fade.
    s.fade_out_ms = 2000;
    change_playback(s);
    run(CommandKind::play, long_slot);
    pump_messages_for(300);
    auto escape = [&] { SendMessageW(window->hwnd(), WM_KEYDOWN, VK_ESCAPE, 0); };
    auto fading = hear_while_pumping(400, escape);
    EXPECT_FALSE(is_silent(last(fading, 100))) << "the first Escape fades over 2 s";
    auto cut = hear_while_pumping(400, escape);
    EXPECT_TRUE(is_silent(last(cut, 150)));
}

TEST_F(CommandPathTest, TheEngineReportsEachEffectsStartAndEnd) {
    run(CommandKind::play, short_slot);
    // This is checked without pumping, so the start is recorded by the time run_command returns.
    // Only the end waits for the engine's report.
    ASSERT_EQ(1u, sounding_effects().size());
    EXPECT_EQ(short_slot, sounding_effects()[0].slot);
    // Its 0.4 s end is heard and reported, without anything polled.
    EXPECT_TRUE(pump_messages_until([] { return sounding_effects().empty(); }, 3000));
}

}  // namespace

namespace {

TEST_F(CommandPathTest, EverySoundingButtonCountsDownItsOwnTimeAndGoesOutAtItsEnd) {
    overlap_on();
    window->set_value("选择夹1", 0);
    run(CommandKind::play, long_slot);
    run(CommandKind::play, other_slot);  // on a page made after the first paint
    pump_messages_for(400);
    auto long_button = control_skins::button_countdown(window->control("音效3"));
    auto other_button = control_skins::button_countdown(window->control("音效15"));
    ASSERT_TRUE(long_button && other_button);
    // About 0.4 s into a 6 s tone the label reads "-0:06", so the time left is not rounded down to
    // whole seconds.
    EXPECT_EQ("-0:06", long_button->time_left);
    EXPECT_GT(long_button->fraction_played, 0.0f);
    EXPECT_FALSE(long_button->warning) << "a 6 s effect is over too soon to warn";
    EXPECT_NE(0u, window->timer_period("时钟3"));
    pump_messages_for(1100);
    // It counts down as it plays (by how much depends on how busy the machine is).
    const std::string later = control_skins::button_countdown(window->control("音效3"))->time_left;
    // Both labels have the same "-0:0N" form, so string order matches time order. After about 1.5
    // s, "-0:05" or "-0:04" pass, and "-0:03" is still accepted on a slow machine.
    EXPECT_LT(later, "-0:06");
    EXPECT_GE(later, "-0:03");
    // Stopped, the buttons go out and the timer stops.
    run(CommandKind::stop_effect, long_slot);
    pump_messages_for(200);
    EXPECT_FALSE(control_skins::button_countdown(window->control("音效3")));
    EXPECT_TRUE(control_skins::button_countdown(window->control("音效15")));
    run(CommandKind::stop_all);
    pump_messages_for(200);
    EXPECT_FALSE(control_skins::button_countdown(window->control("音效15")));
    // A period of 0 means the countdown timer is stopped. It stays running while any button still
    // counts down, as it did after slot 3 stopped.
    EXPECT_EQ(0u, window->timer_period("时钟3"));
}

}  // namespace

namespace {

class CommandPathWithSettingsTest : public CommandPathTest {
protected:
    void prepare_run_directory() override {
        CommandPathTest::prepare_run_directory();
        // Overlap on, and toggle for slot 3's press, with Windows line ends. The file is written
        // before the program starts, so only reading at start can put these choices in force.
        const std::string text = "[playback]\r\noverlap=1\r\n[slot.3]\r\npress=toggle\r\n";
        write_file(run_dir.path() + L"\\settings.ini", std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(CommandPathWithSettingsTest, ChoicesReadAtStartAreInForce) {
    EXPECT_TRUE(engine().overlaps());
    auto first = hear_while_pumping(500, [&] { SendMessageW(window->control("音效3"), BM_CLICK, 0, 0); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(first, 200)), 3.0);
    window->set_value("选择夹1", 0);
    auto both = hear_while_pumping(500, [&] { run(CommandKind::play, other_slot); });
    // One stream each: the toggle-mode click started slot 3 once, and with overlap on, the other
    // slot did not replace it.
    EXPECT_EQ(1u, streams_of(long_slot).size());
    EXPECT_EQ(1u, streams_of(other_slot).size());
    // Both heard, each at the remembered volume (50 %).
    EXPECT_GT(amplitude_at(last(both, 150), long_hz), 0.2);
    EXPECT_GT(amplitude_at(last(both, 150), other_hz), 0.2);
}

}  // namespace
