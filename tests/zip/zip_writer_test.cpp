// The archive writer: what it writes the reader reads back exactly, names and bytes; a sink that
// fails fails the archive.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/zip/zip_inflate.h"
#include "core/zip/zip_plan.h"
#include "core/zip/zip_writer.h"

namespace {

std::string as_stored(std::string_view stored, bool utf8) { return utf8 ? std::string(stored) : "<not utf-8>"; }

std::span<const uint8_t> bytes_of(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(ZipWriter, WhatItWritesReadsBackExactly) {
    std::map<std::string, std::string> files = {
        {"yx.edb", std::string("\x00\x01\xff store", 10)},
        {"settings.ini", "[playback]\r\nvolume=70\r\n"},
        {"music/掌声 (2).mp3", std::string(70000, 'x') + "end"},
        {"music/sub/空.wav", ""},
    };
    std::vector<uint8_t> archive;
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
    EXPECT_EQ(files, read);
}

TEST(ZipWriter, AFailingSinkOrABadNameFailsTheArchive) {
    int calls = 0;
    ZipWriter failing([&](std::span<const uint8_t>) { return ++calls < 2; });
    EXPECT_FALSE(failing.add("a.wav", bytes_of("data")));  // the header goes, the data does not
    EXPECT_FALSE(failing.add("b.wav", bytes_of("data")));
    EXPECT_FALSE(failing.finish());
    EXPECT_EQ(2, calls);

    ZipWriter unnamed([](std::span<const uint8_t>) { return true; });
    EXPECT_FALSE(unnamed.add("", bytes_of("data")));
    EXPECT_FALSE(unnamed.finish());
}

}  // namespace
