#pragma once
// A small ZIP writer for tests: good archives, and archives that lie in exactly one chosen way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TestEntry {
    std::string name;  // stored bytes (GBK, UTF-8 or anything)
    std::string data;  // the content
    uint16_t method = 8;
    uint16_t flags = 0;
    std::optional<std::string> payload;  // compressed bytes to store instead of deflating data
    std::optional<uint32_t> crc;         // what the headers claim, when it should differ from the truth
    std::optional<uint32_t> compressed_size;
    std::optional<uint32_t> uncompressed_size;
    std::optional<std::string> local_name;
    std::optional<uint16_t> local_flags;
    std::optional<uint32_t> local_header_offset;  // where the central header points
    bool central_only = false;                    // no local record of its own is written
    bool data_descriptor = false;                 // sizes and CRC follow the data
    std::string extra;
};

constexpr uint16_t utf8_name_flag = 0x0800;

std::vector<uint8_t> make_zip(const std::vector<TestEntry>& entries, std::string_view comment = {});
// The local header, name, extra field and data of one entry, as make_zip writes them.
std::string local_record(const TestEntry& entry);

std::string deflate_raw(std::string_view data);
// A raw deflate stream of mib MiB of zero bytes, built by repeating one fully flushed block so that
// even a huge one costs next to nothing to make.
std::string deflated_zeros(uint32_t mib);
uint32_t crc32_of(std::string_view data);
uint32_t crc32_of_zeros(uint64_t size);
