// What the engine and the library report: devices, length and position, tags, and the calls on
// a stream that does not exist.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmdeviceapi.h>

#include <type_traits>
#include <initguid.h>
#include <functiondiscoverykeys_devpkey.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "audio/decoding/mp3_frames.h"
#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/wav_writer.h"

namespace {

// 16-bit stereo at 44100 Hz, so a frame is 4 bytes: 44100 frames decode to 176400 bytes, one
// second.
const WavSpec kExact{WavSample::s16, 2, 44100};

// The active output devices as the system lists them, and its default one.
struct SystemDevices {
    std::set<std::string> names;
    std::string default_name;
};

// Asks Core Audio directly, so the engine's list is checked against the system's. If the
// enumerator cannot be made, the result is empty. Names go into a set, so a shared name counts
// once, and an unreadable one is kept as an empty string.
SystemDevices system_devices() {
    SystemDevices result;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IMMDeviceEnumerator* enumerator = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&enumerator))))
        return result;
    // Reads the friendly name. A store that cannot be opened, or a value that is not a wide
    // string, gives an empty name.
    auto name_of = [](IMMDevice* device) {
        std::string name;
        IPropertyStore* store = nullptr;
        if (SUCCEEDED(device->OpenPropertyStore(STGM_READ, &store))) {
            PROPVARIANT value;
            PropVariantInit(&value);
            if (SUCCEEDED(store->GetValue(PKEY_Device_FriendlyName, &value)) && value.vt == VT_LPWSTR) name = to_utf8(value.pwszVal);
            PropVariantClear(&value);
            store->Release();
        }
        return name;
    };
    IMMDeviceCollection* all = nullptr;
    // Active render endpoints only: disabled or unplugged outputs are left out.
    if (SUCCEEDED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &all))) {
        UINT count = 0;
        all->GetCount(&count);
        for (UINT i = 0; i < count; ++i) {
            IMMDevice* device = nullptr;
            if (SUCCEEDED(all->Item(i, &device))) {
                result.names.insert(name_of(device));
                device->Release();
            }
        }
        all->Release();
    }
    IMMDevice* default_device = nullptr;
    // The default output for the console role. With none, default_name stays empty and the
    // first-device check fails.
    if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &default_device))) {
        result.default_name = name_of(default_device);
        default_device->Release();
    }
    enumerator->Release();
    return result;
}

TEST(EngineDevices, ListsTheSystemsOutputDevicesDefaultFirst) {
    SystemDevices system = system_devices();
    ASSERT_FALSE(system.names.empty()) << "the harness gives Wine an ALSA device";
    AudioEngine& e = engine();
    // The count is compared against the set, so the engine must list each distinct name exactly
    // once.
    ASSERT_EQ(e.device_count(), static_cast<int>(system.names.size()));
    std::set<std::string> listed;
    for (int i = 1; i <= e.device_count(); ++i) listed.insert(e.device_name(i));
    EXPECT_EQ(listed, system.names);
    EXPECT_EQ(e.device_name(1), system.default_name);
    EXPECT_EQ(e.device_name(0), "");
    EXPECT_EQ(e.device_name(e.device_count() + 1), "");
}

TEST(EngineDevices, TheLibraryAnswersForKnownNumbersOnly) {
    engine();
    const BassFunctions& b = bass();
    BASS_DEVICEINFO info{};
    // The library's device 1 is the one the engine lists first: the system default, enabled.
    ASSERT_TRUE(b.get_device_info(1, &info));
    EXPECT_NE(info.flags & BASS_DEVICE_DEFAULT, 0u);
    EXPECT_NE(info.flags & BASS_DEVICE_ENABLED, 0u);
    EXPECT_STRNE(info.driver, "");
    // Gaps are skipped by the engine's loop up to 128: every number past the list fails.
    for (DWORD n : {DWORD{0}, static_cast<DWORD>(engine().device_count() + 1), DWORD{128}, DWORD{0xFFFFFFFF}}) {
        // The error is checked after every refused number, not only the last: each one leaves
        // BASS_ERROR_DEVICE.
        EXPECT_FALSE(b.get_device_info(n, &info)) << n;
        EXPECT_EQ(b.error_get_code(), BASS_ERROR_DEVICE);
    }
    EXPECT_FALSE(b.get_device_info(1, nullptr));
}

