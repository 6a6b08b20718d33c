/*
 * Tests EffectStore, a password-sealed file of records that is opened by path, walked through a
 * current-record position, searched with conditions, and changed with add, modify, write, delete
 * and purge calls. Each test builds a file with fixture helpers such as create_slots or
 * create_store, opens it, drives the store, and checks the outcome through the store itself,
 * through a second EffectStore on the same path, or through the raw file bytes. The rules checked
 * across tests are that a failed open or rejected change leaves the file byte for byte as it was,
 * that every change is on disk when its call returns, and that numeric equality allows a small
 * tolerance. The last test reads the password and store path settings from the current user's
 * registry.
 */
#include "core/store/effect_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <limits>
#include <thread>

#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "core/platform/unique_handle.h"
#include "core/platform/durable_write.h"
#include "core/store/record_codec.h"
#include "core/store/store_cipher.h"
#include "tests/common/temp_dir.h"
#include "tests/store/store_fixture.h"

namespace {

// Each test gets a fresh temporary directory, a store path inside it, and an EffectStore that
// starts with nothing open.
class EffectStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Members are initialized in declaration order, so dir must stay declared above path, which
    // calls dir.file.
    std::wstring path = dir.file(L"yx.edb");
    EffectStore store;
};

TEST_F(EffectStoreTest, OpenMakesTheFirstRecordCurrentEvenWhenAlreadyOpenAtTheEnd) {
    // create_slots gives the records the titles t1, t2 and so on in order, which later assertions
    // rely on: the record with slot 3 is titled t1.
    create_slots(path, {3, 1, 2, 7, 5});
    ASSERT_TRUE(store.open_store(path, test_password));
    EXPECT_EQ(integer_field(store, field::slot), 3);
    // A walk over every record leaves the store open at the last one.
    for (int n = 1; n <= store.record_count(); ++n) store.go_to_record(n);
    EXPECT_EQ(integer_field(store, field::slot), 5);
    store.go_to_record(6);  // past the end: no record is current
    // With the position past the end, reading fails instead of returning the last record's value.
    EXPECT_FALSE(store.read_field(field::slot));
    // A search from past the end has no records left to test, even though record 5 has slot 5.
    EXPECT_FALSE(store.find_record(field_equals(field::slot, 5)));
    // Reopening the same object, even on the same path, puts the position back at record 1.
    ASSERT_TRUE(store.open_store(path, test_password));
    EXPECT_EQ(store.record_count(), 5);
    EXPECT_EQ(integer_field(store, field::slot), 3);
    EXPECT_TRUE(store.find_record(field_equals(field::slot, 3)));
    EXPECT_EQ(text_field(store, field::title), "t1");
}

TEST_F(EffectStoreTest, FindSearchesFromTheCurrentRecordAndStaysPutWhenNothingMatches) {
    // Titles are t1 to t4, so slot 4 is held by t1 and t3, and slot 9 by t2 and t4.
    create_slots(path, {4, 9, 4, 9});
    ASSERT_TRUE(store.open_store(path, test_password));
    store.go_to_record(2);
    ASSERT_TRUE(store.find_record(field_equals(field::slot, 4)));
    EXPECT_EQ(text_field(store, field::title), "t3");  // not the 4 before the current record
    ASSERT_TRUE(store.find_record(field_equals(field::slot, 4)));
    EXPECT_EQ(text_field(store, field::title), "t3");  // the current record itself is tested first
    EXPECT_FALSE(store.find_record(field_equals(field::slot, 7)));
    EXPECT_EQ(text_field(store, field::title), "t3");
    store.go_to_record(4);
    // From record 4 no later record has slot 4, and the earlier t1 and t3 are not reached because
    // search never wraps around.
    EXPECT_FALSE(store.find_record(field_equals(field::slot, 4)));
    EXPECT_EQ(text_field(store, field::title), "t4");
    // The title field holds text, so comparing it with the number 0 fails for every record.
    EXPECT_FALSE(store.find_record(field_equals(field::title, 0)));  // a text field never equals a number
}

