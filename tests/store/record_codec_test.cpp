#include "core/store/record_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Bytes = std::vector<uint8_t>;

EffectRecord record_of(const FieldAssignments& values) { return record_as_given(values).value(); }

// One record in every width, written out by hand: the layout users' stores are in.
TEST(RecordCodec, EncodesTheFixedLayout) {
    EffectRecord record = record_of({{field::slot, StoredNumber::of_byte(7)},
                                     {field::title, std::string("雨")},
                                     {field::file, std::string("a")},
                                     {field::modifier, StoredNumber::of_short(-2)},
                                     {field::key, StoredNumber::of_long(112)},
                                     {field::identifier, StoredNumber::of_double(0.5)}});
    record.deleted = true;
    Bytes expected = {1, 0, 0, 0,                          // one record
                      1,                                   // marked deleted
                      1, 7,                                // byte 7
                      7, 3, 0, 0, 0, 0xE9, 0x9B, 0xA8,     // text "雨"
                      7, 1, 0, 0, 0, 'a',                  // text "a"
                      2, 0xFE, 0xFF,                       // short -2
                      4, 112, 0, 0, 0, 0, 0, 0, 0,         // long 112
                      6, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};    // double 0.5
    EXPECT_EQ(encode_records({record}), expected);
    Bytes floats = encode_records({record_of({{field::slot, StoredNumber::of_float(1.0f)},
                                              {field::key, StoredNumber::of_int(-1)}})}).value();
    EXPECT_EQ(Bytes(floats.begin() + 5, floats.begin() + 10), (Bytes{5, 0, 0, 0x80, 0x3F}));
    EXPECT_EQ(Bytes(floats.end() - 10, floats.end() - 5), (Bytes{3, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(RecordCodec, KeepsEveryWidthKindAndMarkExactly) {
    std::vector<EffectRecord> records = {
        EffectRecord(),
        record_of({{field::slot, StoredNumber::of_byte(255)},
                   {field::modifier, StoredNumber::of_short(std::numeric_limits<int16_t>::min())},
                   {field::key, StoredNumber::of_int(std::numeric_limits<int32_t>::min())},
                   {field::identifier, StoredNumber::of_long(std::numeric_limits<int64_t>::max())}}),
        record_of({{field::slot, StoredNumber::of_double(7.00000005)},
                   {field::modifier, StoredNumber::of_float(-0.0f)},
                   {field::key, StoredNumber::of_float(std::numeric_limits<float>::denorm_min())},
                   {field::identifier, StoredNumber::of_double(-1e300)}}),
        // Text with a NUL inside, long text, and values of the wrong kind (a damaged store keeps them).
        record_of({{field::slot, std::string("七")},
                   {field::title, std::string("a\0b", 3)},
                   {field::file, std::string(1000, 'x')},
                   {field::key, std::string()}}),
    };
    records[2].deleted = true;
    std::optional<std::vector<EffectRecord>> decoded = decode_records(encode_records(records).value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, records);
    EXPECT_EQ(std::get<StoredNumber>(*(*decoded)[2].field(field::modifier)).width(), StoredNumber::Width::single_float);
    EXPECT_TRUE(std::signbit(std::get<StoredNumber>(*(*decoded)[2].field(field::modifier)).value()));
}

TEST(RecordCodec, NaNSurvivesBitForBit) {
    EffectRecord record = record_of({{field::slot, StoredNumber::of_double(std::nan(""))}});
    Bytes bytes = encode_records({record}).value();
    EXPECT_EQ(encode_records(decode_records(bytes).value()), bytes);
}

TEST(RecordCodec, RefusesEverythingButOneWellFormedEncoding) {
    const Bytes valid = encode_records({EffectRecord()}).value();  // 4 + 1 + 3*5 + 2*5 bytes
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = valid;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    auto cut = [&](size_t size) { return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size)); };
    Bytes trailing = valid;
    trailing.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"count cut short", {1, 0}},
        {"more records counted than there are bytes for", with(0, {2})},
        {"a count no input could hold", with(0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"unknown flag", with(4, {2})},
        {"kind 0", with(5, {0})},
        {"kind past text", with(5, {8})},
        {"number cut short", cut(7)},
        {"text length past the end", with(11, {200})},
        {"text length at its maximum", with(11, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"last field cut", cut(valid.size() - 1)},
        {"a byte after the records", trailing},
    };
    ASSERT_TRUE(decode_records(valid));
    for (const Case& c : cases) EXPECT_FALSE(decode_records(c.bytes)) << c.what;
}

}  // namespace
