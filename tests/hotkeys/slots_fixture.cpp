/*
 * Helpers for hotkey tests that run the program in process. Free functions build one record's
 * field assignments and read every record of a store back as StoredSlot values. SlotsFixture
 * writes three tone files and a store built from initial_records into the run directory. Tests
 * then drive the program with synthetic keys, either press alone or press_and_settle, which waits
 * on a probe hotkey until what the keys set off has been handled, and inspect the result through
 * captions, slots and the scripted dialogs.
 */
#include "tests/hotkeys/slots_fixture.h"

#include <variant>

#include "core/platform/file_io.h"
#include "core/store/store_settings.h"
#include "core/text/utf16.h"
#include "hotkeys/hotkey_facility.h"
#include "hotkeys/reload_slots.h"
#include "tests/audio/wav_writer.h"

namespace {

// A missing field or a non-number reads as -999 rather than 0, which is a real StoredSlot default,
// so it stands out in a failed comparison.
int integer_of(const std::optional<FieldValue>& value) {
    const StoredNumber* n = value ? std::get_if<StoredNumber>(&*value) : nullptr;
    return n ? n->as_integer() : -999;
}

std::string text_of(const std::optional<FieldValue>& value) {
    const std::string* t = value ? std::get_if<std::string>(&*value) : nullptr;
    return t ? *t : "<not text>";
}

}  // namespace

FieldAssignments effect(int slot, const std::string& title, const std::string& file, int modifier, int key,
                        int identifier) {
    return {{field::slot, StoredNumber(slot)},         {field::title, title},
            {field::file, file},                       {field::modifier, StoredNumber(modifier)},
            {field::key, StoredNumber(key)},           {field::identifier, StoredNumber(identifier)}};
}

std::ostream& operator<<(std::ostream& out, const StoredSlot& s) {
    return out << "{" << s.slot << ", " << s.title << ", " << s.file << ", " << s.modifier << ", " << s.key << ", "
               << s.identifier << "}";
}

// If the store can't be opened the result is empty, which looks the same as a store with no
// records; records are numbered 1 to record_count inclusive.
std::vector<StoredSlot> stored_slots(const std::wstring& store_path) {
    EffectStore store;
    std::vector<StoredSlot> result;
    if (!store.open_store(store_path, store_password())) return result;
    for (int i = 1; i <= store.record_count(); ++i) {
        store.go_to_record(i);
        result.push_back({integer_of(store.read_field(field::slot)), text_of(store.read_field(field::title)),
                          text_of(store.read_field(field::file)), integer_of(store.read_field(field::modifier)),
                          integer_of(store.read_field(field::key)), integer_of(store.read_field(field::identifier))});
    }
    return result;
}

void SlotsFixture::prepare_run_directory() {
    ProgramFixture::prepare_run_directory();
    struct Tone {
        const char* file;
        double seconds, hz;
    };
    for (const Tone& t : {Tone{one_second_file, 1, one_second_hz}, Tone{two_seconds_file, 2, two_seconds_hz},
                          Tone{three_seconds_file, 3, three_seconds_hz}})
        write_file(music_folder() + L"\\" + to_utf16(t.file), tone_wav(WavSpec{}, t.seconds, t.hz, 0.4));
    // ASSERT in a void helper only returns from this function, so a failed creation leaves
    // first_identifier at 0.
    ASSERT_TRUE(create_store(store_file(), store_password(), initial_records()));
    // Taken after setup and before any test code, as the identifier the load's first registration
    // attempt gets.
    first_identifier = next_hotkey_identifier();
}

void SlotsFixture::set_identifier(int record, int value) {
    // Opens, writes and closes on each call, so the change is in the file before the program next
    // reads it.
    store->open_store(store_file(), store_password());
    store->go_to_record(record);
    store->write_field(field::identifier, StoredNumber(value));
    store->close_store();
}

std::string SlotsFixture::caption(int slot) const { return window->caption(caption_target(slot)); }

bool SlotsFixture::combination_free(int modifier, int key) {
    constexpr int probe = 0xB000;
    // Bit 1 maps to Ctrl, 2 to Shift and 4 to Alt, as in modifier_prefix; e.g. 5 gives
    // MOD_CONTROL|MOD_ALT.
    UINT flags = ((modifier & 1) ? MOD_CONTROL : 0) | ((modifier & 2) ? MOD_SHIFT : 0) | ((modifier & 4) ? MOD_ALT : 0);
    // Registering with no window succeeds only if nothing holds the combination, and it is
    // released at once so the check leaves nothing registered.
    if (!RegisterHotKey(nullptr, probe, flags, static_cast<UINT>(key))) return false;
    UnregisterHotKey(nullptr, probe);
    return true;
}

void SlotsFixture::press_and_settle(std::initializer_list<WORD> keys) {
    constexpr int probe = 0xB001;
    // Ctrl+Alt+Shift+F12 goes to the thread itself (null window), so its WM_HOTKEY arrives in this
    // thread's queue with a null hwnd.
    ASSERT_TRUE(RegisterHotKey(nullptr, probe, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12));
    press(keys);
    press({VK_CONTROL, VK_MENU, VK_SHIFT, VK_F12});
    // Hotkey events are posted in the order of the keys, so the probe's comes last.
    bool probed = false;
    DWORD start = GetTickCount();
    // Messages are dispatched while waiting so the program handles the hotkeys the keys produced;
    // unsigned subtraction keeps the 5000 ms limit right even when GetTickCount wraps.
    while (!probed && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_HOTKEY && msg.hwnd == nullptr && msg.wParam == probe) probed = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Waits up to 5 ms or until new input arrives, instead of spinning.
        if (!probed) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    UnregisterHotKey(nullptr, probe);
    EXPECT_TRUE(probed) << "the probe hotkey did not arrive";
}

void SlotsFixture::press(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        inputs.push_back(in);
    }
    // The key-ups walk the list backwards, so {Ctrl, S} sends Ctrl down, S down, S up, Ctrl up.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    // A single SendInput call injects the events as one sequence, so other input is not
    // interleaved with them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