TEST_F(EffectStoreTest, NumericEqualityAllowsADifferenceOfAtMostOneTenMillionth) {
    struct Case {
        const char* title;
        StoredNumber stored;
        double searched;
        bool found;
    } cases[] = {
        {"7.00000005", StoredNumber(7.00000005), 7, true},
        {"7.001", StoredNumber(7.001), 7, false},
        {"6.99999995", StoredNumber(6.99999995), 7, true},
        {"7.0000002", StoredNumber(7.0000002), 7, false},
        {"float 7", StoredNumber::of_float(7.0f), 7, true},
        {"byte 7", StoredNumber::of_byte(7), 7, true},
        {"long 7", StoredNumber::of_long(7), 7.00000005, true},
        {"-0.00000005", StoredNumber(-0.00000005), 0, true},
        {"int 8", StoredNumber(8), 7, false},
    };
    std::vector<FieldAssignments> records;
    for (const Case& c : cases) records.push_back({{field::slot, c.stored}, {field::title, std::string(c.title)}});
    ASSERT_TRUE(create_store(path, test_password, records));
    ASSERT_TRUE(store.open_store(path, test_password));
    for (const Case& c : cases) {
        // Starting each search at record 1 lets it see every record, whichever case it is.
        store.go_to_record(1);
        RecordCondition equal = field_equals(field::slot, c.searched);
        std::string title = c.title;
        // Requiring the case's own title as well stops the search from succeeding on an earlier
        // record that also equals the searched number.
        bool found = store.find_record([&](const EffectRecord& r) {
            return equal(r) && std::get<std::string>(*r.field(field::title)) == title;
        });
        EXPECT_EQ(found, c.found) << c.title;
    }
}

TEST_F(EffectStoreTest, NumbersKeepTheirWidthAndEveryReaderAcceptsThem) {
    struct Case {
        StoredNumber number;
        // Values outside int clamp: 1 << 40 reads as the largest int.
        int as_integer;  // truncated toward zero
    } cases[] = {
        {StoredNumber::of_byte(200), 200},
        {StoredNumber::of_short(-300), -300},
        {StoredNumber::of_int(70000), 70000},
        {StoredNumber::of_long(int64_t{1} << 40), std::numeric_limits<int>::max()},
        {StoredNumber::of_float(2.75f), 2},
        {StoredNumber::of_double(-7.9), -7},
    };
    // A store made with no records opens with a record count of zero.
    ASSERT_TRUE(create_store(path, test_password, {}));
    ASSERT_TRUE(store.open_store(path, test_password));
    // An empty store finds nothing and has no record to change.
    EXPECT_FALSE(store.find_record([](const EffectRecord&) { return true; }));
    EXPECT_FALSE(store.read_field(field::slot));
    EXPECT_FALSE(store.modify_record({{field::slot, 1}}));
    // The same number goes into both slot and key, so the store writes it twice in its own width.
    for (const Case& c : cases) ASSERT_TRUE(store.add_record({{field::slot, c.number}, {field::key, c.number}}));
    store.close_store();

    EffectStore reopened;
    ASSERT_TRUE(reopened.open_store(path, test_password));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.as_integer);
        // The case values are all distinct, so finding by value lands on that case's own record.
        ASSERT_TRUE(reopened.find_record(field_equals(field::slot, c.number.value())));
        EXPECT_EQ(std::get<StoredNumber>(*reopened.read_field(field::slot)), c.number);
        // Reading by field number also gives back the number in the width it was stored with.
        EXPECT_EQ(std::get<StoredNumber>(*reopened.read_field(5)), c.number);
        // integer_field converts every width to int, truncating fractions toward zero: 2.75
        // becomes 2 and -7.9 becomes -7.
        EXPECT_EQ(integer_field(reopened, field::slot), c.as_integer);
    }
}

