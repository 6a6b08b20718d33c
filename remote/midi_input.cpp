/*
 * Wraps a WinMM MIDI input. open finds the device by its place in the name list and registers
 * on_input, and received decodes each short message on the system's thread. A mutex guards the
 * handle, the bindings and the learning state, which the window's thread changes while the
 * callback reads them; commands are posted after the lock is let go.
 */
#include "remote/midi_input.h"

#include "board/command_path.h"
#include "core/text/utf16.h"

std::vector<std::string> MidiInput::device_names() {
    std::vector<std::string> names;
    const UINT count = midiInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIINCAPSW caps{};
        if (midiInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR) names.push_back(to_utf8(caps.szPname));
    }
    return names;
}

bool MidiInput::open(const std::string& name) {
    close();
    const std::vector<std::string> names = device_names();
    // The device id is the name's index in the list; with two devices of one name, the first is
    // opened.
    for (UINT i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        HMIDIIN input = nullptr;
        if (midiInOpen(&input, i, reinterpret_cast<DWORD_PTR>(&MidiInput::on_input), reinterpret_cast<DWORD_PTR>(this),
                       CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
            return false;
        {
            std::lock_guard hold(lock_);
            input_ = input;
        }
        midiInStart(input);
        return true;
    }
    return false;
}

void MidiInput::close() {
    HMIDIIN input = nullptr;
    {
        std::lock_guard hold(lock_);
        input = input_;
        input_ = nullptr;
    }
    if (!input) return;
    // Calls the callback no more once these return (which is why the lock is not held: it takes it).
    midiInStop(input);
    midiInReset(input);
    midiInClose(input);
}

bool MidiInput::is_open() const {
    std::lock_guard hold(lock_);
    return input_ != nullptr;
}

void MidiInput::set_bindings(MidiBindings bindings) {
    std::lock_guard hold(lock_);
    bindings_ = std::move(bindings);
}

void MidiInput::learn(int slot, HWND window, UINT message) {
    std::lock_guard hold(lock_);
    learning_ = Learning{slot, window, message};
}

void MidiInput::stop_learning() {
    std::lock_guard hold(lock_);
    learning_.reset();
}

void MidiInput::received(uint32_t packed) {
    const std::optional<MidiMessage> message = decode_midi_message(packed);
    if (!message) return;
    std::vector<Command> commands;
    {
        std::lock_guard hold(lock_);
        if (learning_) {
            if (std::optional<MidiBinding> binding = learned_binding(*message)) {
                // The binding told back is a touch of value 1: a note-on for a note binding, a
                // control change otherwise.
                MidiMessage touched{binding->source == MidiSource::note ? MidiKind::note_on : MidiKind::control_change,
                                    binding->channel, binding->number, 1};
                PostMessageW(learning_->window, learning_->message, static_cast<WPARAM>(learning_->slot),
                             static_cast<LPARAM>(pack_midi_message(touched)));
                // Learning ends after one binding; a message that makes no binding leaves it
                // waiting, and plays nothing.
                learning_.reset();
            }
            return;  // what is touched while learning plays nothing
        }
        commands = midi_commands(*message, bindings_);
    }
    // Posted outside the lock, so no command is posted while the callback holds it.
    for (const Command& command : commands) post_command(command);
}

void CALLBACK MidiInput::on_input(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
    // Only short messages are handled; param1 holds the packed bytes and instance is the object
    // given to midiInOpen.
    if (message == MIM_DATA) reinterpret_cast<MidiInput*>(instance)->received(static_cast<uint32_t>(param1));
}
