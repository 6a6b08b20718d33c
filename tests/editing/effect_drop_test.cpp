// Audio files dropped onto the effect buttons: a real WM_DROPFILES (an HDROP built as Explorer
// builds it) posted to a button of the main window, on a real store and effect folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>

#include "audio/audio_engine.h"
#include "board/notice.h"
#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/common/message_pump.h"
#include "tests/hotkeys/slots_fixture.h"

namespace {

constexpr int ctrl = 1, F1 = 112;
constexpr DWORD kDropWaitMs = 15000;

// The HDROP of a drag from Explorer: a DROPFILES header, then the wide paths, each ended by a zero,
// and one more zero at the end.
HGLOBAL make_drop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& p : paths) list += p + L'\0';
    list += L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = POINT{10, 10};
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<uint8_t*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

class EffectDropTest : public SlotsFixture {
protected:
    std::vector<FieldAssignments> initial_records() const override {
        return {effect(1, "大雨", "大雨.mp3", ctrl, F1), effect(3, "占着", two_seconds_file)};
    }
    void prepare_run_directory() override {
        SlotsFixture::prepare_run_directory();
        CreateDirectoryW(outside().c_str(), nullptr);
        // Files elsewhere, named as a host's downloads are; one name is taken in the effect folder.
        copy_tone(one_second_file, outside() + L"\\掌声.wav");
        copy_tone(two_seconds_file, outside() + L"\\欢呼.wav");
        copy_tone(three_seconds_file, outside() + L"\\笑声.wav");
        copy_tone(three_seconds_file, music_folder() + L"\\掌声.wav");
        const char not_audio[] = "这不是音频文件，只是几行文字。";
        write_file(outside() + L"\\坏.mp3", std::span(reinterpret_cast<const uint8_t*>(not_audio), sizeof not_audio));
    }
    std::wstring outside() const { return run_dir.path() + L"\\下载"; }
    void copy_tone(const char* music_name, const std::wstring& to) const {
        CopyFileW((music_folder() + L"\\" + to_utf16(music_name)).c_str(), to.c_str(), FALSE);
    }
    std::vector<uint8_t> store_bytes() const { return read_file(store_file()).value_or(std::vector<uint8_t>{}); }
    std::vector<std::wstring> music_files() const {
        std::vector<std::wstring> names;
        for (const auto& e : std::filesystem::directory_iterator(music_folder())) names.push_back(e.path().filename().wstring());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Posts the drop to the button and runs the messages until `done`.
    void drop_onto(int slot, const std::vector<std::wstring>& paths, const std::function<bool()>& done) {
        HWND button = window->control("音效" + std::to_string(slot));
        ASSERT_TRUE(GetWindowLongW(button, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        ASSERT_TRUE(PostMessageW(button, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(paths)), 0));
        ASSERT_TRUE(pump_messages_until(done, kDropWaitMs));
    }
    int length_played_by(int slot) {
        SendMessageW(window->control("音效" + std::to_string(slot)), BM_CLICK, 0, 0);
        return program().audio_engine->length();
    }
};

TEST_F(EffectDropTest, OneFileFromElsewhereIsCopiedInTitledAndPlays) {
    std::vector<StoredSlot> before = slots();
    dialog_script.button_answers = {IDYES};
    drop_onto(1, {outside() + L"\\掌声.wav"}, [&] { return slots()[0].title == "掌声"; });
    // The button held an effect: the host was asked first.
    ASSERT_EQ(1u, dialog_script.asked.size());
    EXPECT_EQ("替换“大雨”为“掌声.wav”？", dialog_script.asked[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), dialog_script.asked[0].style);
    dialog_script.asked.clear();
    // The name is taken: the copy is numbered; the slot keeps its hotkey, as "添加音效" keeps it.
    EXPECT_EQ((StoredSlot{1, "掌声", "掌声 (2).wav", ctrl, F1, slots()[0].identifier}), slots()[0]);
    EXPECT_EQ(before.size(), slots().size());
    EXPECT_EQ(read_file(outside() + L"\\掌声.wav"), read_file(music_folder() + L"\\掌声 (2).wav"));
    EXPECT_EQ("掌声(CTRL+F1键）", caption(1));
    EXPECT_TRUE(dialog_script.asked.empty());
    EXPECT_EQ(one_second_length, length_played_by(1));
}

TEST_F(EffectDropTest, SeveralFilesFillTheButtonAndTheNextEmptyOnesOfItsPage) {
    struct Case {
        int slot;
        std::vector<int> filled;  // in the order of the files
    } cases[] = {
        {2, {2, 4, 5}},  // 3 has an effect: it is passed over
        {19, {19, 20}},  // the page ends at 20: the third file finds no button
    };
    const std::vector<std::wstring> files = {outside() + L"\\欢呼.wav", outside() + L"\\笑声.wav", outside() + L"\\掌声.wav"};
    const char* titles[] = {"欢呼", "笑声", "掌声"};
    const int lengths[] = {two_seconds_length, three_seconds_length, one_second_length};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        size_t records_before = slots().size();
        drop_onto(c.slot, files, [&] { return slots().size() == records_before + c.filled.size(); });
        for (size_t i = 0; i < c.filled.size(); ++i) {
            SCOPED_TRACE(c.filled[i]);
            EXPECT_EQ(titles[i], caption(c.filled[i]));
            EXPECT_EQ(lengths[i], length_played_by(c.filled[i]));
        }
    }
    EXPECT_EQ("占着", caption(3));
    EXPECT_EQ("", caption(6));
    EXPECT_EQ("", caption(21));  // the next page is left alone
}

TEST_F(EffectDropTest, AFileThatDoesNotPlayIsRefusedNamedInANoticeAndChangesNothing) {
    std::vector<uint8_t> store_before = store_bytes();
    std::vector<std::wstring> music_before = music_files();
    for (int slot : {1, 7}) {  // a slot with an effect and an empty one
        SCOPED_TRACE(slot);
        const int notices_before = notices_shown();
        drop_onto(slot, {outside() + L"\\坏.mp3"}, [&] { return notices_shown() > notices_before; });
        EXPECT_EQ("以下文件没有添加：坏.mp3（无法播放此音效文件）", last_notice_text());
        EXPECT_TRUE(dialog_script.asked.empty());  // nothing to replace, nothing that blocks
        EXPECT_EQ(store_before, store_bytes());
        EXPECT_EQ(music_before, music_files());
    }
    EXPECT_EQ("大雨(CTRL+F1键）", caption(1));
}

TEST_F(EffectDropTest, ANoToTheReplaceQuestionAttachesNothing) {
    std::vector<uint8_t> store_before = store_bytes();
    std::vector<std::wstring> music_before = music_files();
    dialog_script.button_answers = {IDNO};
    drop_onto(3, {outside() + L"\\欢呼.wav", outside() + L"\\笑声.wav"}, [&] { return !dialog_script.asked.empty(); });
    pump_messages_for(200);
    EXPECT_EQ("替换“占着”为“欢呼.wav”？", dialog_script.asked[0].text);
    EXPECT_EQ(store_before, store_bytes());
    EXPECT_EQ(music_before, music_files());
    EXPECT_EQ("占着", caption(3));
    EXPECT_EQ("", caption(4));
}

// The files that find no button and those that do not play are named together, with their reasons.
TEST_F(EffectDropTest, TheFilesLeftOutAreNamedWithTheirReasonsInOneNotice) {
    const int notices_before = notices_shown();
    drop_onto(19, {outside() + L"\\欢呼.wav", outside() + L"\\坏.mp3", outside() + L"\\笑声.wav", outside() + L"\\掌声.wav"},
              [&] { return notices_shown() > notices_before; });
    EXPECT_EQ(notices_before + 1, notices_shown());
    EXPECT_EQ("以下文件没有添加：坏.mp3（无法播放此音效文件）；掌声.wav（本页没有空的按钮了）", last_notice_text());
    EXPECT_EQ("欢呼", caption(19));
    EXPECT_EQ("笑声", caption(20));
}

// Every effect button takes drops, those of the pages made after the first paint too.
TEST_F(EffectDropTest, AButtonOfEveryPageTakesADrop) {
    for (int slot : {25, 61, 120}) {
        SCOPED_TRACE(slot);
        const std::string wanted = "笑声";
        drop_onto(slot, {outside() + L"\\笑声.wav"}, [&] { return caption(slot) == wanted; });
        EXPECT_EQ(three_seconds_length, length_played_by(slot));
    }
}

}  // namespace