TEST_F(EffectStoreTest, AValueOfTheWrongKindFailsTheChangeAndChangesNothing) {
    create_slots(path, {1, 2});
    // The bytes are taken before any store opens the file, so the final comparison covers every
    // rejected call.
    const std::vector<uint8_t> before = file_bytes(path);
    struct Case {
        const char* what;
        FieldAssignments values;
    } cases[] = {
        {"text for the slot", {{field::slot, std::string("7")}}},
        {"number for the title", {{field::title, StoredNumber(7)}}},
        {"number for the file", {{field::file, StoredNumber(1.5)}}},
        {"text for the identifier", {{field::identifier, std::string("x")}}},
        {"a name that is no field", {{"备注", StoredNumber(1)}}},
        {"one good value and one bad", {{field::slot, StoredNumber(8)}, {field::modifier, std::string("ctrl")}}},
    };
    ASSERT_TRUE(store.open_store(path, test_password));
    for (const Case& c : cases) {
        // Going back to record 2 each round shows whether a failed call moved the position or
        // added a record.
        store.go_to_record(2);
        EXPECT_FALSE(store.add_record(c.values)) << c.what;
        EXPECT_FALSE(store.modify_record(c.values)) << c.what;
        // write_field takes one name and value, so only the single-assignment cases can be tried
        // with it.
        if (c.values.size() == 1) {
            // The last case has a valid slot together with an invalid modifier, yet record 2 keeps
            // slot 2 and modifier 0, so a change is applied whole or not at all.
            EXPECT_FALSE(store.write_field(c.values[0].first, c.values[0].second)) << c.what;
        }
        EXPECT_EQ(store.record_count(), 2) << c.what;
        EXPECT_EQ(integer_field(store, field::slot), 2) << c.what;
        EXPECT_EQ(integer_field(store, field::modifier), 0) << c.what;
        EXPECT_EQ(integer_field(store, field::identifier), 0) << c.what;
    }
    store.close_store();
    // Closing must not write anything either, since every change was refused.
    EXPECT_EQ(file_bytes(path), before);
}

// A NaN stored in a record equals itself: modifying nothing leaves the file as it is.
TEST_F(EffectStoreTest, AChangeThatChangesNothingLeavesAStoredNaNAndTheFileAlone) {
    ASSERT_TRUE(create_store(path, test_password,
                             {{{field::slot, 1}, {field::title, std::string("t1")}, {field::key, StoredNumber::of_float_bits(0x7f800001)}}}));
    const std::vector<uint8_t> before = file_bytes(path);
    ASSERT_TRUE(store.open_store(path, test_password));
    // The title is given its current value, so there is nothing to change and nothing is written
    // to the file.
    ASSERT_TRUE(store.modify_record({{field::title, std::string("t1")}}));
    store.close_store();
    EXPECT_EQ(file_bytes(path), before);
}

TEST_F(EffectStoreTest, AddAppendsTheCurrentRecordAndModifyKeepsTheFieldsNotGiven) {
    create_slots(path, {1});
    ASSERT_TRUE(store.open_store(path, test_password));
    // A new record becomes the current one, and fields not given take zero or empty text.
    ASSERT_TRUE(store.add_record({{field::slot, 12}, {field::title, "雷声"}, {field::file, "雷.mp3"}}));
    EXPECT_EQ(store.record_count(), 2);
    EXPECT_EQ(integer_field(store, field::slot), 12);
    EXPECT_EQ(integer_field(store, field::key), 0);
    EXPECT_EQ(std::get<StoredNumber>(*store.read_field(field::identifier)), StoredNumber(0));
    // Only modifier and key change; slot, title and file keep the values the add gave them.
    ASSERT_TRUE(store.modify_record({{field::modifier, 1}, {field::key, 112}}));
    // An add with no values appends a record of all defaults, which is then the third record.
    ASSERT_TRUE(store.add_record({}));
    EXPECT_EQ(text_field(store, field::title), "");

    EffectStore other;  // a change is in the file as soon as it returns
    ASSERT_TRUE(other.open_store(path, test_password));
    ASSERT_TRUE(other.find_record(field_equals(field::slot, 12)));
    EXPECT_EQ(text_field(other, field::title), "雷声");
    // Reading field number 3 returns the file name given at the add.
    EXPECT_EQ(std::get<std::string>(*other.read_field(3)), "雷.mp3");
    EXPECT_EQ(integer_field(other, field::modifier), 1);
    EXPECT_EQ(integer_field(other, field::key), 112);
    EXPECT_EQ(other.record_count(), 3);
}

