// Attaching, retitling and deleting effects and removing hotkeys, on a real store and main window,
// with the dialogs answered by a script.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_engine.h"
#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "editing/current_slot.h"
#include "editing/edit_effect.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

// F1 and F2 are the Win32 virtual-key codes of those keys, and the modifier 1 is shown as CTRL in
// captions.
constexpr int ctrl = 1;
constexpr int F1 = 112, F2 = 113;

class EditEffectTest : public SlotsFixture {
protected:
    // Slot 5 has two records, and its caption shows the later one, 雷声二. A delete removes both.
    // Slot 141 has a hotkey but no file.
    std::vector<FieldAssignments> initial_records() const override {
        return {
            effect(1, "大雨", "大雨.mp3", ctrl, F1),
            effect(5, "雷声", two_seconds_file, ctrl, F2),
            effect(5, "雷声二"),
            effect(141, "停下", "", ctrl, 'T'),
            effect(142, "接着"),
        };
    }
    std::wstring music_file(const char* name) const { return music_folder() + L"\\" + to_utf16(name); }
    // An unreadable store counts as empty, so the comparisons before and after still run.
    std::vector<uint8_t> store_bytes() const { return read_file(store_file()).value_or(std::vector<uint8_t>{}); }
    // Makes every change of the store fail, as a full or failing disk would.
    void make_store_refuse_changes() const { CreateDirectoryW((store_file() + L".new").c_str(), nullptr); }
    // Queues one answer for the next file dialog and one for the next input box. A case that fails
    // before the input box leaves its text queued.
    void answer_dialogs(const std::wstring& file, const std::string& title) {
        dialog_script.chosen_files.push_back(file);
        dialog_script.entered_texts.push_back(title);
    }
};

// A title of nullopt means the box was shown without a title. Owner, text and style must all match
// too.
void expect_message(const AskedDialog& asked, HWND owner, const char* text, std::optional<std::string> title,
                    UINT style) {
    EXPECT_EQ(AskedDialog::message_box, asked.kind);
    EXPECT_EQ(owner, asked.owner);
    EXPECT_EQ(text, asked.text);
    EXPECT_EQ(title, asked.title);
    EXPECT_EQ(style, asked.style);
}

// Slot 7 has no record. The expected run is a notice, then the file dialog opened on the music
// folder, then an input box proposing the file's name without its extension (一秒), then 添加成功.
// while_shown runs while each dialog is up, and the caption is still empty during the message,
// which shows the caption is set only after the message is dismissed.
TEST_F(EditEffectTest, AddingAnEffectAsksInTurnAndShowsTheCaptionAfterTheMessage) {
    current_slot = 7;
    answer_dialogs(music_file(one_second_file), "新音效");
    std::string caption_during_message = "<not shown>";
    dialog_script.while_shown = [&](const AskedDialog& asked) {
        if (asked.text == "添加成功") caption_during_message = caption(7);
    };
    add_effect();

    const std::vector<AskedDialog>& asked = dialog_script.asked;
    ASSERT_EQ(4u, asked.size());
    expect_message(asked[0], window->hwnd(), "请选择音效文件；music目录以外的文件会先复制到music目录中~！", "提示", 0);
    EXPECT_EQ(AskedDialog::open_file, asked[1].kind);
    EXPECT_EQ(window->hwnd(), asked[1].owner);
    EXPECT_EQ(run_dir.path() + L"\\music\\", asked[1].folder);
    EXPECT_EQ(AskedDialog::input_box, asked[2].kind);
    EXPECT_EQ(window->hwnd(), asked[2].owner);
    EXPECT_EQ("请为该音效命名~！", asked[2].text);
    EXPECT_EQ("输入音效名称", asked[2].title);
    EXPECT_EQ("一秒", asked[2].initial);
    expect_message(asked[3], window->hwnd(), "添加成功", "提示", 0);

    EXPECT_EQ("", caption_during_message);
    EXPECT_EQ("新音效", caption(7));
    // The new record is appended last, with modifier, key and identifier all 0.
    EXPECT_EQ((StoredSlot{7, "新音效", one_second_file, 0, 0, 0}), slots().back());
    SendMessageW(window->control("音效7"), BM_CLICK, 0, 0);
    EXPECT_EQ(one_second_length, program().audio_engine->length());
}