TEST(EngineDevices, InitialisingTwiceOrFreeingTwiceFails) {
    engine();
    const BassFunctions& b = bass();
    // Frees what engine() initialised, without checking the result. The second free must then fail
    // with BASS_ERROR_INIT, and so must opening a stream while nothing is initialised.
    b.free();
    EXPECT_FALSE(b.free());
    EXPECT_EQ(b.error_get_code(), BASS_ERROR_INIT);
    EXPECT_EQ(b.stream_create_file(FALSE, fixture_wpath("mpeg1_cbr_44100_1000hz.mp3").c_str(), 0, 0, BASS_UNICODE), 0u);
    EXPECT_EQ(b.error_get_code(), BASS_ERROR_INIT);
    // Both 0 and one past the list are refused. The error code is checked only after the second.
    EXPECT_FALSE(b.init(0, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(b.init(engine().device_count() + 1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(b.error_get_code(), BASS_ERROR_DEVICE);
    ASSERT_TRUE(b.init(1, 44100, 0, nullptr, nullptr));
    BASS_DEVICEINFO info{};
    b.get_device_info(1, &info);
    EXPECT_NE(info.flags & BASS_DEVICE_INIT, 0u);
    // -1 asks for the default device, which is device 1 and already initialised, so the library
    // answers BASS_ERROR_ALREADY.
    EXPECT_FALSE(b.init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(b.error_get_code(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(b.free());
}

// Handle 0 is never a stream. Every call fails, the getters answer with all bits set, and
// is_active reports stopped rather than an error.
TEST(EngineState, CallsOnNoStreamFailAndChangeNothing) {
    engine();
    const BassFunctions& b = bass();
    EXPECT_FALSE(b.channel_play(0, FALSE));
    EXPECT_EQ(b.error_get_code(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(b.channel_stop(0));
    EXPECT_FALSE(b.channel_pause(0));
    EXPECT_FALSE(b.channel_set_attribute(0, BASS_ATTRIB_VOL, 0.5f));
    EXPECT_EQ(b.channel_get_length(0, BASS_POS_BYTE), static_cast<QWORD>(-1));
    EXPECT_EQ(b.channel_get_position(0, BASS_POS_BYTE), static_cast<QWORD>(-1));
    EXPECT_FALSE(b.channel_set_position(0, 0, BASS_POS_BYTE));
    EXPECT_EQ(b.channel_get_tags(0, BASS_TAG_ID3), nullptr);
    EXPECT_EQ(b.channel_is_active(0), BASS_ACTIVE_STOPPED);
}

// A copy would end the process a second time when it goes; the one engine is reached by reference.
static_assert(!std::is_copy_constructible_v<AudioEngine> && !std::is_copy_assignable_v<AudioEngine>);

// Plays a file to its end, through the library, and returns (length at the start, length and
// position at the end) in bytes.
struct PlayedBytes {
    QWORD length_at_start, length_at_end, position_at_end;
};

// Reads the length right after the engine starts the file, then polls every 20 ms, at most 300
// times (6 s), until the library reports the stream stopped. The end values come from the same
// handle, so the stream must outlive its end.
PlayedBytes play_to_end(const std::wstring& path) {
    const BassFunctions& b = bass();
    engine().play_file(path, 1);
    HSTREAM s = engine().stream();
    PlayedBytes r{b.channel_get_length(s, BASS_POS_BYTE), 0, 0};
    for (int i = 0; i < 300 && b.channel_is_active(s) != BASS_ACTIVE_STOPPED; ++i) Sleep(20);
    r.length_at_end = b.channel_get_length(s, BASS_POS_BYTE);
    r.position_at_end = b.channel_get_position(s, BASS_POS_BYTE);
    return r;
}

TEST(EngineState, LengthAndPositionAreBytesOfDecodedAudio) {
    TempDir dir;
    struct Case {
        WavSpec spec;
        size_t frames;
    };
    // Decoded audio is 16-bit at the file's rate and channel count, whatever the file stores.
    for (const auto& c : {Case{kExact, 44100}, Case{{WavSample::u8, 1, 8000}, 6000}, Case{{WavSample::f32, 2, 48000}, 30000}}) {
        SCOPED_TRACE(describe(c.spec));
        auto path = write_test_file(dir, to_utf16(describe(c.spec)) + L".wav", make_wav(c.spec, c.frames, [](size_t, int) { return 0.1; }));
        // Worked: 8-bit mono at 8000 Hz, 6000 frames, gives 6000 × 1 × 2 = 12000 bytes. Float
        // stereo at 48000 Hz, 30000 frames, gives 120000 bytes, though the file stores 240000.
        QWORD bytes = c.frames * static_cast<QWORD>(c.spec.channels) * 2;
        PlayedBytes r = play_to_end(path);
        EXPECT_EQ(r.length_at_start, bytes);
        EXPECT_EQ(r.length_at_end, bytes);
        EXPECT_EQ(r.position_at_end, bytes);
        // The engine counts in units of 10000 bytes, truncated: 176400 bytes is 17, 12000 is 1,
        // and 120000 is 12.
        EXPECT_EQ(engine().length(), static_cast<int>(bytes / 10000));
        EXPECT_EQ(engine().position(), engine().length());
    }
}

TEST(EngineState, Mp3LengthFollowsTheFramesAndPositionReachesIt) {
    for (const char* name : {"mpeg1_cbr_44100_1000hz.mp3", "mpeg2_vbr_22050_660hz.mp3", "mpeg25_cbr_11025_440hz.mp3", "tagged_44100_880hz.mp3"}) {
        SCOPED_TRACE(name);
        auto file = read_file(fixture_wpath(name)).value();
        auto scanned = scan_mp3(file);
        ASSERT_TRUE(scanned);
        // The bytes one frame decodes to are samples per frame × channels × 2. For example, 1152
        // stereo samples make 4608 bytes.
        QWORD frame_bytes = static_cast<QWORD>(scanned->first.samples_per_frame) * scanned->first.channels * 2;
        PlayedBytes r = play_to_end(fixture_wpath(name));
        EXPECT_EQ(r.length_at_start, scanned->frame_count * frame_bytes);
        // Once decoded, the length is what the codec gave: within a frame of what was expected.
        EXPECT_NEAR(static_cast<double>(r.length_at_end), static_cast<double>(r.length_at_start), static_cast<double>(frame_bytes));
        EXPECT_EQ(r.position_at_end, r.length_at_end);
        EXPECT_EQ(engine().position(), engine().length());
    }
}

TEST(EngineState, SetPositionMovesWhereResumeContinues) {
    TempDir dir;
    // Frame f holds 1000 + f % 30000, so no frame is zero and the first non-zero captured sample
    // is the first frame played.
    auto ramp = [](size_t f) { return static_cast<int16_t>(1000 + f % 30000); };
    auto path = write_test_file(dir, L"ramp.wav", make_wav(kExact, 44100, [&](size_t f, int) { return ramp(f) / 32768.0; }));
    ASSERT_TRUE(engine().play_file(path, 1));
    // Checked at once after the start: at most one unit (10000 bytes, or 2500 frames) has played.
    EXPECT_LE(engine().position(), 1);
    EXPECT_TRUE(engine().pause());
    engine().set_position(5);  // 50000 bytes: frame 12500
    EXPECT_EQ(engine().position(), 5);
    engine().set_position(1000);  // past the end: refused
    EXPECT_EQ(engine().position(), 5);
    // Lets what the device held from before the pause be heard before the mark, so the read starts
    // with silence.
    Sleep(100);
    uint64_t mark = capture().mark();
    EXPECT_TRUE(engine().resume());
    auto heard = capture().read(mark, capture_frames(300));
    auto first = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, heard.end());
    // Frame 12500 holds 1000 + 12500 = 13500, so resuming starts exactly where the position was
    // set.
    EXPECT_EQ(*first, ramp(12500));
}

TEST(EngineState, TagsGiveTheId3v1TagAsText) {
    engine().play_file(fixture_wpath("tagged_44100_880hz.mp3"), 1);
    // The ID3v1 tag begins with TAG and the title field follows it, so the text ends where the
    // title does.
    EXPECT_EQ(engine().tags(), "TAGTone Title");
    const char* v2 = bass().channel_get_tags(engine().stream(), BASS_TAG_ID3V2);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(std::string(v2, 3), "ID3");

    // For a file without a tag, tags() gives an empty string and the library's last error is
    // BASS_ERROR_NOTAVAIL, so the engine did ask it.
    engine().play_file(fixture_wpath("mpeg1_cbr_44100_1000hz.mp3"), 1);
    EXPECT_EQ(engine().tags(), "");
    EXPECT_EQ(bass().error_get_code(), BASS_ERROR_NOTAVAIL);
}

TEST(EngineState, IsActiveFollowsPlayPauseAndTheEnd) {
    TempDir dir;
    auto path = write_test_file(dir, L"short.wav", tone_wav(kExact, 0.2, 500));
    ASSERT_TRUE(engine().play_file(path, 1));
    EXPECT_TRUE(engine().is_sounding());
    EXPECT_TRUE(engine().pause());
    // 3 is the library's paused state; 0, checked below, is stopped.
    EXPECT_EQ(engine().is_active(), 3);
    EXPECT_FALSE(engine().pause());  // not playing
    EXPECT_TRUE(engine().resume());
    // Waits up to 100 rounds of 20 ms (2 seconds) for the 0.2 s tone to end.
    for (int i = 0; i < 100 && engine().is_active() != 0; ++i) Sleep(20);
    EXPECT_EQ(engine().is_active(), 0);
    // Playing an ended stream again starts it over.
    uint64_t mark = capture().mark();
    EXPECT_TRUE(engine().resume());
    auto heard = capture_channel(capture().read(mark, capture_frames(400)), 0);
    EXPECT_NEAR(sounding_seconds(heard), 0.2, 0.02);
}

TEST(EngineState, ADeviceOpenedAtAnotherRateGetsTheAudioConverted) {
    // Asked for no particular rate, the library opens the device at its own (48000 Hz under Wine)
    // and converts a 44100 Hz file to it. The capture holds the device's samples, so a reader
    // taking them for 44100 Hz hears the tone 44100/48000 lower.
    TempDir dir;
    auto path = write_test_file(dir, L"tone.wav", tone_wav(kExact, 0.5, 1000));
    engine();
    const BassFunctions& b = bass();
    b.free();
    ASSERT_TRUE(b.init(1, 0, 0, nullptr, nullptr));
    BASS_INFO info{};
    // The device's actual rate, in info.freq, is the one the checks below divide by.
    ASSERT_TRUE(b.get_info(&info));
    uint64_t mark = capture().mark();
    HSTREAM s = b.stream_create_file(FALSE, path.c_str(), 0, 0, BASS_UNICODE);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(b.channel_play(s, FALSE));
    auto heard = capture_channel(capture().read(mark, capture_frames(700)), 0);
    b.free();
    // The next play opens the device at 44100 Hz again.
    engine().play_file(write_test_file(dir, L"silence.wav", tone_wav(kExact, 0.05, 100, 0.0)), 1);

    size_t start = first_sound(heard), end = end_of_sound(heard);
    ASSERT_LT(start + capture_frames(200), end);
    // Skips 500 frames after the onset and 500 before the end, so neither edge enters the
    // frequency or level measure.
    std::span<const float> sound(heard.data() + start + 500, end - start - 1000);
    // With a 48000 Hz device and a 44100 Hz capture, this is 1000 × 44100 / 48000 = 918.75 Hz.
    EXPECT_NEAR(dominant_frequency(sound), 1000.0 * kCaptureRate / info.freq, 2.0);
    // Half a second of audio at the device's rate, whatever the rate.
    EXPECT_NEAR(sounding_seconds(heard) * kCaptureRate / info.freq, 0.5, 0.02);
    // A sine of peak 0.5 has an RMS of 0.5/√2 ≈ 0.354, so the conversion keeps the level.
    EXPECT_NEAR(rms(sound), 0.5 / std::sqrt(2.0), 0.02);
}

}  // namespace