TEST_F(EffectStoreTest, DeleteMarksMatchesAnywhereAndPurgeClosesTheGaps) {
    // Titles t1 to t5 carry slots 5, 7, 5, 9 and 5, so t1, t3 and t5 match the deletion.
    create_slots(path, {5, 7, 5, 9, 5});
    ASSERT_TRUE(store.open_store(path, test_password));
    store.go_to_record(4);
    // The match is tested on every record, not only from the current one onward, and the position
    // stays on t4.
    ASSERT_TRUE(store.delete_records(field_equals(field::slot, 5)));
    EXPECT_EQ(store.record_count(), 5);  // marked, not yet removed
    EXPECT_EQ(text_field(store, field::title), "t4");
    store.go_to_record(1);
    EXPECT_FALSE(store.find_record(field_equals(field::slot, 5)));  // marked records are passed over
    store.go_to_record(4);
    // Purging drops t1, t3 and t5, so t4 moves from position 4 to position 2 and stays current.
    store.purge_deleted();
    EXPECT_EQ(store.record_count(), 2);
    EXPECT_EQ(text_field(store, field::title), "t4");  // the current record moved up with the others
    EXPECT_EQ(titles_on_disk(path), (std::vector<std::string>{"t2", "t4"}));

    // The deleted slot comes back at the end.
    ASSERT_TRUE(store.add_record(slot_record(5, "again")));
    EXPECT_EQ(titles_on_disk(path), (std::vector<std::string>{"t2", "t4", "again"}));
}

TEST_F(EffectStoreTest, DeletingASlotWithoutARecordSucceedsAndLeavesTheFileAlone) {
    create_slots(path, {1, 2, 3});
    const std::vector<uint8_t> before = file_bytes(path);
    ASSERT_TRUE(store.open_store(path, test_password));
    store.go_to_record(2);
    // No record matches slot 40, yet the call reports success.
    EXPECT_TRUE(store.delete_records(field_equals(field::slot, 40)));
    // With nothing marked, purging neither rewrites the file nor moves the position from t2.
    store.purge_deleted();
    EXPECT_EQ(store.record_count(), 3);
    EXPECT_EQ(text_field(store, field::title), "t2");
    store.close_store();
    EXPECT_EQ(file_bytes(path), before);
}

