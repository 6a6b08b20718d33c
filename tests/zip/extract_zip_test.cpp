// The extractor on real archives written to real folders: good archives land byte for byte under their
// decoded names, hostile ones write nothing at all.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "core/zip/extract_zip.h"
#include "tests/common/temp_dir.h"
#include "tests/zip/zip_writer.h"

namespace {

// GBK bytes of the names, written out so that the test does not lean on the decoder it checks.
const std::string gbk_daokaishui = "\xb5\xb9\xbf\xaa\xcb\xae";  // 倒开水
const std::string gbk_qianshui = "\x9c\x5c\xcb\xae";            // 淺水: its first trail byte is '\'
const std::string gbk_shengyin = "\xc9\xf9\xd2\xf4";            // 声音

// Seeding std::mt19937 makes each seed give the same bytes on every run, so a failure can be
// repeated. Each 32-bit draw is cut to a char, so all 256 byte values turn up and deflate can
// shrink the data very little.
std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Every file and folder under root, relative, UTF-8, "/" between parts and after folders, sorted.
void list_tree(const std::wstring& root, const std::string& prefix, std::vector<std::string>& out) {
    WIN32_FIND_DATAW found{};
    // Listing `root\*` lists a single folder, and the function recurses once for each subfolder. A
    // folder that cannot be opened adds nothing rather than failing, so the tree of an empty
    // folder comes back empty.
    HANDLE find = FindFirstFileW((root + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        // The "." and ".." entries must be skipped, or the recursion would walk back into the same
        // folder or its parent forever.
        if (name == L"." || name == L"..") continue;
        std::string relative = prefix + to_utf8(name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder is listed with a trailing "/" so that an expected list can tell a folder
            // from a file of the same name, as "music/b.mp3/" does in the partial-failure test.
            out.push_back(relative + "/");
            list_tree(root + L"\\" + name, relative + "/", out);
        } else {
            out.push_back(relative);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::vector<std::string> tree(const std::wstring& root) {
    std::vector<std::string> out;
    list_tree(root, "", out);
    // The names are sorted so that comparisons do not depend on the order FindNextFileW hands them
    // out. Expected lists are sorted with the same byte-wise order on UTF-8.
    std::sort(out.begin(), out.end());
    return out;
}

// The archive is always named archive.zip, so a second call for the same folder replaces the first
// archive. The check is EXPECT, not ASSERT, because gtest's ASSERT needs a function that returns
// void.
std::wstring write_archive(const TempDir& dir, const std::vector<uint8_t>& bytes) {
    std::wstring path = dir.file(L"archive.zip");
    EXPECT_TRUE(write_file(path, bytes));
    return path;
}

std::string content_of(const std::wstring& path) {
    auto bytes = read_file(path);
    // An unreadable file becomes "<missing>", so EXPECT_EQ prints a readable mismatch instead of
    // comparing against an empty optional.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

TEST(ExtractZip, GbkArchiveExtractsByteExactlyUnderDecodedNames) {
    const std::string song = random_bytes(200000, 1);
    // Half of this data is random and half is one repeated letter, so deflate has to handle both
    // stretches within one entry.
    const std::string water = random_bytes(5000, 2) + std::string(5000, 'w');
    const std::string voice = "voice data";
    const std::string utf8 = random_bytes(3000, 3);
    TempDir dir;
    // The folder entry and the UTF-8 entry use method 0, so both stored and deflated data are
    // covered. Only the entry that carries utf8_name_flag is meant to be read as UTF-8; the GBK
    // names carry no flag.
    std::wstring archive = write_archive(dir, make_zip({
                                                  {.name = "music/", .method = 0},
                                                  {.name = "music/" + gbk_daokaishui + ".mp3", .data = song},
                                                  {.name = "music/" + gbk_qianshui + ".mp3", .data = water},
                                                  {.name = "music/sub/" + gbk_shengyin + ".bin", .data = voice},
                                                  {.name = "music/名字.mp3", .data = utf8, .method = 0,
                                                   .flags = utf8_name_flag},
                                                  {.name = "readme.txt", .data = "top level"},
                                              }));
    std::wstring out = dir.file(L"out");
    ASSERT_TRUE(extract_zip(archive, out));

    // "music/sub/" is expected even though no entry names it, so the extractor must create the
    // folders a file's path needs.
    std::vector<std::string> expected = {"music/",          "music/倒开水.mp3",    "music/名字.mp3", "music/淺水.mp3",
                                         "music/sub/",      "music/sub/声音.bin", "readme.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tree(out), expected);
    EXPECT_EQ(content_of(out + L"\\music\\倒开水.mp3"), song);
    EXPECT_EQ(content_of(out + L"\\music\\淺水.mp3"), water);
    EXPECT_EQ(content_of(out + L"\\music\\sub\\声音.bin"), voice);
    EXPECT_EQ(content_of(out + L"\\music\\名字.mp3"), utf8);
    EXPECT_EQ(content_of(out + L"\\readme.txt"), "top level");
    EXPECT_TRUE(file_exists(archive));  // deleting the archive is the caller's business
}

// The second run gets the destination with a trailing backslash, so both spellings must be
// accepted. "second" is shorter than "first, longer", so the check at the end fails if the old
// file were overwritten in place and kept its old tail.
TEST(ExtractZip, ExtractingAgainReplacesTheFiles) {
    TempDir dir;
    std::wstring out = dir.file(L"out");
    ASSERT_TRUE(extract_zip(write_archive(dir, make_zip({{.name = "music/a.mp3", .data = "first, longer"}})), out));
    ASSERT_TRUE(extract_zip(write_archive(dir, make_zip({{.name = "music/a.mp3", .data = "second"}})), out + L"\\"));
    EXPECT_EQ(tree(out), (std::vector<std::string>{"music/", "music/a.mp3"}));
    EXPECT_EQ(content_of(out + L"\\music\\a.mp3"), "second");
}

struct HostileCase {
    const char* label;
    std::vector<TestEntry> entries;
    ZipStatus expected;
};

// Files that a traversal bug would write; none may appear.
std::vector<std::wstring> outside_paths(const TempDir& dir) {
    // dir.file(L"..\\evil.txt") lies in the parent of the temp folder; the others sit at drive
    // roots or the current drive's root, where the hostile names would land.
    return {dir.file(L"evil.txt"), dir.file(L"..\\evil.txt"), L"C:\\evil.txt", L"C:\\abs.txt",
            L"Z:\\abs.txt",        L"\\abs.txt",              L"\\evil.txt"};
}

TEST(ExtractZip, HostileArchivesWriteNothing) {
    const TestEntry ok{.name = "music/ok.mp3", .data = "a good entry before the bad one"};
    const std::string text = "text " + std::string(2000, 't');
    // 300u << 20 is 314,572,800 bytes (300 MiB). The declared size and CRC describe that much zero
    // data, so every header field is honest.
    const uint32_t bomb_size = 300u << 20;
    const std::string bomb = deflated_zeros(300);
    const std::string quarter_bomb = deflated_zeros(250);
    const HostileCase cases[] = {
        {"parent", {ok, {.name = "../evil.txt", .data = "x"}}, ZipStatus::unsafe_name},
        {"parent inside", {ok, {.name = "music/../../evil.txt", .data = "x"}}, ZipStatus::unsafe_name},
        {"drive", {ok, {.name = "C:\\evil.txt", .data = "x"}}, ZipStatus::unsafe_name},
        {"absolute", {ok, {.name = "/abs.txt", .data = "x"}}, ZipStatus::unsafe_name},
        {"UNC", {ok, {.name = "\\\\server\\x", .data = "x"}}, ZipStatus::unsafe_name},
        {"bad CRC", {ok, {.name = "music/b.mp3", .data = text, .crc = crc32_of(text) + 1}}, ZipStatus::bad_crc},
        {"declared size lies", {ok, {.name = "music/b.mp3", .data = text, .uncompressed_size = 1000}},
         ZipStatus::size_mismatch},
        {"bomb",
         {ok, {.name = "music/bomb.mp3", .payload = bomb, .crc = crc32_of_zeros(bomb_size), .uncompressed_size = bomb_size}},
         ZipStatus::too_large},
        {"bomb declaring a small size",
         {ok, {.name = "music/bomb.mp3", .payload = bomb, .crc = crc32_of_zeros(1 << 20), .uncompressed_size = 1 << 20}},
         ZipStatus::size_mismatch},
        {"several bombs",
         {{.name = "1.mp3", .payload = quarter_bomb, .uncompressed_size = 250u << 20},
          {.name = "2.mp3", .payload = quarter_bomb, .uncompressed_size = 250u << 20},
          {.name = "3.mp3", .payload = quarter_bomb, .uncompressed_size = 250u << 20},
          {.name = "4.mp3", .payload = quarter_bomb, .uncompressed_size = 250u << 20},
          {.name = "5.mp3", .payload = quarter_bomb, .uncompressed_size = 250u << 20}},
         ZipStatus::too_large},
        {"unsupported method", {ok, {.name = "music/b.mp3", .data = "x", .method = 14, .payload = "xxxx"}},
         ZipStatus::unsupported_method},
        {"encrypted", {ok, {.name = "music/b.mp3", .data = "x", .flags = 1}}, ZipStatus::encrypted},
    };
    // A fresh TempDir is made for each case. Stray files from an earlier run are deleted first, so
    // they cannot fail the checks that nothing landed outside.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        for (const std::wstring& path : outside_paths(dir)) delete_file(path);
        std::wstring archive = write_archive(dir, make_zip(c.entries));
        // extract_zip only reports success. extract_zip_archive is called with default ZipLimits
        // to get the reason, and after both runs the folder must still hold nothing but the
        // archive.
        EXPECT_FALSE(extract_zip(archive, dir.file(L"out")));
        EXPECT_STREQ(zip_status_name(extract_zip_archive(archive, dir.file(L"out"), ZipLimits{})),
                     zip_status_name(c.expected));
        // Even the good entry placed before the bad one must not be written. Every entry has to be
        // checked before anything reaches the disk.
        EXPECT_EQ(tree(dir.path()), std::vector<std::string>{"archive.zip"});
        for (const std::wstring& path : outside_paths(dir)) EXPECT_FALSE(file_exists(path)) << to_utf8(path);
    }
}

TEST(ExtractZip, TruncatedArchiveWritesNothing) {
    std::vector<uint8_t> whole = make_zip({{.name = "music/a.mp3", .data = random_bytes(4000, 4)},
                                           {.name = "music/b.mp3", .data = random_bytes(4000, 5)}});
    // The cuts are: one byte short, 22 bytes short (the size of an end record with no comment),
    // half the archive, 4 bytes, and empty.
    for (size_t size : {whole.size() - 1, whole.size() - 22, whole.size() / 2, size_t{4}, size_t{0}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        std::wstring archive =
            write_archive(dir, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_FALSE(extract_zip(archive, dir.file(L"out")));
        EXPECT_EQ(tree(dir.path()), std::vector<std::string>{"archive.zip"});
    }
}

TEST(ExtractZip, MissingArchiveWritesNothing) {
    TempDir dir;
    EXPECT_FALSE(extract_zip(dir.file(L"none.zip"), dir.file(L"out")));
    // Nothing at all may appear, not even the "out" folder.
    EXPECT_TRUE(tree(dir.path()).empty());
}

TEST(ExtractZip, FailurePartWayLeavesNoPartialFile) {
    const std::string a = random_bytes(100000, 6), b = random_bytes(100000, 7), c = "c";
    TempDir dir;
    std::wstring archive = write_archive(dir, make_zip({{.name = "music/a.mp3", .data = a},
                                                        {.name = "music/b.mp3", .data = b},
                                                        {.name = "music/c.mp3", .data = c}}));
    std::wstring out = dir.file(L"out");
    // A folder where b.mp3 must go: b is written in full under a temporary name, then cannot be renamed.
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((out + L"\\music").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((out + L"\\music\\b.mp3").c_str(), nullptr));

    EXPECT_FALSE(extract_zip(archive, out));
    // a.mp3 stays written in full and b.mp3 stays a folder. No temporary file and no c.mp3 appear,
    // because extraction stops at the first entry it cannot place.
    EXPECT_EQ(tree(out), (std::vector<std::string>{"music/", "music/a.mp3", "music/b.mp3/"}));
    EXPECT_EQ(content_of(out + L"\\music\\a.mp3"), a);
}

TEST(ExtractZip, CarriedMusicArchiveExtracts) {
    std::wstring source = L"Z:" + to_utf16(SOUNDBOARD_SOURCE_DIR "/assets/music.zip");
    // Forward slashes from the build-time path are turned into the backslashes that Win32 paths
    // use.
    std::replace(source.begin(), source.end(), L'/', L'\\');
    if (!file_exists(source)) GTEST_SKIP() << "assets/music.zip is not there yet";
    TempDir dir;
    std::wstring out = dir.file(L"out");
    ASSERT_TRUE(extract_zip(source, out));
    std::vector<std::string> files = tree(out);
    size_t mp3 = 0;
    for (const std::string& path : files) {
        if (path == "music/") continue;
        // 6 is the length of "music/". Finding no further "/" after it means every file sits
        // directly in that folder.
        EXPECT_TRUE(path.starts_with("music/") && path.ends_with(".mp3") && path.find('/', 6) == std::string::npos)
            << path;
        auto bytes = read_file(out + L"\\" + to_utf16(path));
        EXPECT_TRUE(bytes && !bytes->empty()) << path;
        ++mp3;
    }
    EXPECT_EQ(mp3, 113u);
}

}  // namespace
