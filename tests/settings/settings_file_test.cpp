// settings.ini on disk: a damaged, binary, huge or missing file gives the defaults and keeps what is
// good; writing replaces the file whole and keeps what the program does not know.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"
#include "tests/common/temp_dir.h"

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string text_of(const std::wstring& path) {
    auto bytes = read_file(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<uint8_t> random_bytes(size_t size) {
    std::mt19937 rng(21);
    std::vector<uint8_t> out(size);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

TEST(SettingsFile, DamagedFilesGiveDefaultsAndKeepWhatIsGood) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PlaybackSettings expected;
    };
    PlaybackSettings defaults;
    PlaybackSettings good_rest = defaults;
    good_rest.monitor = "Out: monitor";
    good_rest.fade_out_ms = 300;
    std::vector<uint8_t> mixed = bytes_of("[playback]\r\nvolume=abc\r\n");
    auto garbage = random_bytes(200);
    mixed.insert(mixed.end(), garbage.begin(), garbage.end());
    auto rest = bytes_of("\r\nmonitor=Out: monitor\r\nfade_out_ms=300\r\noverlap=7\r\nmonitor_volume=0\r\n");
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    std::vector<uint8_t> huge = bytes_of("[playback]\r\nvolume=20\r\n");
    huge.resize(10u << 20, 'x');
    const Case cases[] = {
        {"empty", {}, defaults},
        {"binary garbage", random_bytes(4096), defaults},
        {"10 MB", huge, defaults},
        {"bad values among good ones and garbage", mixed, good_rest},
        {"UTF-16 text", {0xFF, 0xFE, '[', 0, 'p', 0, ']', 0}, defaults},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = dir.file(L"settings.ini");
        ASSERT_TRUE(write_file(path, c.bytes));
        IniDocument doc = load_settings(path);
        EXPECT_EQ(read_playback(doc), c.expected);
        EXPECT_FALSE(read_slot_loop(doc, 1));
    }
}

TEST(SettingsFile, AMissingOrUnreadableFileGivesDefaults) {
    TempDir dir;
    EXPECT_EQ(read_playback(load_settings(dir.file(L"settings.ini"))), PlaybackSettings{});
    // A folder where the file should be.
    ASSERT_TRUE(CreateDirectoryW(dir.file(L"folder.ini").c_str(), nullptr));
    EXPECT_EQ(read_playback(load_settings(dir.file(L"folder.ini"))), PlaybackSettings{});
    EXPECT_FALSE(save_settings(dir.file(L"folder.ini"), IniDocument{}));
    EXPECT_TRUE(directory_exists(dir.file(L"folder.ini")));
}

TEST(SettingsFile, SavingReplacesTheFileWholeAndKeepsUnknownLines) {
    TempDir dir;
    std::wstring path = dir.file(L"settings.ini");
    ASSERT_TRUE(write_file(path, bytes_of("; mine\r\n[playback]\r\nvolume=40\r\nlater=1\r\n[theme]\r\ncolour=red\r\n")));
    IniDocument doc = load_settings(path);
    PlaybackSettings s = read_playback(doc);
    s.overlap = true;
    s.device = "Out: 扬声器";
    write_playback(doc, s);
    write_slot_loop(doc, 5, true);
    ASSERT_TRUE(save_settings(path, doc));
    EXPECT_FALSE(file_exists(temporary_path_of(path)));
    std::string text = text_of(path);
    EXPECT_NE(text.find("; mine\r\n[playback]\r\nvolume=40\r\nlater=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[theme]\r\ncolour=red\r\n"), std::string::npos) << text;
    IniDocument again = load_settings(path);
    EXPECT_EQ(read_playback(again), s);
    EXPECT_TRUE(read_slot_loop(again, 5));
}

}  // namespace
