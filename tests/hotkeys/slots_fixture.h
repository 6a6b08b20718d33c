#pragma once
// The program in-process over a store written for the test, with effect files of known lengths, and
// its modal dialogs answered by a script.
#include <windows.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "board/program.h"
#include "core/store/effect_store.h"
#include "tests/common/program_fixture.h"
#include "tests/hotkeys/scripted_dialogs.h"

// One record as the program writes it: slot, title, file, modifier code, key code, identifier.
FieldAssignments effect(int slot, const std::string& title, const std::string& file = "", int modifier = 0,
                        int key = 0, int identifier = 0);

// A record read back from the file, every number as an integer.
struct StoredSlot {
    int slot = 0;
    std::string title, file;
    int modifier = 0, key = 0, identifier = 0;
    bool operator==(const StoredSlot&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredSlot& s);
std::vector<StoredSlot> stored_slots(const std::wstring& store_path);

// Effect files in the run directory's "music": WAV tones of 440, 660 and 880 Hz, whose lengths
// tell them apart too (the audio engine's length() of each is given beside it).
inline constexpr const char* one_second_file = "一秒.wav";     // length 17
inline constexpr const char* two_seconds_file = "两秒.wav";    // length 35
inline constexpr const char* three_seconds_file = "三秒.wav";  // length 52
inline constexpr int one_second_length = 17, two_seconds_length = 35, three_seconds_length = 52;
inline constexpr double one_second_hz = 440, two_seconds_hz = 660, three_seconds_hz = 880;

class SlotsFixture : public ProgramFixture {
protected:
    // The store the run starts with.
    virtual std::vector<FieldAssignments> initial_records() const { return {}; }
    void prepare_run_directory() override;

    // The caption of the button that shows `slot`.
    std::string caption(int slot) const;
    std::vector<StoredSlot> slots() const { return stored_slots(store_file()); }
    // Sets the 标识符 of record `record`, as an earlier run may have left it.
    void set_identifier(int record, int value);
    // Whether the system would accept the combination now, that is, no window holds it.
    static bool combination_free(int modifier, int key);
    // Presses the keys in order and releases them in reverse, as real keyboard input.
    static void press(std::initializer_list<WORD> keys);
    // Presses the keys, then a probe hotkey of the test's own, and runs the messages until the probe
    // arrives: whatever the keys set off has happened by then.
    static void press_and_settle(std::initializer_list<WORD> keys);

    ScriptedDialogs dialog_script;
    // The identifier of the load's first registration attempt.
    int first_identifier = 0;
};
