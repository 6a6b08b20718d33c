// settings.ini on disk: a damaged, binary, huge or missing file gives the defaults and keeps what is
// good; writing replaces the file whole and keeps what the program does not know, every line in any
// encoding byte for byte; a write that fails leaves the file as it was and says why.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"
#include "tests/common/temp_dir.h"
#include "tests/settings/full_device.h"

namespace {

// Copies each character's byte unchanged, so strings that hold raw encoded bytes reach the file
// exactly as written.
std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Reads the whole file back as raw bytes. A file that cannot be read gives an empty string, so a
// missing file and an empty one compare alike.
std::string text_of(const std::wstring& path) {
    auto bytes = read_file(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Builds UTF-16 LE file bytes: the FF FE byte order mark, then each 16-bit unit low byte first, so
// L"[" becomes 5B 00.
std::string utf16le_file(const std::wstring& text) {
    std::string out = "\xFF\xFE";
    for (wchar_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// The fixed seed makes every call give the same bytes, so a failing case repeats from run to run;
// random_bytes(200) is the first 200 bytes of random_bytes(4096).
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
    // A valid header and a bad volume, then 200 garbage bytes, then more lines. Only monitor and
    // fade_out_ms end up changed, so overlap=7 and monitor_volume=0 leave their fields as in the
    // defaults.
    std::vector<uint8_t> mixed = bytes_of("[playback]\r\nvolume=abc\r\n");
    auto garbage = random_bytes(200);
    mixed.insert(mixed.end(), garbage.begin(), garbage.end());
    auto rest = bytes_of("\r\nmonitor=Out: monitor\r\nfade_out_ms=300\r\noverlap=7\r\nmonitor_volume=0\r\n");
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    // Valid first lines padded with 'x' to 10 MiB. The expected result is the defaults, so
    // volume=20 is not taken even though it comes first.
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
        // No case holds a slot section, so slot 1's loop stays off whatever the damage.
        EXPECT_FALSE(read_slot_loop(doc, 1));
    }
}

TEST(SettingsFile, AMissingOrUnreadableFileGivesDefaults) {
    TempDir dir;
    EXPECT_EQ(read_playback(load_settings(dir.file(L"settings.ini"))), PlaybackSettings{});
    // A folder where the file should be.
    ASSERT_TRUE(CreateDirectoryW(dir.file(L"folder.ini").c_str(), nullptr));
    EXPECT_EQ(read_playback(load_settings(dir.file(L"folder.ini"))), PlaybackSettings{});
    // Saving over a folder fails, and the folder must still be there afterwards.
    EXPECT_FALSE(save_settings(dir.file(L"folder.ini"), IniDocument{}));
    EXPECT_TRUE(directory_exists(dir.file(L"folder.ini")));
}

TEST(SettingsFile, SavingReplacesTheFileWholeAndKeepsUnknownLines) {
    TempDir dir;
    std::wstring path = dir.file(L"settings.ini");
    // A comment line, an unknown key in a known section and a whole unknown section; all of them
    // must survive the save.
    ASSERT_TRUE(write_file(path, bytes_of("; mine\r\n[playback]\r\nvolume=40\r\nlater=1\r\n[theme]\r\ncolour=red\r\n")));
    IniDocument doc = load_settings(path);
    PlaybackSettings s = read_playback(doc);
    s.overlap = true;
    s.device = "Out: 扬声器";
    write_playback(doc, s);
    write_slot_loop(doc, 5, true);
    ASSERT_TRUE(save_settings(path, doc));
    // save_settings goes through a file at temporary_path_of(path), and a successful save leaves
    // none behind.
    EXPECT_FALSE(file_exists(temporary_path_of(path)));
    std::string text = text_of(path);
    // volume was not changed, so the original lines stay in their order, with later=1 still after
    // volume.
    EXPECT_NE(text.find("; mine\r\n[playback]\r\nvolume=40\r\nlater=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[theme]\r\ncolour=red\r\n"), std::string::npos) << text;
    IniDocument again = load_settings(path);
    // The round trip includes the non-ASCII device name and slot 5 written through
    // write_slot_loop.
    EXPECT_EQ(read_playback(again), s);
    EXPECT_TRUE(read_slot_loop(again, 5));
}

TEST(SettingsFile, AFileInAnotherEncodingChangedAndSavedKeepsEveryOtherByte) {
    // The second section also has volume=90 and ends with a bare LF. After the change, only the
    // [playback] volume line differs in the written bytes.
    const std::string gbk = "; \xD7\xA2\xCA\xCD\r\n[playback]\r\nvolume=30\r\n[\xD2\xF4\xD0\xA7]\r\nvolume=90\n";
    // A UTF-16 file is written back as UTF-8 with a byte order mark and kConvertedNote as a new
    // first line, then the original text with volume changed.
    const std::string utf8_of_utf16 = "\xEF\xBB\xBF" + std::string(kConvertedNote) + "\r\n; 我的\r\n[playback]\r\nvolume=64\r\n[其他]\r\n键=值";
    const struct {
        const char* what;
        std::string bytes, written;
    } cases[] = {
        {"GBK lines, the last one with LF", gbk, "; \xD7\xA2\xCA\xCD\r\n[playback]\r\nvolume=64\r\n[\xD2\xF4\xD0\xA7]\r\nvolume=90\n"},
        {"UTF-16 LE", utf16le_file(L"; 我的\r\n[playback]\r\nvolume=30\r\n[其他]\r\n键=值"), utf8_of_utf16},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = dir.file(L"settings.ini");
        ASSERT_TRUE(write_file(path, bytes_of(c.bytes)));
        IniDocument doc = load_settings(path);
        EXPECT_EQ(read_int(doc, kVolumeKey), 30);
        write_int(doc, kVolumeKey, 64);
        ASSERT_TRUE(save_settings(path, doc));
        EXPECT_EQ(text_of(path), c.written);
        EXPECT_EQ(read_int(load_settings(path), kVolumeKey), 64);
    }
}

// A failed save leaves the file as it was, byte for byte, and names its reason.
TEST(SettingsFile, ASaveThatCannotBeMadeLeavesTheFileAndSaysWhy) {
    const std::string small = "; 我的\r\n[playback]\r\nvolume=30\r\n";
    // The size the file had: one change takes it past what a start reads.
    std::string nearly_full = small + std::string(1048520 - small.size() - 2, ';') + "\r\n";
    // kMaxIniBytes semicolons after small, so the file is over the limit by small.size() bytes
    // before any change.
    std::string too_large = small + std::string(kMaxIniBytes, ';');
    // One trailing byte leaves an odd byte count, which no sequence of 16-bit units fills.
    std::string broken_utf16 = utf16le_file(L"[playback]\r\nvolume=30\r\n") + "x";
    TempDir dir;
    const std::wstring path = dir.file(L"settings.ini");
    // Only the full-disk case constructs it, and it is reset at the end of every case.
    std::optional<FullDeviceLink> full_disk;
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool()> arrange;  // after the file is read; false: cannot be arranged here
        SaveFailure failure;
    } cases[] = {
        {"a file that a change takes past the limit", nearly_full, [] { return true; }, SaveFailure::too_large},
        {"a file larger than the limit", too_large, [] { return true; }, SaveFailure::too_large},
        {"UTF-16 that does not decode", broken_utf16, [] { return true; }, SaveFailure::unknown_encoding},
        {"a folder that cannot be written", small, [&] { return CreateDirectoryW(temporary_path_of(path).c_str(), nullptr) != 0; },
         SaveFailure::not_writable},
        {"a full disk", small, [&] { return full_disk.emplace(temporary_path_of(path)).made(); }, SaveFailure::disk_full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_file(path, bytes_of(c.bytes)));
        IniDocument doc = load_settings(path);
        // Arranged after load_settings, so the load still sees the intact file.
        if (!c.arrange()) {
            ADD_FAILURE() << "could not be arranged on this system";
            continue;
        }
        // A second change after a failed save shows that the failure repeats and still leaves the
        // file untouched; volume goes to 61, then 62.
        for (int change = 1; change <= 2; ++change) {
            PlaybackSettings s = read_playback(doc);
            s.volume = 60 + change;
            write_playback(doc, s);
            EXPECT_EQ(save_settings(path, doc).failure, c.failure) << "change " << change;
            EXPECT_EQ(read_file(path), bytes_of(c.bytes)) << "change " << change;
        }
        // Clears what the folder case and the full-disk case left at the temporary path before the
        // next case writes the file.
        RemoveDirectoryW(temporary_path_of(path).c_str());
        full_disk.reset();
    }
}

TEST(SettingsFile, AFileThatCannotBeReadIsNotWrittenOver) {
    TempDir dir;
    const std::wstring path = dir.file(L"settings.ini");
    ASSERT_TRUE(write_file(path, bytes_of("[slot.1]\r\nloop=1\r\n")));
    {
        // Another program holds it, letting nobody read it, while the program starts.
        UniqueFile held(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // A share mode of 0 makes every other open of the file fail while held is alive.
        ASSERT_TRUE(held);
        IniDocument doc = load_settings(path);
        // The document records that the file was unread, and save_settings refuses with
        // SaveFailure::unread rather than replace a file it never saw.
        EXPECT_EQ(doc.write_back(), WriteBack::unread);
        write_slot_loop(doc, 2, true);
        EXPECT_EQ(save_settings(path, doc).failure, SaveFailure::unread);
    }
    // After held closes its handle, the file still holds only its original slot line.
    EXPECT_EQ(text_of(path), "[slot.1]\r\nloop=1\r\n");
}

}  // namespace
