// Heads warmed before the first play (keep_heads), heard in the ALSA capture file. Whether a play
// started from a kept head shows in a file rewritten under its old size and last-write time, which
// the library cannot tell from the file it warmed: its first 200 ms are the warmed tone, the rest
// the file's new one.
#include <gtest/gtest.h>
#include <windows.h>

#include <span>

#include "audio/bass_loader.h"
#include "core/platform/file_io.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/wav_writer.h"

namespace {

constexpr int kHeadMs = 200;
constexpr double kToneSeconds = 1.0;
constexpr double kWarmedHz = 440, kNewHz = 660;

void wait_for_heads() {
    for (int waited = 0; engine().heads_info().pending > 0; waited += 20) {
        ASSERT_LT(waited, 20000) << "the heads were not decoded";
        Sleep(20);
    }
}

void warm(const std::vector<std::wstring>& page) {
    engine().keep_heads(page);
    wait_for_heads();
}

FILETIME last_write(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    return data.ftLastWriteTime;
}

void set_last_write(const std::wstring& path, FILETIME time) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// Another tone under the same name; `time` the last write it is given.
void rewrite(const std::wstring& path, double seconds, double hz, FILETIME time) {
    ASSERT_TRUE(write_file(path, tone_wav(WavSpec{}, seconds, hz)));
    set_last_write(path, time);
}

FILETIME later(FILETIME time, uint64_t seconds) {
    uint64_t t = (uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) + seconds * 10'000'000;
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

struct Heard {
    double head_hz = 0;  // in the first 200 ms
    double rest_hz = 0;  // after them
    double seconds = 0;  // sounding, from the first sound on
};

Heard play(const std::wstring& path, double seconds) {
    auto heard = hear(static_cast<int>(seconds * 1000) + 700, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
    Heard h;
    size_t start = first_sound(heard);
    if (start + capture_frames(kHeadMs + 300) > heard.size()) return h;
    // Clear of the seam, where the two tones meet.
    h.head_hz = dominant_frequency(std::span<const float>(heard).subspan(start + capture_frames(20), capture_frames(kHeadMs - 50)));
    h.rest_hz = dominant_frequency(std::span<const float>(heard).subspan(start + capture_frames(kHeadMs + 50), capture_frames(200)));
    h.seconds = sounding_seconds(std::span<const float>(heard).subspan(start));
    return h;
}

TEST(WarmedHeads, AChangedFileIsDecodedAgainAndOnlyAnUnchangedOneStartsFromItsHead) {
    struct Case {
        const char* what;
        double new_seconds;
        bool new_time;
        double head_hz;  // heard in the first 200 ms
    } cases[] = {
        {"rewritten with a new last write, same size", kToneSeconds, true, kNewHz},
        {"rewritten at another size, same last write", kToneSeconds + 0.1, false, kNewHz},
        {"rewritten with neither changed: indistinguishable, its head plays", kToneSeconds, false, kWarmedHz},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = write_test_file(dir, L"effect" + std::to_wstring(++n) + L".wav", tone_wav(WavSpec{}, kToneSeconds, kWarmedHz));
        warm({path});
        FILETIME written = last_write(path);
        rewrite(path, c.new_seconds, kNewHz, c.new_time ? later(written, 10) : written);
        Heard h = play(path, c.new_seconds);
        EXPECT_NEAR(h.head_hz, c.head_hz, 10);
        EXPECT_NEAR(h.rest_hz, kNewHz, 10);  // behind the head, the file as it is now
        EXPECT_NEAR(h.seconds, c.new_seconds, 0.1);
    }
}

TEST(WarmedHeads, EveryFormatPlaysFromItsHeadAtItsPitchAndLengthWithoutAGap) {
    struct Tone {
        const char* name;  // a fixture; none: a WAVE tone
        const wchar_t* extension;
        double hz, seconds;
    } tones[] = {
        {nullptr, L"wav", kWarmedHz, kToneSeconds},
        {"mpeg1_cbr_44100_1000hz.mp3", L"mp3", 1000, 0.5},
        {"aac_44100_698hz.m4a", L"m4a", 698, 0.5},
        {"flac_48000_659hz.flac", L"flac", 659, 0.5},
        {"vorbis_44100_784hz.ogg", L"ogg", 784, 0.5},
        {"aiff_32000_523hz.aiff", L"aiff", 523, 0.5},
    };
    TempDir dir;
    std::vector<std::wstring> page;
    for (const Tone& t : tones) {
        auto bytes = t.name ? fixture_bytes(t.name) : tone_wav(WavSpec{}, t.seconds, t.hz);
        ASSERT_FALSE(bytes.empty()) << t.name;
        page.push_back(write_test_file(dir, std::wstring(L"tone.") + t.extension, bytes));
    }
    uint64_t before = engine().heads_info().heads;
    warm(page);
    EXPECT_EQ(engine().heads_info().heads, before + page.size());
    for (size_t i = 0; i < page.size(); ++i) {
        SCOPED_TRACE(page[i]);
        // Past the head the effect comes from its decoder, opened again behind it: a seam that
        // repeated or lost audio would show in the length, a silence in the sounding time.
        auto heard = hear_to_end(static_cast<int>(tones[i].seconds * 1000) + 1500, [&] { EXPECT_TRUE(engine().play_file(page[i], 1)); });
        expect_tone(heard, tones[i].hz, 3.0);
        std::span<const float> from_start = std::span<const float>(heard).subspan(first_sound(heard));
        EXPECT_NEAR(sounding_seconds(from_start), tones[i].seconds, 0.08);
        EXPECT_NEAR(static_cast<double>(end_of_sound(from_start)) / kCaptureRate, tones[i].seconds, 0.08);
    }
    // And the WAVE tone's head is what played: rewritten unnoticeably, it starts with its old tone.
    FILETIME written = last_write(page[0]);
    rewrite(page[0], kToneSeconds, kNewHz, written);
    Heard h = play(page[0], kToneSeconds);
    EXPECT_NEAR(h.head_hz, kWarmedHz, 10);
    EXPECT_NEAR(h.rest_hz, kNewHz, 10);
    EXPECT_NEAR(h.seconds, kToneSeconds, 0.1);
}

TEST(WarmedHeads, AFullCacheDropsTheHeadsOfThePageWarmedLongestAgo) {
    const uint64_t most = engine().heads_info().most_bytes;
    // 200 ms of 44.1 kHz stereo in floats: room for two pages of one effect each, not three.
    const uint64_t head_bytes = 44100 * kHeadMs / 1000 * 2 * sizeof(float);
    bass().set_config(BASS_CONFIG_HEADS_BYTES, 0);  // nothing kept from the tests before
    bass().set_config(BASS_CONFIG_HEADS_BYTES, static_cast<DWORD>(head_bytes * 5 / 2));
    TempDir dir;
    std::vector<std::wstring> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(write_test_file(dir, L"page" + std::to_wstring(i) + L".wav", tone_wav(WavSpec{}, kToneSeconds, kWarmedHz)));
    warm({files[0]});
    warm({files[1]});
    warm({files[2]});  // the first page's head goes
    warm({files[1]});  // the second page shown again: now the newest
    warm({files[3]});  // the third page's head goes, not the second's
    HeadsInfo info = engine().heads_info();
    EXPECT_EQ(info.heads, 2u);
    EXPECT_EQ(info.bytes, 2 * head_bytes);
    const double expected[] = {kNewHz, kWarmedHz, kNewHz, kWarmedHz};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        rewrite(files[i], kToneSeconds, kNewHz, last_write(files[i]));
        EXPECT_NEAR(play(files[i], kToneSeconds).head_hz, expected[i], 10);
    }
    bass().set_config(BASS_CONFIG_HEADS_BYTES, static_cast<DWORD>(most));
}

}  // namespace
