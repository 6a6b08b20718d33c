#include "board/live_settings.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "board/board_events.h"
#include "board/board_names.h"
#include "board/effect_levels.h"
#include "board/main_window.h"
#include "board/notice.h"
#include "board/program.h"
#include "core/settings/playback_settings.h"
#include "core/settings/settings_file.h"

namespace {

// The document as read at start, with every change made since: what is written back.
IniDocument& document() {
    static IniDocument doc;
    return doc;
}

std::wstring path() { return settings_path(program().run_directory); }

// The reason a save failed, as the notice says it.
std::string reason_text(const SaveResult& result) {
    switch (result.failure) {
    case SaveFailure::disk_full: return "磁盘已满";
    case SaveFailure::not_writable: return "文件夹不可写";
    case SaveFailure::in_use: return "文件被其他程序占用";
    case SaveFailure::too_large: return "文件过大";
    case SaveFailure::unread: return "文件无法读取";
    case SaveFailure::unknown_encoding: return "文件编码无法识别";
    case SaveFailure::none:
    case SaveFailure::other: break;
    }
    return "错误代码 " + std::to_string(result.system_error);
}

// Whether the failure of the saves since the last one that worked has been told: a run of failing
// saves is told once, and a save that works makes the next failure told again.
bool failure_told = false;

// The document over the file. A change that cannot be saved stays in force for the run.
void write_document() {
    SaveResult result = save_settings(path(), document());
    if (result) {
        failure_told = false;
    } else if (!failure_told) {
        failure_told = true;
        show_notice("设置无法保存：settings.ini（" + reason_text(result) + "）");
    }
}

void save(const PlaybackSettings& settings) {
    if (read_playback(document()) == settings) return;
    write_playback(document(), settings);
    write_document();
}

// The device list's item for the engine's device `number`; -1 when none.
int item_of(const MainWindow& window, int number) {
    for (int i = 0; i < window.item_count(control::device_list); ++i)
        if (window.item_value(control::device_list, i) == number) return i;
    return -1;
}

int device_chosen = -1;

// The device the list shows as chosen becomes the one effects play on.
void take_device_choice(const MainWindow& window) {
    const int item = window.value(control::device_list);
    device_chosen = item < 0 ? -1 : static_cast<int>(window.item_value(control::device_list, item));
}

void remember_device(const MainWindow& window) {
    take_device_choice(window);
    int item = window.value(control::device_list);
    if (item < 0) return;
    PlaybackSettings settings = read_playback(document());
    settings.device = program().audio_engine->device_name(static_cast<int>(window.item_value(control::device_list, item)));
    save(settings);
}

void remember_volume(int level) {
    PlaybackSettings settings = read_playback(document());
    settings.volume = level;
    save(settings);
    notify_board_changed();
}

void apply_to_engine(const PlaybackSettings& settings) {
    AudioEngine& audio = *program().audio_engine;
    audio.set_monitor(settings.monitor.empty() ? 0 : audio.find_device(settings.monitor));
    audio.set_monitor_volume(settings.monitor_volume);
    audio.set_fade_out_ms(settings.fade_out_ms);
    audio.set_overlap(settings.overlap);
}

// A slider move in progress: written once the move ends (mouse or key released), so that dragging
// does not write the file at every step; a move that never reports its end (the wheel) is written
// when the window closes.
bool volume_unsaved = false;

void on_slider_scroll(const MainWindow& window, WPARAM wparam) {
    const int code = LOWORD(wparam);
    if (code == TB_ENDTRACK || code == TB_THUMBPOSITION) {
        volume_unsaved = false;
        remember_volume(window.value(control::volume_slider));
    } else {
        volume_unsaved = true;
    }
}

void put_in_force(MainWindow& window) {
    document() = load_settings(path());
    PlaybackSettings settings = read_playback(document());
    AudioEngine& audio = *program().audio_engine;
    int item = settings.device.empty() ? -1 : item_of(window, audio.find_device(settings.device));
    // No device remembered, or one not listed now: the first device, as a start chooses.
    if (item < 0 && window.item_count(control::device_list) > 0) item = 0;
    if (item >= 0) window.set_value(control::device_list, item);
    take_device_choice(window);
    window.set_value(control::volume_slider, settings.volume);
    audio.set_volume(settings.volume);
    apply_to_engine(settings);
}

std::vector<std::function<void()>>& reload_listeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

}  // namespace

void reload_live_settings(MainWindow& window) {
    put_in_force(window);
    start_effect_levels();
    for (const auto& listener : reload_listeners()) listener();
}

const IniDocument& live_settings_document() { return document(); }

void change_live_settings(const std::function<void(IniDocument&)>& edit) {
    const std::string before = document().text();
    edit(document());
    if (document().text() != before) write_document();
}

void on_live_settings_reload(std::function<void()> listener) { reload_listeners().push_back(std::move(listener)); }

void connect_live_settings(MainWindow& window) {
    // Beside the window's own handling of the two controls, which goes on as before.
    window.on_message(WM_HSCROLL, [&window](WPARAM wparam, LPARAM lparam, LRESULT*) {
        if (reinterpret_cast<HWND>(lparam) == window.control(control::volume_slider)) on_slider_scroll(window, wparam);
        return false;
    });
    window.on_message(WM_DESTROY, [&window](WPARAM, LPARAM, LRESULT*) {
        if (volume_unsaved) remember_volume(window.value(control::volume_slider));
        volume_unsaved = false;
        return false;
    });
    window.on_message(WM_COMMAND, [&window](WPARAM wparam, LPARAM lparam, LRESULT*) {
        if (HIWORD(wparam) == CBN_SELCHANGE && reinterpret_cast<HWND>(lparam) == window.control(control::device_list)) remember_device(window);
        return false;
    });
}

bool slot_loops(int slot) { return read_slot_loop(document(), slot); }

void set_slot_loops(int slot, bool loop) {
    if (slot_loops(slot) == loop) return;
    write_slot_loop(document(), slot, loop);
    write_document();
}

EffectChoices effect_choices(int slot) { return read_effect_choices(document(), slot); }

void set_effect_choices(int slot, const EffectChoices& choices) {
    if (effect_choices(slot) == choices) return;
    write_effect_choices(document(), slot, choices);
    write_document();
    notify_board_changed();
}


int chosen_device() { return device_chosen; }

bool remembered_normalise() { return read_playback(document()).normalise; }

void remember_normalise(bool on) {
    PlaybackSettings settings = read_playback(document());
    settings.normalise = on;
    save(settings);
}

PlaybackSettings remembered_playback() { return read_playback(document()); }

void change_playback(const PlaybackSettings& settings) {
    apply_to_engine(settings);
    save(settings);
    notify_board_changed();
}
