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

// A signalling NaN turns quiet on its way through a float register; the stored pattern must not, and
// a record holding a NaN must equal itself or every change would rewrite the file.
TEST(RecordCodec, FloatNaNsKeepTheirBitsAndEqualThemselves) {
    const Bytes cases[] = {
        {1, 0, 0, 0, 0, 5, 0x01, 0x00, 0x80, 0x7F, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},  // signalling float NaN
        {1, 0, 0, 0, 0, 5, 0x01, 0x00, 0xC0, 0xFF, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},  // quiet NaN with a payload
        {1, 0, 0, 0, 0, 6, 0x01, 0, 0, 0, 0, 0, 0xF0, 0x7F, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},  // signalling double NaN
    };
    for (const Bytes& bytes : cases) {
        std::optional<std::vector<EffectRecord>> decoded = decode_records(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(encode_records(*decoded), bytes);
        EXPECT_EQ(*decoded, *decode_records(bytes));
    }
}

// Every slot with a long title and file name fits; beyond that a store is refused both ways, however
// its bytes are spent (long texts or many small records).
TEST(RecordCodec, CapsTheDecodedSizeAtEverySlotWithLongTexts) {
    auto slot = [](int n, size_t title) {
        return record_of({{field::slot, n}, {field::title, std::string(title, 'x')}, {field::file, std::string(long_text_bytes, 'f')}});
    };
    std::vector<EffectRecord> full;
    for (int n = 1; n <= static_cast<int>(max_store_slots); ++n) full.push_back(slot(n, long_text_bytes));
    std::optional<Bytes> bytes = encode_records(full);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(decode_records(*bytes), full);

    std::vector<EffectRecord> over = full;
    over.back() = slot(static_cast<int>(max_store_slots), long_text_bytes + 1);
    EXPECT_FALSE(encode_records(over));
    // The same bytes with one more letter in the last title: three int fields and the file name
    // follow the title's text.
    const size_t after_title = 3 * 5 + 1 + 4 + long_text_bytes;
    const size_t title_at = bytes->size() - after_title - long_text_bytes;
    Bytes longer = *bytes;
    longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(title_at), 'x');
    longer[title_at - 4] += 1;  // the low byte of the title's length
    EXPECT_FALSE(decode_records(longer));
    longer[title_at - 4] -= 1;
    longer.erase(longer.begin() + static_cast<std::ptrdiff_t>(title_at));
    EXPECT_EQ(longer, *bytes);

    // Many of the smallest records: few bytes, yet more records than a store may hold.
    size_t count = max_decoded_records_size / record_memory_allowance + 1;
    Bytes small = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count >> 16), 0};
    for (size_t i = 0; i < count; ++i) small.insert(small.end(), {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
    EXPECT_FALSE(decode_records(small));
    small[0] -= 1;
    small.resize(small.size() - 13);
    EXPECT_TRUE(decode_records(small));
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
