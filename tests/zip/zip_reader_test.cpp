// The portable reader over archives made in memory: good ones read back byte for byte, hostile ones
// stop with the right reason before anything unbounded happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/bytes/byte_order.h"
#include "core/zip/entry_name.h"
#include "core/zip/zip_inflate.h"
#include "core/zip/zip_plan.h"
#include "tests/zip/zip_writer.h"

namespace {

// This name callback returns the stored bytes unchanged and ignores its flag. Paths in the results
// therefore match TestEntry::name exactly, backslashes included.
std::string as_stored(std::string_view stored, bool) { return std::string(stored); }

// Plans the archive and inflates every file entry, as the extractor's checking pass does.
ZipStatus read_all(const std::vector<uint8_t>& zip, const ZipLimits& limits,
                   std::map<std::string, std::string>* contents = nullptr) {
    std::vector<ZipItem> items;
    if (ZipStatus s = plan_extraction(zip, limits, as_stored, items); s != ZipStatus::ok) return s;
    for (const ZipItem& item : items) {
        std::string data;
        auto sink = [&](std::span<const uint8_t> piece) {
            data.append(piece.begin(), piece.end());
            // Returning true lets inflation go on. SinkRefusalStopsTheEntry shows that returning
            // false ends the entry with write_failed.
            return true;
        };
        if (ZipStatus s = inflate_entry(zip, item.entry, item.data_offset, sink); s != ZipStatus::ok) return s;
        if (contents) (*contents)[item.path] = item.is_directory ? "<folder>" : data;
    }
    return ZipStatus::ok;
}

std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

std::string all_byte_values() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// Writes little-endian, low byte first. For example, 0x1234 becomes 0x34 followed by 0x12, as the
// ZIP format stores numbers.
void patch16(std::vector<uint8_t>& zip, size_t at, uint16_t v) {
    zip[at] = static_cast<uint8_t>(v);
    zip[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Writes the low 16 bits at `at` and the high 16 bits at at + 2, which gives a 32-bit
// little-endian value.
void patch32(std::vector<uint8_t>& zip, size_t at, uint32_t v) {
    patch16(zip, at, static_cast<uint16_t>(v));
    patch16(zip, at + 2, static_cast<uint16_t>(v >> 16));
}

// Offset of the end record of an archive written without a comment.
size_t end_record(const std::vector<uint8_t>& zip) { return zip.size() - 22; }

// Offset of the first central header of an archive written without a comment.
size_t first_central_header(const std::vector<uint8_t>& zip) {
    size_t end = end_record(zip);
    // This reads the 32-bit central directory offset stored at byte 16 of the end record. The top
    // byte is widened to size_t before the shift by 24, so a value of 0x80 or more does not
    // overflow int.
    return zip[end + 16] | (zip[end + 17] << 8) | (zip[end + 18] << 16) | (size_t{zip[end + 19]} << 24);
}

// The first entry is deflated and compresses well (3004 bytes). The second holds every byte value
// stored raw, so no byte can be mangled unnoticed.
const std::vector<TestEntry> two_files = {
    {.name = "music/a.mp3", .data = std::string(3000, 'a') + "tail"},
    {.name = "music/b.mp3", .data = all_byte_values(), .method = 0},
};

struct GoodCase {
    const char* label;
    std::vector<TestEntry> entries;
    std::string comment;
};

TEST(ZipReader, GoodArchivesReadBackExactly) {
    // 3 << 20 is 3 MiB of incompressible data.
    const std::string big = random_bytes(3 << 20, 7);  // many inflate pieces
    const GoodCase cases[] = {
        {"deflate and stored", two_files, ""},
        {"folder and empty files",
         {{.name = "music/", .method = 0}, {.name = "music/empty.mp3"}, {.name = "music/empty2.mp3", .method = 0}},
         ""},
        {"data descriptor",
         {{.name = "a.txt", .data = "described after the data", .data_descriptor = true},
          {.name = "b.txt", .data = "plain"}},
         ""},
        {"comment holding an end signature", two_files, std::string("PK\x05\x06") + " is no end record"},
        {"extra fields", {{.name = "x.bin", .data = "xx", .extra = std::string("\x55\x54\x05\x00\x01\x02\x03\x04\x05", 9)}}, ""},
        {"UTF-8 name", {{.name = "music/声音.mp3", .data = "sound", .flags = utf8_name_flag}}, ""},
        {"backslash separators", {{.name = "music\\c.mp3", .data = "c"}}, ""},
        {"large entry", {{.name = "big.bin", .data = big}}, ""},
        {"no entries", {}, ""},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<std::string, std::string> contents;
        ASSERT_EQ(read_all(make_zip(c.entries, c.comment), ZipLimits{}, &contents), ZipStatus::ok);
        std::map<std::string, std::string> expected;
        // The expected map is built from the entries themselves; names ending in "/" are folders
        // and map to "<folder>". "no entries" therefore expects an empty map.
        for (const TestEntry& e : c.entries) expected[e.name] = e.name.ends_with('/') ? "<folder>" : e.data;
        EXPECT_EQ(contents, expected);
    }
}

TEST(ZipReader, EveryTruncationIsRefused) {
    std::vector<uint8_t> zip = make_zip(two_files);
    // The whole archive must read first, so each refusal below is caused by the cut alone.
    ASSERT_EQ(read_all(zip, ZipLimits{}), ZipStatus::ok);
    // Tries every length from 0 to one byte short of the whole, and each must be refused.
    for (size_t size = 0; size < zip.size(); ++size) {
        std::vector<uint8_t> cut(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(read_all(cut, ZipLimits{}), ZipStatus::ok) << "cut to " << size << " bytes";
    }
}

struct HostileCase {
    const char* label;
    std::vector<uint8_t> zip;
    ZipStatus expected;
    ZipLimits limits = {};
};

std::vector<HostileCase> hostile_cases() {
    std::vector<HostileCase> cases;
    // Cases without their own limits get default ZipLimits, through the member initializer in
    // HostileCase.
    auto add = [&](const char* label, std::vector<uint8_t> zip, ZipStatus expected, ZipLimits limits = {}) {
        cases.push_back({label, std::move(zip), expected, limits});
    };
    const std::string text = "some text that compresses " + std::string(500, 'z');

    // XOR with 1 flips the lowest bit, so the CRC is wrong by exactly one bit.
    add("bad CRC", make_zip({{.name = "a.txt", .data = text, .crc = crc32_of(text) ^ 1}}), ZipStatus::bad_crc);
    add("stored bad CRC", make_zip({{.name = "a", .data = "abc", .method = 0, .crc = 0}}), ZipStatus::bad_crc);
    // `text` is 26 + 500 = 526 bytes. Declaring 600 here and 100 below makes the size wrong in
    // both directions.
    add("declares more than it holds", make_zip({{.name = "a", .data = text, .uncompressed_size = 600}}),
        ZipStatus::size_mismatch);
    add("declares less than it holds", make_zip({{.name = "a", .data = text, .uncompressed_size = 100}}),
        ZipStatus::size_mismatch);
    add("stored sizes differ", make_zip({{.name = "a", .data = "abc", .method = 0, .uncompressed_size = 2}}),
        ZipStatus::size_mismatch);
    // Cutting the compressed size to 5 ends the deflate stream early, which gives corrupt_data.
    // Extra bytes after a complete stream, in the next case, give size_mismatch instead.
    add("compressed size too short", make_zip({{.name = "a", .data = text, .compressed_size = 5}}),
        ZipStatus::corrupt_data);
    {
        TestEntry e{.name = "a", .data = text};
        e.payload = deflate_raw(text) + "trailing";
        add("compressed size too long", make_zip({e}), ZipStatus::size_mismatch);
    }
    add("not deflate", make_zip({{.name = "a", .data = "abc", .payload = std::string("\xff\xff\xff\xff", 4)}}),
        ZipStatus::corrupt_data);
    // A stored entry that declares 1000 bytes, when the archive holds far less, points past the
    // archive's end.
    add("data past the archive",
        make_zip({{.name = "a", .data = "abc", .method = 0, .compressed_size = 1000, .uncompressed_size = 1000}}),
        ZipStatus::malformed);
    add("unsupported method", make_zip({{.name = "a", .data = "abc", .method = 12, .payload = "abc"}}),
        ZipStatus::unsupported_method);
    add("encrypted", make_zip({{.name = "a", .data = "abc", .flags = 1}}), ZipStatus::encrypted);
    // In the ZIP standard, flag bit 0 means encrypted and bit 6 (0x40) means strong encryption;
    // 0x41 sets both.
    add("strong encryption", make_zip({{.name = "a", .data = "abc", .flags = 0x41}}), ZipStatus::encrypted);
    add("AES", make_zip({{.name = "a", .data = "abc", .method = 99, .flags = 1, .payload = "abcdefgh"}}),
        ZipStatus::encrypted);
    // The central header is clean, so the encryption flag must also be read from the local header.
    add("encrypted in the local header only", make_zip({{.name = "a", .data = "abc", .local_flags = 1}}),
        ZipStatus::encrypted);
    // The mismatch itself is refused as malformed, before the unsafe local name matters.
    add("local name differs", make_zip({{.name = "music/a.mp3", .data = "abc", .local_name = "../a.mp3"}}),
        ZipStatus::malformed);
    // Offset 7 falls inside the first local record, where no header signature begins.
    add("central header points at nothing", make_zip({{.name = "a", .data = "abc", .local_header_offset = 7}}),
        ZipStatus::malformed);
    add("folder with data", make_zip({{.name = "music/", .data = "abc"}}), ZipStatus::malformed);
    add("parent part", make_zip({{.name = "music/../../evil.txt", .data = "x"}}), ZipStatus::unsafe_name);
    add("absolute", make_zip({{.name = "/abs.txt", .data = "x"}}), ZipStatus::unsafe_name);
    add("drive", make_zip({{.name = "C:\\evil.txt", .data = "x"}}), ZipStatus::unsafe_name);
    add("empty name", make_zip({{.name = "", .data = "x"}}), ZipStatus::unsafe_name);
    // The names differ only in case and must clash, as they would on a case-insensitive file
    // system.
    add("same name twice", make_zip({{.name = "a.mp3", .data = "1"}, {.name = "A.MP3", .data = "2"}}),
        ZipStatus::duplicate_name);
    add("same name, letters outside ASCII in another case",
        make_zip({{.name = "Ärger/Музыка.mp3", .data = "1"}, {.name = "ärger/мУЗЫКА.mp3", .data = "2"}}),
        ZipStatus::duplicate_name);
    add("same name in full-width letters of another case",
        make_zip({{.name = "ＡＢ.mp3", .data = "1"}, {.name = "ａｂ.mp3", .data = "2"}}), ZipStatus::duplicate_name);
    add("same name, other separator",
        make_zip({{.name = "music/a.mp3", .data = "1"}, {.name = "music\\a.mp3", .data = "2"}}),
        ZipStatus::duplicate_name);
    // "music" is a file, so "music/a" would need a folder in its place.
    add("file where a folder must be", make_zip({{.name = "music", .data = "1"}, {.name = "music/a", .data = "2"}}),
        ZipStatus::duplicate_name);
    add("folder entry over a file", make_zip({{.name = "music", .data = "1"}, {.name = "music/", .method = 0}}),
        ZipStatus::duplicate_name);
    {
        // The first entry's stored data is the second entry's whole local record: one set of bytes,
        // counted twice.
        TestEntry inner{.name = "b.mp3", .data = "inner"};
        std::string record = local_record(inner);
        TestEntry outer{.name = "a.mp3", .data = record, .method = 0};
        inner.central_only = true;
        // 30 is the fixed size of a local header in the ZIP standard. 30 plus the name length is
        // where outer's stored data begins, and central_only gives inner no local record apart
        // from that copy.
        inner.local_header_offset = static_cast<uint32_t>(30 + outer.name.size());
        add("overlapping entries", make_zip({outer, inner}), ZipStatus::overlapping_data);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        // In the ZIP standard, 0xffff in both entry-count fields means the real counts are kept in
        // a ZIP64 record.
        patch16(zip, end_record(zip) + 8, 0xffff);
        patch16(zip, end_record(zip) + 10, 0xffff);
        add("ZIP64 entry count", zip, ZipStatus::zip64);
    }
    // 0xffffffff in a size field is likewise the ZIP64 marker.
    add("ZIP64 entry sizes", make_zip({{.name = "a", .data = "abc", .compressed_size = 0xffffffff}}),
        ZipStatus::zip64);
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        std::vector<uint8_t> locator = {0x50, 0x4b, 0x06, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        // The record goes in just before the 22-byte end record, where a ZIP64 locator sits.
        zip.insert(zip.end() - 22, locator.begin(), locator.end());
        add("ZIP64 locator", zip, ZipStatus::zip64);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        // Byte 4 of the end record is the disk number; 1 means a second disk.
        patch16(zip, end_record(zip) + 4, 1);
        add("second disk", zip, ZipStatus::multi_disk);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        // The archive claims 60000 entries while its directory holds two.
        patch16(zip, end_record(zip) + 10, 60000);
        patch16(zip, end_record(zip) + 8, 60000);
        add("more entries than the directory holds", zip, ZipStatus::malformed);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        patch32(zip, end_record(zip) + 16, 0xfffffff0);
        add("directory offset past the end", zip, ZipStatus::malformed);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        patch16(zip, first_central_header(zip) + 28, 0xffff);  // name length
        add("name runs past the directory", zip, ZipStatus::malformed);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        zip[first_central_header(zip)] = 'X';
        add("central signature", zip, ZipStatus::malformed);
    }
    {
        std::vector<uint8_t> zip = make_zip(two_files);
        // Byte 20 is the comment length. Claiming 5 bytes makes the record run past the end of the
        // file.
        patch16(zip, end_record(zip) + 20, 5);  // a comment that is not there
        add("comment length past the end", zip, ZipStatus::malformed);
    }
    add("not an archive", std::vector<uint8_t>(100, 'x'), ZipStatus::malformed);

    // Size limits, each shown with limits small enough that only that one is passed.
    const std::string kib(1024, 'k');
    // Limits: 4096 per entry, 10000 in total. The next entry has 4 × 1024 + 1 = 4097 bytes. The
    // total case has entries of 3072, 3072, 3072 and 2048 bytes, each within 4096, summing to
    // 11264.
    const ZipLimits tight{.max_entry_size = 4096, .max_total_size = 10000, .max_ratio = 1000, .ratio_free_size = 0};
    add("entry over the limit", make_zip({{.name = "a", .data = kib + kib + kib + kib + "!"}}), ZipStatus::too_large,
        tight);
    add("total over the limit",
        make_zip({{.name = "a", .data = kib + kib + kib}, {.name = "b", .data = kib + kib + kib},
                  {.name = "c", .data = kib + kib + kib}, {.name = "d", .data = kib + kib}}),
        ZipStatus::too_large, tight);
    // A 10:1 ratio is checked only above 1000 bytes. 5000 zeros deflate far below 500 bytes, so
    // they fail the ratio.
    const ZipLimits ratio{.max_entry_size = 1 << 20, .max_total_size = 1 << 20, .max_ratio = 10, .ratio_free_size = 1000};
    add("compression ratio over the limit", make_zip({{.name = "a", .data = std::string(5000, '0')}}),
        ZipStatus::too_large, ratio);
    return cases;
}

TEST(ZipReader, HostileArchivesAreRefusedForTheirFault) {
    for (const HostileCase& c : hostile_cases()) {
        SCOPED_TRACE(c.label);
        // Status names are compared, so a failure prints readable reasons instead of enum numbers.
        EXPECT_EQ(zip_status_name(read_all(c.zip, c.limits)), std::string(zip_status_name(c.expected)));
    }
}

TEST(ZipReader, LimitsLetThroughWhatTheyAllow) {
    const std::string kib(1024, 'k');
    const ZipLimits tight{.max_entry_size = 4096, .max_total_size = 10000, .max_ratio = 1000, .ratio_free_size = 0};
    // Exactly 4096 bytes passes, so the entry limit includes its own value.
    EXPECT_EQ(read_all(make_zip({{.name = "a", .data = kib + kib + kib + kib}}), tight), ZipStatus::ok);
    const ZipLimits ratio{.max_entry_size = 1 << 20, .max_total_size = 1 << 20, .max_ratio = 10, .ratio_free_size = 1000};
    // 1000 zeros are not above ratio_free_size and pass. 5000 random bytes barely compress and
    // pass the ratio.
    EXPECT_EQ(read_all(make_zip({{.name = "a", .data = std::string(1000, '0')}}), ratio), ZipStatus::ok);
    EXPECT_EQ(read_all(make_zip({{.name = "a", .data = random_bytes(5000, 3)}}), ratio), ZipStatus::ok);
}

TEST(ZipReader, BombWithHonestHeaderIsRefusedBeforeInflating) {
    std::string bomb = deflated_zeros(300);
    TestEntry e{.name = "music/bomb.mp3", .payload = bomb, .crc = crc32_of_zeros(300u << 20),
                .uncompressed_size = 300u << 20};
    std::vector<ZipItem> items;
    // The honest 300 MiB header alone is enough to refuse the entry, and a failed plan leaves
    // `items` empty.
    EXPECT_EQ(plan_extraction(make_zip({e}), ZipLimits{}, as_stored, items), ZipStatus::too_large);
    EXPECT_TRUE(items.empty());
}

TEST(ZipReader, BombWithLyingHeaderStopsAtTheDeclaredSize) {
    const uint32_t declared = 1 << 20;  // small enough to pass every limit from the header alone
    TestEntry e{.name = "music/bomb.mp3", .payload = deflated_zeros(64), .crc = crc32_of_zeros(declared),
                .uncompressed_size = declared};
    std::vector<uint8_t> zip = make_zip({e});
    std::vector<ZipItem> items;
    ASSERT_EQ(plan_extraction(zip, ZipLimits{}, as_stored, items), ZipStatus::ok);
    uint64_t handed_out = 0;
    auto sink = [&](std::span<const uint8_t> piece) {
        handed_out += piece.size();
        return true;
    };
    // The data inflates to more than the declared 1 MiB. Inflation stops with size_mismatch, and
    // the sink has been handed no more than the declared size.
    EXPECT_EQ(inflate_entry(zip, items[0].entry, items[0].data_offset, sink), ZipStatus::size_mismatch);
    EXPECT_LE(handed_out, declared);
}

TEST(ZipReader, SinkRefusalStopsTheEntry) {
    std::vector<uint8_t> zip = make_zip(two_files);
    std::vector<ZipItem> items;
    ASSERT_EQ(plan_extraction(zip, ZipLimits{}, as_stored, items), ZipStatus::ok);
    auto refuse = [](std::span<const uint8_t>) { return false; };
    for (const ZipItem& item : items)
        EXPECT_EQ(inflate_entry(zip, item.entry, item.data_offset, refuse), ZipStatus::write_failed);
}

TEST(ZipEntryName, SafeNames) {
    const char* safe[] = {
        "a",           "music/",         "music/倒开水.mp3", "music\\sub\\x.mp3", "music/sub/",
        ".hidden",     "a..b",           "..a",              "music/a b.mp3",     "cone/x",
        "console.mp3", "com0.mp3",       "lpt.txt",          "淺水.mp3",          "music/x.y.z",
        "com⁴.mp3",    "lpt¹¹",          "com¹x",
    };
    // Dots are allowed except as a whole part, and names that only begin like device names are not
    // reserved. Superscripts other than ¹, ² and ³ after COM or LPT are not reserved either.
    for (const char* name : safe) EXPECT_TRUE(entry_name_is_safe(name)) << name;
}

TEST(ZipEntryName, UnsafeNames) {
    const std::string_view unsafe[] = {
        "",
        "/",
        "../evil.txt",
        "..\\evil.txt",
        "music/../../evil.txt",
        "music\\..\\..\\evil.txt",
        "music/..",
        "..",
        "./a",
        "a/./b",
        "a/.../b",
        "a/ /b",
        "C:\\evil.txt",
        "C:evil.txt",
        "c:/x",
        "music/a.mp3:stream",
        "/abs.txt",
        "\\abs.txt",
        "\\\\server\\x",
        "//server/x",
        "a//b",
        "music//",
        "trailing.",
        "trailing ",
        "dir./x",
        "CON",
        "nul.txt",
        "music/Com1.mp3",
        "LPT9",
        "COM¹",
        "lpt².txt",
        "music/Com³ .mp3",
        "aux .txt",
        "con.d/x",
        "a*b",
        "a?b",
        "a<b",
        "a>b",
        "a|b",
        "a\"b",
        std::string_view("a\0b", 3),
        "a\x01z",
        "a\x7fz",
        "bad\xff utf8",
        "overlong \xc0\xae\xc0\xae",
        "surrogate \xed\xa0\x80",
        "cut \xe5\x80",
    };
    // Refused here are: parts that are "." or ".." or blank, drives, streams, roots, empty parts,
    // a trailing dot or space, device names with or without an extension, characters Windows
    // forbids, control bytes, and broken UTF-8.
    for (std::string_view name : unsafe) EXPECT_FALSE(entry_name_is_safe(name)) << name;
}

TEST(ZipEntryName, PathKeysMatchWhatWindowsTreatsAsOneFile) {
    // Keys are lower-cased, "\\" becomes "/", and a trailing "/" is dropped, so a folder entry and
    // a file of the same name get one key.
    EXPECT_EQ(entry_path_key("Music\\A.MP3"), "music/a.mp3");
    EXPECT_EQ(entry_path_key("music/"), "music");
    EXPECT_EQ(entry_path_key("音乐/倒开水.MP3"), "音乐/倒开水.mp3");
    // Pairs Windows takes for one name, and pairs it keeps apart.
    const std::pair<std::string_view, std::string_view> same[] = {
        {"Ä.mp3", "ä.mp3"}, {"ПЕСНЯ/Я", "песня/я"}, {"ＡＢＣ", "ａｂｃ"}, {"ΣΊΣΥΦΟΣ", "σίσυφος"}, {"ſ", "S"}, {"Ÿ", "ÿ"},
    };
    for (auto [a, b] : same) EXPECT_EQ(entry_path_key(a), entry_path_key(b)) << a << " " << b;
    const std::pair<std::string_view, std::string_view> apart[] = {
        {"ａ", "a"}, {"ß", "ss"}, {"Ä", "A"}, {"é", "e\u0301"}, {"\U00010400", "\U00010428"},  // no folding beyond the BMP
    };
    for (auto [a, b] : apart) EXPECT_NE(entry_path_key(a), entry_path_key(b)) << a << " " << b;
}

}  // namespace

namespace {

TEST(ZipReader, TooManyEntriesIsToldByTheEndRecordBeforeAnyHeaderIsRead) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < 5; ++i) entries.push_back({.name = "music/" + std::to_string(i) + ".mp3", .data = "x"});
    std::vector<uint8_t> zip = make_zip(entries);
    ZipLimits four;
    four.max_entries = 4;
    // Five entries against a limit of four.
    EXPECT_EQ(read_all(zip, four), ZipStatus::too_many_entries);
    // The central headers wrecked: still told by the count alone.
    size_t directory = read_le32(zip.data() + end_record(zip) + 16);
    // Every central header byte is overwritten. too_many_entries must still come from the end
    // record's count, before any header is read.
    std::fill(zip.begin() + static_cast<std::ptrdiff_t>(directory), zip.begin() + static_cast<std::ptrdiff_t>(end_record(zip)), 0xAB);
    EXPECT_EQ(read_all(zip, four), ZipStatus::too_many_entries);
    four.max_entries = 5;
    // A fresh archive is needed because `zip` has been wrecked. Five entries pass a limit of five.
    EXPECT_EQ(read_all(make_zip(entries), four), ZipStatus::ok);
}

// A source whose reads fail from some offset on, as a file that shrank or a medium that went away:
// wherever that falls, the reader says unreadable, never damaged, and never reads outside the bytes.
TEST(ZipReader, AReadThatFailsIsUnreadableWhereverItFalls) {
    std::vector<uint8_t> zip = make_zip({{.name = "a.mp3", .data = random_bytes(200000, 7)}, {.name = "b.mp3", .data = "bee", .method = 0}});
    // Failing reads begin at offsets from the very first byte up to only the last byte, which lies
    // in the end record that planning must read.
    for (uint64_t failing_from : {uint64_t{0}, uint64_t{40}, uint64_t{100000}, zip.size() - 60, zip.size() - 1}) {
        SCOPED_TRACE(failing_from);
        // A read fails whenever it would reach past failing_from; otherwise it copies bytes out of
        // `zip`. With 0, every read that is not empty fails.
        ZipSource failing(zip.size(), [&](uint64_t offset, std::span<uint8_t> into) {
            if (offset + into.size() > failing_from) return false;
            std::copy_n(zip.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
            return true;
        });
        std::vector<ZipItem> items;
        ZipStatus s = plan_extraction(failing, ZipLimits{}, as_stored, items);
        for (const ZipItem& item : items) {
            // After a failed plan no entry is inflated, so the planning status stands.
            if (s != ZipStatus::ok) break;
            s = inflate_entry(failing, item.entry, item.data_offset, [](std::span<const uint8_t>) { return true; });
        }
        EXPECT_EQ(zip_status_name(s), std::string(zip_status_name(ZipStatus::unreadable)));
    }
}

}  // namespace
