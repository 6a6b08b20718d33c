#pragma once
// A MIDI input device, opened by its name through WinMM. Its keys and controllers trigger the effects
// bound to them (a press and a release each, through the command path); while an effect learns, the
// next key or controller touched is bound to it instead. The system calls in on a thread of its own.
#include <windows.h>
#include <mmsystem.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/midi/midi_binding.h"

class MidiInput {
public:
    MidiInput() = default;
    ~MidiInput() { close(); }
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // The names of the system's MIDI inputs, in its order.
    static std::vector<std::string> device_names();

    // Opens the input named `name` and starts it; false when there is none of that name or it
    // cannot be opened (another program holds it). An input open before is closed first.
    bool open(const std::string& name);
    void close();
    bool is_open() const;

    void set_bindings(MidiBindings bindings);
    // The next key or controller touched is bound to `slot`: told to `window` as `message` with the
    // slot in wParam and the binding's packed MIDI message (as midi_binding_text reads) in lParam.
    void learn(int slot, HWND window, UINT message);
    void stop_learning();

    // One short message from the device (what the system's callback hands over); public so that a
    // test can be a device.
    void received(uint32_t packed);

private:
    static void CALLBACK on_input(HMIDIIN input, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

    mutable std::mutex lock_;
    HMIDIIN input_ = nullptr;
    MidiBindings bindings_;
    struct Learning {
        int slot;
        HWND window;
        UINT message;
    };
    std::optional<Learning> learning_;
};