// Every way a store can fail to open: afterwards nothing is found, every change fails, and the file
// is exactly as it was.
// The start derives the store's key on a thread of its own while the window is made: the open that
// meets it, under way or done, opens what it opened before and fails what it failed before.
TEST(EffectStoreKeyDerivedAhead, OpensAndFailsAsWithoutIt) {
    TempDir dir;
    std::wstring good = dir.file(L"good.edb");
    create_slots(good, {4, 5, 6});
    // Flipped copies start from these bytes, so every damaged case differs from a valid store in a
    // single bit.
    const std::vector<uint8_t> sealed = file_bytes(good);
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = sealed;
        b[at] ^= 0x01;
        return b;
    };
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> bytes;  // nullopt: no file
        std::string password;
        bool opens;
    } cases[] = {
        {"sealed", std::vector<uint8_t>{}, test_password, true},  // made anew each round
        {"wrong password", sealed, "qorvadu908713", false},
        {"missing", std::nullopt, test_password, false},
        {"flipped in the magic", flipped(0), test_password, false},
        {"flipped in the salt", flipped(10), test_password, false},
        {"flipped in the records", flipped(sealed.size() / 2), test_password, false},
        {"not a store", std::vector<uint8_t>(100, 0x5A), test_password, false},
    };
    // The first pass lets the derivation race the open; the second joins it first, so the open
    // meets a key already derived.
    for (bool wait_for_it : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wait_for_it ? ", derived before the open" : ", derived beside it"));
            // Each pass uses its own file name, so a key derived in one pass cannot be found by
            // the other.
            std::wstring path = dir.file(wait_for_it ? L"before.edb" : L"beside.edb");
            delete_file(path);
            if (c.opens) {
                create_slots(path, {4, 5, 6});  // a fresh salt: no key of an earlier round serves it
            } else if (c.bytes) {
                ASSERT_TRUE(write_file(path, *c.bytes));
            }
            // The thread receives its own copies of path and password, so the loop's values can
            // change safely while it runs.
            std::thread ahead(derive_store_key, path, c.password);
            if (wait_for_it) ahead.join();
            EffectStore store;
            EXPECT_EQ(store.open_store(path, c.password), c.opens);
            EXPECT_EQ(store.record_count(), c.opens ? 3 : 0);
            if (c.opens) {
                EXPECT_EQ(integer_field(store, field::slot), 4);
            }
            store.close_store();
            // In the racing pass the join comes after close, so the derivation can overlap both
            // the open and the reads.
            if (!wait_for_it) ahead.join();
            // A failed open must not create a file where none existed.
            EXPECT_EQ(file_exists(path), c.bytes.has_value());
        }
    }
}

