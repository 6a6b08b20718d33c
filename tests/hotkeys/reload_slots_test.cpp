// Captions and registrations rebuilt from a real store in a real main window.
#include <gtest/gtest.h>

#include "core/platform/file_io.h"
#include "core/store/store_settings.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/reload_slots.h"
#include "tests/common/message_pump.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int ctrl = 1, shift = 2, ctrl_shift = 3, alt = 4;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, Tab = 9;

class ReloadSlotsTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        FieldAssignments fractional = effect(10, "小数", "", ctrl, F7);
        fractional[0].second = StoredNumber(10.7);                     // a slot index is truncated
        fractional[3].second = StoredNumber::of_byte(ctrl);            // any width reads the same
        fractional[4].second = StoredNumber::of_short(F7);
        return {
            effect(1, "大雨", "", ctrl, F1),
            effect(2, "雷声", "", 0, F2),          // a bare key
            effect(3, "风声", "", ctrl, Tab),      // a key without a name
            effect(4, "鸟鸣", "", ctrl_shift, 0, 77),  // a modifier without a key is no hotkey
            effect(125, "暗号", "", shift, F3),    // registered, on no button
            effect(5, "前者", "", 0, F4),
            effect(5, "后者"),                     // the later record of a slot gives the caption
            effect(6, "甲", "", ctrl, F5),
            effect(7, "乙", "", ctrl, F5),         // the same combination again: refused
            effect(141, "停下", "", alt, 'S'),
            effect(142, "接着"),
            effect(200, "无效", "", 0, F6, 5),     // no such slot: skipped
            fractional,
        };
    }
};

TEST_F(ReloadSlotsTest, CaptionsShowTitlesAndHotkeys) {
    const std::pair<int, const char*> captions[] = {
        {1, "大雨(CTRL+F1键）"}, {2, "雷声(F2键）"},   {3, "风声(CTRL+）"},    {4, "鸟鸣"},
        {5, "后者"},             {6, "甲(CTRL+F5键）"}, {7, "乙(CTRL+F5键）"}, {141, "停下(ALT+S键）"},
        {142, "接着"},           {10, "小数(CTRL+F7键）"}, {8, ""},
    };
    for (auto [slot, expected] : captions) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(expected, caption(slot));
    }
}

TEST_F(ReloadSlotsTest, EveryAttemptTakesTheNextIdentifierAndTheRecordKeepsIt) {
    int id = first_identifier;
    std::vector<int> expected = {id,     id + 1, id + 2, 77, id + 3, id + 4, 0,
                                 id + 5, 0,      id + 7, 0,  5,      id + 8};
    std::vector<int> stored;
    for (const StoredSlot& s : slots()) stored.push_back(s.identifier);
    EXPECT_EQ(expected, stored);
    EXPECT_EQ(id + 9, next_hotkey_identifier());
    EXPECT_EQ(first_hotkey_identifier, 33001);
}

TEST_F(ReloadSlotsTest, ReloadRegistersEachHotkeyOnceUnderNewIdentifiers) {
    std::vector<StoredSlot> before = slots();
    reload_slots();
    std::vector<StoredSlot> after = slots();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]);
        bool registered = before[i].identifier >= first_identifier;
        EXPECT_EQ(registered ? before[i].identifier + 9 : before[i].identifier, after[i].identifier);
    }
    // Released under the stored identifiers, every combination is free: none was left registered twice.
    const std::pair<int, int> combinations[] = {{ctrl, F1}, {0, F2}, {ctrl, Tab}, {shift, F3},
                                                {0, F4},    {ctrl, F5}, {alt, 'S'}, {ctrl, F7}};
    for (auto [modifier, key] : combinations) EXPECT_FALSE(combination_free(modifier, key)) << key;
    release_hotkeys();
    for (auto [modifier, key] : combinations) EXPECT_TRUE(combination_free(modifier, key)) << key;
    EXPECT_TRUE(combination_free(0, F6));  // the skipped record's was never registered
}

TEST_F(ReloadSlotsTest, StopAndStartButtonsReleaseAndRegisterAgain) {
    std::vector<uint8_t> store_before = read_file(store_file()).value();
    SendMessageW(window->control("按钮1"), BM_CLICK, 0, 0);  // 停用快捷键
    EXPECT_TRUE(combination_free(ctrl, F1));
    EXPECT_TRUE(combination_free(alt, 'S'));
    EXPECT_EQ(store_before, read_file(store_file()).value());  // the store keeps the released identifiers
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));                 // and the captions their hotkeys

    int next = next_hotkey_identifier();
    SendMessageW(window->control("按钮2"), BM_CLICK, 0, 0);  // 启用快捷键
    EXPECT_FALSE(combination_free(ctrl, F1));
    EXPECT_FALSE(combination_free(alt, 'S'));
    EXPECT_EQ(next, slots()[0].identifier);
}

