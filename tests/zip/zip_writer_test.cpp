// The archive writer: what it writes the reader reads back exactly, names and bytes, whole or
// streamed piece by piece; a sink or a source that fails fails the archive; nothing past 4 GiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "core/zip/zip_inflate.h"
#include "core/zip/zip_plan.h"
#include "core/zip/zip_writer.h"

namespace {

// Passed to plan_extraction for stored names: names flagged UTF-8 pass through unchanged, and any
// other name becomes the same placeholder, which would break the map comparison below.
std::string as_stored(std::string_view stored, bool utf8) { return utf8 ? std::string(stored) : "<not utf-8>"; }

// Views the string's bytes without copying, so the string must outlive the span; this holds for
// temporaries such as bytes_of("data") because add runs within the same expression.
std::span<const uint8_t> bytes_of(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(ZipWriter, WhatItWritesReadsBackExactly) {
    // The data covers a NUL and a 0xff byte kept by the explicit length 10, CRLF text, non-ASCII
    // names in nested folders, an empty file and 70003 bytes.
    std::map<std::string, std::string> files = {
        {"yx.edb", std::string("\x00\x01\xff store", 10)},
        {"settings.ini", "[playback]\r\nvolume=70\r\n"},
        {"music/掌声 (2).mp3", std::string(70000, 'x') + "end"},
        {"music/sub/空.wav", ""},
    };
    std::vector<uint8_t> archive;
    // Collects every piece the writer emits, in order; returning true accepts the piece.
    ZipWriter writer([&](std::span<const uint8_t> piece) {
        archive.insert(archive.end(), piece.begin(), piece.end());
        return true;
    });
    for (const auto& [name, data] : files) ASSERT_TRUE(writer.add(name, bytes_of(data)));
    ASSERT_TRUE(writer.finish());

    std::vector<ZipItem> items;
    ASSERT_EQ(ZipStatus::ok, plan_extraction(archive, ZipLimits{}, as_stored, items));
    std::map<std::string, std::string> read;
    for (const ZipItem& item : items) {
        std::string data;
        auto sink = [&](std::span<const uint8_t> piece) {
            data.append(piece.begin(), piece.end());
            return true;
        };
        ASSERT_EQ(ZipStatus::ok, inflate_entry(archive, item.entry, item.data_offset, sink));
        read[item.path] = data;
    }
    // Comparing whole maps checks names and contents together, and that no entry was lost or
    // added.
    EXPECT_EQ(files, read);
}

TEST(ZipWriter, AFailingSinkOrABadNameFailsTheArchive) {
    int calls = 0;
    // ++calls < 2 is true only on the first call, so the first header is accepted and the next
    // write refused; calls ending at 2 shows that neither the second add nor finish reaches the
    // sink again.
    ZipWriter failing([&](std::span<const uint8_t>) { return ++calls < 2; });
    EXPECT_FALSE(failing.add("a.wav", bytes_of("data")));  // the header goes, the data does not
    EXPECT_FALSE(failing.add("b.wav", bytes_of("data")));
    EXPECT_FALSE(failing.finish());
    EXPECT_EQ(2, calls);

    ZipWriter unnamed([](std::span<const uint8_t>) { return true; });
    // An empty name is refused, and finish then fails too, so one bad entry spoils the whole
    // archive.
    EXPECT_FALSE(unnamed.add("", bytes_of("data")));
    EXPECT_FALSE(unnamed.finish());
}

}  // namespace

namespace {

// An archive written into memory through both sinks, as the backup writes into its file.
struct MemoryArchive {
    std::vector<uint8_t> bytes;
    // The first sink appends, and the second rewrites bytes already written at a given offset.
    // Both lambdas capture this, so the archive must stay where it was built; writer is declared
    // after bytes, so bytes exists before the lambdas are created.
    ZipWriter writer{[this](std::span<const uint8_t> piece) {
                         bytes.insert(bytes.end(), piece.begin(), piece.end());
                         return true;
                     },
                     [this](uint64_t offset, std::span<const uint8_t> piece) {
                         // Only overwrites, never extends: a write that would reach past the end
                         // fails.
                         if (offset + piece.size() > bytes.size()) return false;
                         std::copy(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
                         return true;
                     }};
};

// Gives `data` in pieces of at most `piece` bytes, as reads of a file do.
ZipDataSource pieces_of(const std::string& data, size_t piece) {
    // Holds data by reference, so data must outlive the source. Each call gives the smallest of
    // piece, the buffer size and what is left: 5000 bytes in pieces of 4096 come as 4096, then
    // 904, then 0 once the data is used up.
    return [&data, piece, at = size_t{0}](std::span<uint8_t> buffer) mutable -> std::optional<size_t> {
        size_t n = std::min({piece, buffer.size(), data.size() - at});
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
        at += n;
        return n;
    };
}

// Uses EXPECT rather than ASSERT, because ASSERT can only return from a void function.
std::map<std::string, std::string> read_back(const std::vector<uint8_t>& archive) {
    std::vector<ZipItem> items;
    EXPECT_EQ(ZipStatus::ok, plan_extraction(archive, ZipLimits{}, as_stored, items));
    std::map<std::string, std::string> read;
    for (const ZipItem& item : items) {
        std::string data;
        auto sink = [&](std::span<const uint8_t> piece) {
            data.append(piece.begin(), piece.end());
            return true;
        };
        EXPECT_EQ(ZipStatus::ok, inflate_entry(archive, item.entry, item.data_offset, sink));
        read[item.path] = data;
    }
    return read;
}

TEST(ZipWriter, StreamedEntriesReadBackExactly) {
    std::map<std::string, std::string> files = {
        {"music/大.wav", std::string(3 << 20, 'w') + "tail"},  // more than one piece of the writer's
        {"music/零.wav", ""},
        {"yx.edb", std::string("\x00\x01\xff store", 10)},
    };
    MemoryArchive archive;
    size_t piece = 1;
    // piece is multiplied by 7919 for each entry in map order, so the 3 MiB file arrives in
    // 7919-byte pieces. The following entries get 7919² and larger, which leaves them bounded only
    // by the buffer.
    for (const auto& [name, data] : files) ASSERT_TRUE(archive.writer.add_streamed(name, data.size(), pieces_of(data, piece *= 7919)));
    // A plain add after the streamed ones checks that the two kinds of entry mix in one archive.
    ASSERT_TRUE(archive.writer.add("settings.ini", bytes_of("[playback]\r\n")));
    ASSERT_TRUE(archive.writer.finish());
    // The expected map gains this file only now, so that the loop above streams just the original
    // three entries.
    files["settings.ini"] = "[playback]\r\n";
    EXPECT_EQ(files, read_back(archive.bytes));
}

TEST(ZipWriter, ASourceThatFailsOrEndsEarlyFailsTheArchive) {
    const std::string data(5000, 'd');
    MemoryArchive shrunk;
    // The size claims 5001 bytes, but the source gives 5000 and then 0, so the writer runs out one
    // byte short.
    EXPECT_FALSE(shrunk.writer.add_streamed("a.wav", data.size() + 1, pieces_of(data, 4096)));  // the file shrank
    EXPECT_EQ(ZipWriteError::source_failed, shrunk.writer.error());
    // The failure sticks: finish refuses afterwards.
    EXPECT_FALSE(shrunk.writer.finish());

    MemoryArchive unreadable;
    // nullopt is a failed read, and it is reported as the same error as a short source.
    EXPECT_FALSE(unreadable.writer.add_streamed("a.wav", 10, [](std::span<uint8_t>) { return std::nullopt; }));
    EXPECT_EQ(ZipWriteError::source_failed, unreadable.writer.error());
}

TEST(ZipWriter, AnEntryThatWouldReach4GiBIsRefusedBeforeAnyByteIsRead) {
    MemoryArchive archive;
    bool read = false;
    auto source = [&](std::span<uint8_t>) -> std::optional<size_t> {
        read = true;
        return std::nullopt;
    };
    // With the same first argument, a size of exactly 2^32 is refused and a size 200 bytes smaller
    // is accepted.
    EXPECT_FALSE(archive.writer.fits(5, uint64_t{1} << 32));
    EXPECT_TRUE(archive.writer.fits(5, (uint64_t{1} << 32) - 200));
    EXPECT_FALSE(archive.writer.add_streamed("a.wav", uint64_t{1} << 32, source));
    EXPECT_EQ(ZipWriteError::too_large, archive.writer.error());
    // The source was never called and nothing reached the sink, so the size is checked before any
    // header is written.
    EXPECT_FALSE(read);
    EXPECT_TRUE(archive.bytes.empty());
}

}  // namespace