TEST(EffectStoreFailedOpen, BehavesLikeAMissingStoreAndNeverTouchesTheFile) {
    TempDir dir;
    std::wstring good = dir.file(L"good.edb");
    create_slots(good, {1, 2, 3});
    const std::vector<uint8_t> sealed = file_bytes(good);
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = sealed;
        b[at] ^= 0x01;
        return b;
    };
    // cut keeps the first size bytes of the valid store.
    auto cut = [&](size_t size) { return std::vector<uint8_t>(sealed.begin(), sealed.begin() + static_cast<std::ptrdiff_t>(size)); };
    std::vector<uint8_t> garbage(sealed.size());
    // The garbage file has the valid store's length, so only its content can make the open fail.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7919 + 13);
    std::vector<uint8_t> appended = sealed;
    appended.push_back(0);
    // Well formed and properly sealed, but more records than a store may hold.
    size_t too_many = max_decoded_records_size / record_memory_allowance + 1;
    // The count goes in the first four bytes, lowest byte first, with the two upper bytes left
    // zero.
    std::vector<uint8_t> plain = {static_cast<uint8_t>(too_many), static_cast<uint8_t>(too_many >> 8), 0, 0};
    // Every record gets the same 13 bytes.
    for (size_t i = 0; i < too_many; ++i) plain.insert(plain.end(), {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
    // It is sealed with the right password and a new salt, so it opens cleanly up to the point
    // where the record count is checked.
    std::vector<uint8_t> oversized = seal_store(plain, test_password, new_store_salt().value()).value();
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> bytes;  // nullopt: no file
        std::string password = test_password;
    } cases[] = {
        {"missing", std::nullopt},
        {"wrong password", sealed, "qorvadu908713"},
        {"empty file", std::vector<uint8_t>{}},
        {"cut to its header", cut(36)},
        {"cut by one byte", cut(sealed.size() - 1)},
        {"a byte appended", appended},
        {"flipped in the magic", flipped(0)},
        {"flipped in the salt", flipped(10)},
        {"flipped in the nonce", flipped(30)},
        {"flipped in the records", flipped(sealed.size() / 2)},
        {"flipped in the tag", flipped(sealed.size() - 1)},
        {"garbage", garbage},
        {"more than a store may hold", oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = dir.file(L"yx.edb");
        delete_file(path);
        if (c.bytes) {
            ASSERT_TRUE(write_file(path, *c.bytes));
        }
        EffectStore store;
        // The store opens the good file first, so each later check also proves the failed open
        // closed it.
        ASSERT_TRUE(store.open_store(good, test_password));  // a failed open also closes what was open
        EXPECT_FALSE(store.open_store(path, c.password));
        EXPECT_EQ(store.record_count(), 0);
        EXPECT_FALSE(store.find_record([](const EffectRecord&) { return true; }));
        EXPECT_FALSE(store.read_field(field::slot));
        EXPECT_FALSE(store.read_field(3));
        EXPECT_FALSE(store.write_field(field::identifier, 5));
        EXPECT_FALSE(store.write_field(field::title, "x"));
        EXPECT_FALSE(store.add_record(slot_record(4, "x")));
        EXPECT_FALSE(store.modify_record(slot_record(4, "x")));
        EXPECT_FALSE(store.delete_records([](const EffectRecord&) { return true; }));
        // purge_deleted and close_store on a failed store must leave both files untouched.
        store.purge_deleted();
        store.close_store();
        EXPECT_EQ(file_exists(path), c.bytes.has_value());
        if (c.bytes) {
            EXPECT_EQ(file_bytes(path), *c.bytes);
        }
        // No temporary file may be left next to the path, even by the rejected writes.
        EXPECT_FALSE(file_exists(temporary_path_of(path)));
    }
    EXPECT_EQ(file_bytes(good), sealed);
}

TEST_F(EffectStoreTest, IdentifierWritesReachOtherStoresOfTheProcessAndTheDisk) {
    create_slots(path, {1, 2, 3});
    ASSERT_TRUE(store.open_store(path, test_password));
    for (int n = 1; n <= 3; ++n) {
        store.go_to_record(n);
        ASSERT_TRUE(store.write_field(field::identifier, 100 + n));
    }
    // The lambda opens the given reader on the path and collects the identifier of each record in
    // order.
    auto identifiers = [&](EffectStore& reader) {
        std::vector<int> found;
        EXPECT_TRUE(reader.open_store(path, test_password));
        for (int n = 1; n <= reader.record_count(); ++n) {
            reader.go_to_record(n);
            found.push_back(integer_field(reader, field::identifier));
        }
        return found;
    };
    {
        EffectStore other;  // opened while the writer still has the store open
        // A second store opened while the first is still open already sees all three identifiers.
        EXPECT_EQ(identifiers(other), (std::vector<int>{101, 102, 103}));
    }
    store.go_to_record(2);
    ASSERT_TRUE(store.write_field(field::identifier, 7));
    // Identifier 7 survives a later modify made through the same store.
    ASSERT_TRUE(store.modify_record({{field::title, "retitled"}}));  // carries the identifier along
    {
        EffectStore other;
        EXPECT_EQ(identifiers(other), (std::vector<int>{101, 7, 103}));
    }
    {
        EffectStore writer;  // goes away without closing
        ASSERT_TRUE(writer.open_store(path, test_password));
        // Opening makes record 1 current, so this replaces identifier 101 with 55.
        ASSERT_TRUE(writer.write_field(field::identifier, 55));
    }
    store.close_store();
    EffectStore other;
    EXPECT_EQ(identifiers(other), (std::vector<int>{55, 7, 103}));
    // Identifier writes never touch the titles; only the modify changed t2.
    EXPECT_EQ(titles_on_disk(path), (std::vector<std::string>{"t1", "retitled", "t3"}));
}

// Copies the creation, last-access and last-write times of one file to another; a failed ASSERT
// returns from this helper early, and the handle is closed when it goes out of scope.
void copy_file_times(const std::wstring& from, const std::wstring& to) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &data));
    UniqueFile file(CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    EXPECT_TRUE(SetFileTime(file.get(), &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime));
}