TEST_F(ReloadSlotsTest, HotkeysAreReleasedWhenTheMainWindowGoes) {
    ASSERT_FALSE(combination_free(ctrl, F1));
    window->destroy();
    EXPECT_TRUE(combination_free(ctrl, F1));
    EXPECT_TRUE(combination_free(shift, F3));
    EXPECT_TRUE(combination_free(ctrl, F5));
}

TEST_F(ReloadSlotsTest, AStaleIdentifierDoesNotReleaseANewRegistration) {
    // A record processed later holds, from an earlier run, the identifier the walk has just given
    // an earlier record.
    set_identifier(2, next_hotkey_identifier());
    reload_slots();
    EXPECT_FALSE(combination_free(ctrl, F1));
    EXPECT_FALSE(combination_free(0, F2));
}

// The first paint shows every caption; the hotkeys and the other pages' buttons come from the message
// loop's first turn, before any input it takes.
class StartOrderTest : public ReloadSlotsTest {
protected:
    bool finish_start_at_once() const override { return false; }
};

TEST_F(StartOrderTest, CaptionsComeBeforeTheFirstPaintAndHotkeysWithTheLoopsFirstTurn) {
    EXPECT_TRUE(IsWindowVisible(window->hwnd()));
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));
    EXPECT_EQ("停下(ALT+S键）", caption(141));
    EXPECT_TRUE(combination_free(ctrl, F1)) << "registered before the window was up";
    EXPECT_EQ(nullptr, window->control(caption_target(21))) << "the second page's buttons wait for the loop";
    pump_messages_for(0);
    EXPECT_FALSE(combination_free(ctrl, F1));
    EXPECT_FALSE(combination_free(alt, 'S'));
    EXPECT_NE(nullptr, window->control(caption_target(21)));
    EXPECT_EQ(caption(1), "大雨(CTRL+F1键）");
    window->finish_start();  // once only: nothing is registered twice
    EXPECT_EQ(first_identifier + 9, next_hotkey_identifier());
}

// A damaged store ends the program, naming the record and the field, and the file stays as it was.
class DamagedStoreTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(1, "大雨", "", ctrl, F1), effect(2, "雷声")};
    }
};

TEST_F(DamagedStoreTest, EndsTheProgramWithAReportAndLeavesTheFileUntouched) {
    struct Case {
        int record;
        std::string_view field;
        FieldValue value;
        const char* report;
    };
    const Case cases[] = {
        {2, field::title, StoredNumber(3), "第 2 条记录的字段“标题名称”应当是文本，却存着数字"},
        {1, field::key, std::string("F1"), "第 1 条记录的字段“字符键”应当是数字，却存着文本"},
        {2, field::slot, std::string("二"), "第 2 条记录的字段“索引”应当是数字，却存着文本"},
        {2, field::identifier, std::string(""), "第 2 条记录的字段“标识符”应当是数字，却存着文本"},
    };
    auto replace_store = [this](const std::vector<FieldAssignments>& records) {
        store->close_store();
        delete_file(store_file());
        ASSERT_TRUE(create_store(store_file(), store_password(), records));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        std::vector<FieldAssignments> records = initial_records();
        for (auto& [name, value] : records[static_cast<size_t>(c.record - 1)])
            if (name == c.field) value = c.value;
        replace_store(records);
        std::vector<uint8_t> damaged = read_file(store_file()).value();
        EXPECT_EXIT(reload_slots(), ::testing::ExitedWithCode(EXIT_FAILURE), c.report);
        // The start's captions, before its first paint, read every field but the identifier; the
        // identifier is read by the registration that follows the paint.
        if (c.field != field::identifier) {
            EXPECT_EXIT(show_slot_captions(), ::testing::ExitedWithCode(EXIT_FAILURE), c.report);
        }
        EXPECT_EQ(damaged, read_file(store_file()).value());
    }
    // Releasing, when the window goes, reads the store too.
    EXPECT_EXIT(window->destroy(), ::testing::ExitedWithCode(EXIT_FAILURE), cases[3].report);
    replace_store(initial_records());  // for this test's own end
}

}  // namespace