// A file in a subfolder of music is stored by its relative path, sub\暴雨.mp3, and proposed as
// sub\暴雨. Slot 1 already has a record, so the record is changed (修改成功) and its Ctrl+F1 stays. The
// identifier is compared with the record's own, since a reload registers the hotkey anew.
TEST_F(EditEffectTest, RetitlingKeepsTheSlotsHotkey) {
    current_slot = 1;
    answer_dialogs(run_dir.path() + L"\\music\\sub\\暴雨.mp3", "暴雨");
    add_effect();
    ASSERT_EQ(4u, dialog_script.asked.size());
    EXPECT_EQ("sub\\暴雨", dialog_script.asked[2].initial);
    expect_message(dialog_script.asked[3], window->hwnd(), "修改成功", "提示", 0);
    StoredSlot first = slots()[0];
    EXPECT_EQ((StoredSlot{1, "暴雨", "sub\\暴雨.mp3", ctrl, F1, first.identifier}), first);
    EXPECT_EQ("暴雨(CTRL+F1键）", caption(1));
    EXPECT_FALSE(combination_free(ctrl, F1));
}

// Slot 7 has no record, and every failure on it ends in the plain box: no owner, titled 信息：, MB_OK
// | MB_TASKMODAL, saying 添加失败. Slot 1 has a record, and a failure on it ends in the owned box with
// no title and style 0, saying 修改失败. The store's bytes must be the same after each case.
TEST_F(EditEffectTest, EveryFailureEndsInOneMessageAndLeavesTheStoreAlone) {
    struct Case {
        const char* name;
        int slot;
        bool choose_file, enter_title, refuse;
        bool plain;  // the task-modal box without owner, else the skinned one
        const char* text;
    } cases[] = {
        {"file dialog cancelled, no record", 7, false, false, false, true, "添加失败"},
        {"input box cancelled, no record", 7, true, false, false, true, "添加失败"},
        {"file dialog cancelled, a record", 1, false, false, false, false, "修改失败"},
        {"input box cancelled, a record", 1, true, false, false, false, "修改失败"},
        {"store refuses, a record", 1, true, true, true, false, "修改失败"},
        {"store refuses, no record", 7, true, true, true, true, "添加失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory that blocks changes is never removed, so the two refusing cases come last
        // and every case after the first refusal is refused.
        if (c.refuse) make_store_refuse_changes();
        // Cleared so that asked.back() belongs to this case alone.
        dialog_script.asked.clear();
        if (c.choose_file) dialog_script.chosen_files.push_back(music_file(one_second_file));
        if (c.enter_title) dialog_script.entered_texts.push_back("不该存下");
        std::vector<uint8_t> before = store_bytes();
        current_slot = c.slot;
        add_effect();
        ASSERT_FALSE(dialog_script.asked.empty());
        const AskedDialog& last = dialog_script.asked.back();
        if (c.plain)
            expect_message(last, nullptr, c.text, "信息：", MB_OK | MB_TASKMODAL);
        else
            expect_message(last, window->hwnd(), c.text, std::nullopt, 0);
        EXPECT_EQ(before, store_bytes());
    }
}

// The cases are a missing file, a folder whose path only ends in music\, the sibling folder
// music2, and a file reached through ".." that is not audio. Each one stops after the file dialog
// with a refusal naming the file's last component.
TEST_F(EditEffectTest, AFileOutsideTheEffectDirectoryThatDoesNotPlayIsRefusedAndChangesNothing) {
    struct Case {
        std::wstring file;
        const char* named;
    } outside[] = {
        {L"D:\\别处\\Music\\大雨.mp3", "大雨.mp3"},  // no such file
        {L"D:\\My music\\x.mp3", "x.mp3"},         // ends in "music\\" but is another folder
        {run_dir.path() + L"\\music2\\大雨.mp3", "大雨.mp3"},
        {run_dir.path() + L"\\music\\..\\yx.edb", "yx.edb"},  // there, but no audio
    };
    std::vector<std::wstring> music_before;
    // The folder's entries are counted before and after, to show that no refused file was copied
    // in.
    for (const auto& e : std::filesystem::directory_iterator(music_folder())) music_before.push_back(e.path().wstring());
    for (int slot : {1, 7}) {  // retitling a slot with a file, and adding to an empty one
        for (const Case& c : outside) {
            SCOPED_TRACE(to_utf8(c.file));
            current_slot = slot;
            std::vector<uint8_t> before = store_bytes();
            dialog_script.asked.clear();
            answer_dialogs(c.file, "不该存");
            add_effect();
            ASSERT_EQ(3u, dialog_script.asked.size());  // notice, file dialog, then the refusal
            expect_message(dialog_script.asked[2], window->hwnd(), (std::string("无法播放此音效文件：") + c.named).c_str(),
                           std::nullopt, MB_OK);
            EXPECT_EQ(before, store_bytes());
            // The queued title was never asked for, so it is dropped here; otherwise the next case
            // would take it.
            dialog_script.entered_texts.clear();
        }
    }
    std::vector<std::wstring> music_after;
    for (const auto& e : std::filesystem::directory_iterator(music_folder())) music_after.push_back(e.path().wstring());
    EXPECT_EQ(music_before.size(), music_after.size());
}

// The copy has the two-second tone's contents but the name 一秒.wav, which the music folder already
// holds. The first copy therefore becomes "一秒 (2).wav" and the next "一秒 (3).wav". The stored bytes
// and the played length both show that the copy is what was attached.
TEST_F(EditEffectTest, AFileOutsideTheEffectDirectoryIsCopiedInUnderAFreeName) {
    std::wstring elsewhere = run_dir.path() + L"\\下载";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    CopyFileW(music_file(two_seconds_file).c_str(), (elsewhere + L"\\一秒.wav").c_str(), FALSE);
    struct Case {
        int slot;
        const char* stored_as;
        const char* result;
    } cases[] = {
        {7, "一秒 (2).wav", "添加成功"},  // "一秒.wav" is in the effect folder already
        {1, "一秒 (3).wav", "修改成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        current_slot = c.slot;
        dialog_script.asked.clear();
        answer_dialogs(elsewhere + L"\\一秒.wav", "外来");
        add_effect();
        ASSERT_EQ(4u, dialog_script.asked.size());
        EXPECT_EQ("一秒", dialog_script.asked[2].initial);
        expect_message(dialog_script.asked[3], window->hwnd(), c.result, "提示", 0);
        EXPECT_EQ(read_file(elsewhere + L"\\一秒.wav"), read_file(music_file(c.stored_as)));
        SendMessageW(window->control("音效" + std::to_string(c.slot)), BM_CLICK, 0, 0);
        EXPECT_EQ(two_seconds_length, program().audio_engine->length());
    }
    EXPECT_EQ((StoredSlot{7, "外来", "一秒 (2).wav", 0, 0, 0}), slots().back());
    EXPECT_EQ("一秒 (3).wav", slots()[0].file);
    // Retitling keeps the slot's modifier even when a new file is copied in.
    EXPECT_EQ(ctrl, slots()[0].modifier);
}

// Every character of the run directory is upper-cased and MUSIC is written in capitals. The file
// is still taken as inside the effect folder, stored relative, and not copied.
TEST_F(EditEffectTest, TheEffectFolderIsComparedWithoutRegardToCase) {
    current_slot = 7;
    std::wstring upper = run_dir.path();
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    answer_dialogs(upper + L"\\MUSIC\\sub\\暴雨.mp3", "暴雨");
    add_effect();
    EXPECT_EQ("sub\\暴雨", dialog_script.asked[2].initial);
    EXPECT_EQ((StoredSlot{7, "暴雨", "sub\\暴雨.mp3", 0, 0, 0}), slots().back());
}

// The stop slot's record takes the new title and keeps its Ctrl+T. 按钮4 must still stop what slot 5
// started.
TEST_F(EditEffectTest, TheStopButtonTakesATitleAndStillStops) {
    current_slot = 141;
    answer_dialogs(music_file(one_second_file), "急停");
    add_effect();
    EXPECT_EQ("急停(CTRL+T键）", caption(141));
    SendMessageW(window->control("音效5"), BM_CLICK, 0, 0);
    ASSERT_TRUE(program().audio_engine->is_sounding());
    SendMessageW(window->control("按钮4"), BM_CLICK, 0, 0);
    EXPECT_EQ(0, program().audio_engine->is_active());
}

// Answering No ends the run after the confirmation alone. The store's bytes and slot 5's caption
// stay as they were.
TEST_F(EditEffectTest, DeletingAsksFirstAndANoChangesNothing) {
    std::vector<uint8_t> before = store_bytes();
    current_slot = 5;
    dialog_script.button_answers.push_back(IDNO);
    delete_effect();
    ASSERT_EQ(1u, dialog_script.asked.size());
    expect_message(dialog_script.asked[0], window->hwnd(), "请确定是否删除？", "提示", MB_YESNO);
    EXPECT_EQ(before, store_bytes());
    EXPECT_EQ("雷声二", caption(5));
}

// Yes removes both records of slot 5 and frees Ctrl+F2, with no message after the confirmation.
TEST_F(EditEffectTest, DeletingRemovesEveryRecordOfTheSlotAndFreesItsHotkey) {
    current_slot = 5;
    dialog_script.button_answers.push_back(IDYES);
    delete_effect();
    EXPECT_EQ(1u, dialog_script.asked.size());  // no message follows
    EXPECT_EQ("", caption(5));
    std::vector<int> remaining;
    for (const StoredSlot& s : slots()) remaining.push_back(s.slot);
    EXPECT_EQ((std::vector<int>{1, 141, 142}), remaining);
    EXPECT_TRUE(combination_free(ctrl, F2));

    // The slot has no record now: attaching an effect adds one at the end.
    dialog_script.asked.clear();
    answer_dialogs(music_file(two_seconds_file), "又一声");
    add_effect();
    EXPECT_EQ("添加成功", dialog_script.asked.back().text);
    EXPECT_EQ((StoredSlot{5, "又一声", two_seconds_file, 0, 0, 0}), slots().back());
}

// The stop button keeps its caption although its record and hotkey are gone. Slot 7 has no record:
// its hand-set caption is cleared and no record is touched.
TEST_F(EditEffectTest, DeletingTheStopSlotKeepsTheButtonsCaptionAndAnEmptySlotLosesItsCaption) {
    current_slot = 141;
    dialog_script.button_answers.push_back(IDYES);
    delete_effect();
    EXPECT_EQ("停下(CTRL+T键）", caption(141));
    EXPECT_TRUE(combination_free(ctrl, 'T'));

    window->set_caption("音效7", "旧标题");
    std::vector<int> before;
    for (const StoredSlot& s : slots()) before.push_back(s.slot);
    current_slot = 7;
    dialog_script.button_answers.push_back(IDYES);
    delete_effect();
    EXPECT_EQ("", caption(7));
    std::vector<int> after;
    for (const StoredSlot& s : slots()) after.push_back(s.slot);
    EXPECT_EQ(before, after);
}

// The success message is shown after the reload, so during it the caption is the bare title with
// no hotkey part. Slot 142 has no hotkey, so there is no combination to check as freed.
TEST_F(EditEffectTest, DeletingAHotkeyClearsItAndReportsAfterTheReload) {
    struct Case {
        int slot;
        const char* caption;
        std::pair<int, int> freed;
    } cases[] = {
        {1, "大雨", {ctrl, F1}},
        {141, "停下", {ctrl, 'T'}},
        {142, "接着", {0, 0}},  // a slot without a hotkey reports success too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        dialog_script.asked.clear();
        std::string caption_during_message;
        dialog_script.while_shown = [&](const AskedDialog&) { caption_during_message = caption(c.slot); };
        current_slot = c.slot;
        delete_hotkey();
        ASSERT_EQ(1u, dialog_script.asked.size());
        expect_message(dialog_script.asked[0], window->hwnd(), "删除快捷键成功", "提示~!", 0);
        EXPECT_EQ(c.caption, caption_during_message);
        for (const StoredSlot& s : slots()) {
            if (s.slot == c.slot) {
                EXPECT_EQ((StoredSlot{c.slot, s.title, s.file, 0, 0, 0}), s);
            }
        }
        if (c.freed.second) {
            EXPECT_TRUE(combination_free(c.freed.first, c.freed.second));
        }
    }
}

// Slot 7 has no record, so nothing is asked and the store is untouched.
TEST_F(EditEffectTest, DeletingTheHotkeyOfASlotWithoutARecordDoesNothing) {
    std::vector<uint8_t> before = store_bytes();
    current_slot = 7;
    delete_hotkey();
    EXPECT_TRUE(dialog_script.asked.empty());
    EXPECT_EQ(before, store_bytes());
}

// The store refuses the change, so the record and the caption keep Ctrl+F1. The combination is
// released anyway.
TEST_F(EditEffectTest, ARefusedHotkeyRemovalReportsAndLeavesTheCaption) {
    make_store_refuse_changes();
    std::vector<uint8_t> before = store_bytes();
    current_slot = 1;
    delete_hotkey();
    ASSERT_EQ(1u, dialog_script.asked.size());
    expect_message(dialog_script.asked[0], window->hwnd(), "删除快捷键失败", "提示~!", 0);
    EXPECT_EQ(before, store_bytes());
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));
    EXPECT_TRUE(combination_free(ctrl, F1));  // released all the same, until the next reload
}

}  // namespace