TEST_F(EffectStoreTest, AStoreNeverOverwritesAFileReplacedBehindIt) {
    create_slots(path, {1});
    ASSERT_TRUE(store.open_store(path, test_password));
    // Keeps a copy of the file's bytes and times as first opened, so they can be put back after
    // the other store's write.
    std::wstring times = dir.file(L"times");
    ASSERT_TRUE(write_file(times, file_bytes(path)));
    copy_file_times(path, times);

    EffectStore other;
    ASSERT_TRUE(other.open_store(path, test_password));
    // t9 has the same length as t1, so the replaced file can keep the same size.
    ASSERT_TRUE(other.modify_record({{field::title, "t9"}}));
    // A coarse file clock can leave a replaced file with the size and times it had.
    copy_file_times(times, path);
    EXPECT_FALSE(store.modify_record({{field::title, "stale"}}));
    // Reopening reads the replacement, after which changes are accepted again.
    ASSERT_TRUE(store.open_store(path, test_password));  // reads the replaced file
    EXPECT_EQ(text_field(store, field::title), "t9");
    ASSERT_TRUE(store.modify_record({{field::title, "fresh"}}));
    EXPECT_EQ(titles_on_disk(path), (std::vector<std::string>{"fresh"}));
}

TEST_F(EffectStoreTest, CreateStoreNeverReplacesAFileAndKeepsValuesOfAnyKind) {
    ASSERT_TRUE(write_file(path, std::vector<uint8_t>{1, 2, 3}));
    // An existing file is never replaced, even one that is not a store.
    EXPECT_FALSE(create_store(path, test_password, {slot_record(1, "x")}));
    EXPECT_EQ(file_bytes(path), (std::vector<uint8_t>{1, 2, 3}));
    std::wstring unknown = dir.file(L"unknown.edb");
    // An unknown field name fails the create and leaves no file behind.
    EXPECT_FALSE(create_store(unknown, test_password, {{{"no such field", 1}}}));
    EXPECT_FALSE(file_exists(unknown));

    // A damaged store can be made on purpose, and its readers can tell the wrong kind.
    std::wstring damaged = dir.file(L"damaged.edb");
    // Unlike add_record, create_store accepts values of the wrong kind: the title is a number and
    // the key is text.
    ASSERT_TRUE(create_store(damaged, test_password, {{{field::slot, 1}, {field::title, 5}, {field::key, "F1"}}}));
    EXPECT_FALSE(create_store(damaged, test_password, {}));
    ASSERT_TRUE(store.open_store(damaged, test_password));
    // Readers return the kind that was stored, so callers can detect the mismatch.
    EXPECT_TRUE(std::holds_alternative<StoredNumber>(*store.read_field(field::title)));
    EXPECT_TRUE(std::holds_alternative<std::string>(*store.read_field(field::key)));
}

TEST(StoreSettings, PasswordComesFromTheUserSettingWhenSetAndTheDefaultOtherwise) {
    const wchar_t* key = L"Software\\LanxiSoundboard";
    // The value is deleted first so the default is what is read when nothing is set.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"StorePassword");
    EXPECT_EQ(store_password(), default_store_password);
    struct Case {
        const wchar_t* value;
        std::string expected;
    } cases[] = {{L"澜汐-password", "澜汐-password"}, {L"", std::string(default_store_password)}};
    for (const Case& c : cases) {
        // The size is in bytes and includes the terminating null character.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"StorePassword", REG_SZ, c.value,
                                  static_cast<DWORD>((wcslen(c.value) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        EXPECT_EQ(store_password(), c.expected);
    }
    // The setting is deleted again so later runs start without it.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"StorePassword");
    // The store file is yx.edb in the run directory, joined with a forward slash.
    EXPECT_EQ(store_path(), run_directory() + L"/yx.edb");
}

}  // namespace
