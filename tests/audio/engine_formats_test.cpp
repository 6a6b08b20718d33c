// Every container the library recognises, heard in the ALSA capture file: each tone at its pitch and
// length, under its own name and under a name that lies about its format.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "audio/file_level.h"
#include "audio/prepared_files.h"
#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/audio/aiff_writer.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/fixture_files.h"
#include "tests/audio/long_ogg.h"
#include "tests/audio/wav_writer.h"

namespace {

struct Tone {
    std::string name;            // for the test output
    std::vector<uint8_t> bytes;
    double hz;
    double seconds;
    const wchar_t* own;          // its usual extension
    const wchar_t* misleading;   // an extension of another format
};

std::vector<Tone> tones() {
    std::vector<Tone> t = {
        {"aiff_32000_523hz.aiff", {}, 523, 0.5, L"aiff", L"mp3"},
        {"aifc_22050_466hz.aifc", {}, 466, 0.5, L"aifc", L"wav"},
        {"vorbis_44100_784hz.ogg", {}, 784, 0.5, L"ogg", L"mp3"},
        {"flac_48000_659hz.flac", {}, 659, 0.5, L"flac", L"wav"},
        {"aac_44100_698hz.m4a", {}, 698, 0.5, L"m4a", L"mp3"},
        {"alac_44100_587hz.m4a", {}, 587, 0.5, L"m4a", L"wma"},
        {"opus_48000_880hz.opus", {}, 880, 0.5, L"opus", L"ogg"},
        {"wma_44100_554hz.wma", {}, 554, 0.5, L"wma", L"m4a"},
    };
    for (auto& tone : t) tone.bytes = fixture_bytes(tone.name);
    // AIFF-C's other uncompressed codings, which sox does not write.
    for (const AiffSpec& spec : {AiffSpec{SampleCoding::int16, 2, 44100, "sowt"}, AiffSpec{SampleCoding::float32_be, 1, 48000, "fl32"},
                                 AiffSpec{SampleCoding::int24_be, 2, 96000, ""}})
        t.push_back({describe(spec), tone_aiff(spec, 0.5, 1046), 1046, 0.5, L"aiff", L"m4a"});
    return t;
}

TEST(EngineFormats, EveryContainerPlaysAtItsPitchAndLengthWhateverItsName) {
    TempDir dir;
    int n = 0;
    for (const Tone& tone : tones()) {
        ASSERT_FALSE(tone.bytes.empty()) << tone.name;
        for (const wchar_t* extension : {tone.own, tone.misleading}) {
            SCOPED_TRACE(tone.name + " as ." + to_utf8(extension));
            // A file of its own each: the one playing stays open until the next play.
            auto path = write_test_file(dir, L"tone" + std::to_wstring(++n) + L"." + extension, tone.bytes);
            // Room for a first play of the codec framework on a busy machine.
            auto heard = hear_to_end(static_cast<int>(tone.seconds * 1000) + 1500, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
            expect_tone(heard, tone.hz, 3.0);
            // Codecs pad the ends a little (AAC by a frame of 1024, Opus by its pre-skip); a decoder
            // that stops early or repeats is off by far more (a wrong rate shows in the pitch).
            EXPECT_NEAR(sounding_seconds(heard), tone.seconds, 0.08);
        }
    }
}

TEST(EngineFormats, UndecodableAndHostileFilesAreRefusedAndTheNextFilePlays) {
    TempDir dir;
    auto ogg = fixture_bytes("vorbis_44100_784hz.ogg");
    auto m4a = fixture_bytes("aac_44100_698hz.m4a");
    auto aiff = tone_aiff({SampleCoding::int16_be, 2, 44100, ""}, 0.3, 1000);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> refused = {
        {"text under an audio name", std::vector<uint8_t>(4000, 'x')},
        {"an Ogg file cut after its first page", {ogg.begin(), ogg.begin() + 58}},
        {"an M4A file cut inside its header", {m4a.begin(), m4a.begin() + 40}},
        {"an AIFF file with no channels", aiff},
        {"an AIFF file at an absurd rate", aiff},
    };
    refused[3].second[21] = 0;  // COMM's channel count (20, 21)
    refused[4].second[28] = 0x7F;  // COMM's rate exponent (28, 29)
    int n = 0;
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        auto path = write_test_file(dir, L"bad" + std::to_wstring(++n) + L".mp3", bytes);
        EXPECT_FALSE(engine().play_file(path, 1));
        EXPECT_EQ(engine().stream(), 0u);
    }
    auto good = write_test_file(dir, L"good.ogg", ogg);
    auto heard = hear(900, [&] { EXPECT_TRUE(engine().play_file(good, 1)); });
    expect_tone(heard, 784, 3.0);
}

TEST(EngineFormats, AFilePlayedAgainOrPreparedStartsFromItsKeptHeadAndGoesOnPastIt) {
    TempDir dir;
    auto m4a = write_test_file(dir, L"again.m4a", fixture_bytes("aac_44100_698hz.m4a"));
    auto ogg = write_test_file(dir, L"long.ogg", fixture_bytes("vorbis_16000_620hz_22s.ogg"));
    auto flac = write_test_file(dir, L"prepared.flac", fixture_bytes("flac_48000_659hz.flac"));
    engine().play_file(m4a, 1);
    engine().play_file(ogg, 1);
    prepare_files({flac});
    // The heads are decoded behind the plays, on a thread of the system's pool.
    Sleep(2500);

    auto heard = hear(900, [&] { EXPECT_TRUE(engine().play_file(m4a, 1)); });
    expect_tone(heard, 698, 3.0);
    EXPECT_NEAR(sounding_seconds(heard), 0.5, 0.08);
    // Never played, only prepared: whole, at its pitch.
    heard = hear(900, [&] { EXPECT_TRUE(engine().play_file(flac, 1)); });
    expect_tone(heard, 659, 3.0);
    EXPECT_NEAR(sounding_seconds(heard), 0.5, 0.08);

    // A second of the long file is kept: what follows comes from its decoder, opened again, without
    // a gap where the head ends (a busy machine may starve the device for a moment; a decoder that
    // did not follow the head would leave the second half silent).
    heard = hear(2000, [&] { EXPECT_TRUE(engine().play_file(ogg, 1)); });
    expect_tone(heard, 620, 3.0);
    std::span<const float> from_start = std::span<const float>(heard).subspan(first_sound(heard));
    EXPECT_NEAR(sounding_seconds(from_start), static_cast<double>(from_start.size()) / kCaptureRate, 0.1);

    // And past the head by a position.
    engine().set_position(engine().length() / 2);
    heard = hear(500, [] {});
    expect_tone(heard, 620, 3.0);
}

uint64_t working_set() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Writes `piece` again and again into a new file until it holds at least `bytes`.
bool write_repeated(const std::wstring& path, const std::vector<uint8_t>& piece, uint64_t bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    for (uint64_t written = 0; written < bytes; written += piece.size())
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    out.close();
    return !out.fail();
}

// Files far larger than any effect (the bench plays an Ogg Vorbis file of 1 GB), in the formats the
// library decodes itself: dropped on the board (opened to see that it plays), played, and played from
// near their end, they are read a few blocks at a time: the memory they take stays a small part of
// their size.
TEST(EngineFormats, LargeFilesPlayAtOnceInTheMemoryOfAFewBlocks) {
    constexpr uint64_t kFileBytes = 64u << 20;
    constexpr uint64_t kMostGrowth = 16u << 20;
    struct Large {
        const char* name;
        std::function<bool(const std::wstring&)> write;
        double hz;
    };
    const Large files[] = {
        {"large.ogg",
         [](const std::wstring& path) {
             auto ogg = fixture_bytes("vorbis_44100_784hz.ogg");
             return write_long_ogg_file(path, ogg, copies_for_bytes(ogg, kFileBytes));
         },
         784},
        // One second of constant-rate frames, again and again.
        {"large.mp3", [](const std::wstring& path) { return write_repeated(path, fixture_bytes("bench_cbr_44100_500hz.mp3"), kFileBytes); }, 500},
        {"large.wav", [](const std::wstring& path) { return write_file(path, tone_wav(WavSpec{}, kFileBytes / 176400.0, 440)); }, 440},
    };
    TempDir dir;
    // What the process loads once, whatever the file: the MP3 codec, and the codec framework (which
    // a play of a file only it decodes starts at once rather than soon after the library's start).
    for (const char* small : {"bench_cbr_44100_500hz.mp3", "aac_44100_698hz.m4a"}) {
        std::wstring path = write_test_file(dir, to_utf16(small), fixture_bytes(small));
        hear(600, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
    }
    for (const Large& file : files) {
        SCOPED_TRACE(file.name);
        std::wstring path = dir.path() + L"\\" + to_utf16(file.name);
        ASSERT_TRUE(file.write(path));
        engine().stop();
        uint64_t before = working_set(), most = before;
        auto note = [&most] { most = std::max(most, working_set()); };

        EXPECT_TRUE(file_decodes(path));
        note();
        auto heard = hear(900, [&] { EXPECT_TRUE(engine().play_file(path, 1)); });
        note();
        expect_tone(heard, file.hz, 3.0);
        // Seconds from its end, with its head decoded behind the play by now.
        engine().set_position(engine().length() - 30);
        heard = hear(600, [] {});
        note();
        expect_tone(heard, file.hz, 3.0);
        engine().stop();
        EXPECT_LT(most - before, kMostGrowth) << "working set from " << before / 1024 << " KiB to " << most / 1024 << " KiB";
    }
}

}  // namespace
