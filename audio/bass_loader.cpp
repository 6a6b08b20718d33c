#include "audio/bass_loader.h"

#include <algorithm>

#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"

namespace {

// A function's static rather than a global: the folder may be set while static objects are still
// being constructed (a program making its engine during start-up).
std::wstring& folder() {
    static std::wstring f;
    return f;
}
INIT_ONCE g_once = INIT_ONCE_STATIC_INIT;
BassFunctions g_functions;

// Stand-ins for a library that could not be loaded.
BOOL WINAPI no_device_info(DWORD, BASS_DEVICEINFO*) { return FALSE; }
BOOL WINAPI no_init(int, DWORD, DWORD, HWND, const GUID*) { return FALSE; }
BOOL WINAPI no_free() { return FALSE; }
BOOL WINAPI no_info(BASS_INFO*) { return FALSE; }
BOOL WINAPI no_set_config(DWORD, DWORD) { return FALSE; }
BOOL WINAPI no_monitor_init(int) { return FALSE; }
int WINAPI no_error() { return BASS_ERROR_INIT; }
HSTREAM WINAPI no_stream_file(BOOL, const void*, QWORD, QWORD, DWORD) { return 0; }
HSTREAM WINAPI no_stream_url(const char*, DWORD, DWORD, DOWNLOADPROC*, void*) { return 0; }
BOOL WINAPI no_handle(DWORD) { return FALSE; }
BOOL WINAPI no_keep_heads(const void* const*, DWORD, DWORD) { return FALSE; }
BOOL WINAPI no_heads_info(BASS_HEADSINFO*) { return FALSE; }
BOOL WINAPI no_play(DWORD, BOOL) { return FALSE; }
BOOL WINAPI no_attribute(DWORD, DWORD, float) { return FALSE; }
BOOL WINAPI no_fade_out(DWORD, DWORD) { return FALSE; }
QWORD WINAPI no_bytes(DWORD, DWORD) { return static_cast<QWORD>(-1); }
BOOL WINAPI no_set_position(DWORD, QWORD, DWORD) { return FALSE; }
double WINAPI no_seconds(DWORD, QWORD) { return -1; }
const char* WINAPI no_tags(DWORD, DWORD) { return nullptr; }
DWORD WINAPI no_active(DWORD) { return BASS_ACTIVE_STOPPED; }
BOOL WINAPI no_channel_info(DWORD, BASS_CHANNELINFO*) { return FALSE; }
DWORD WINAPI no_data(DWORD, void*, DWORD) { return static_cast<DWORD>(-1); }
HSYNC WINAPI no_sync(DWORD, DWORD, QWORD, SYNCPROC*, void*) { return 0; }

template <typename Fn>
void resolve(HMODULE module, const char* name, Fn& slot, Fn fallback) {
    FARPROC p = module ? GetProcAddress(module, name) : nullptr;
    slot = p ? reinterpret_cast<Fn>(reinterpret_cast<void*>(p)) : fallback;
}

BOOL CALLBACK load(PINIT_ONCE, PVOID, PVOID*) {
    // By full path, with the DLL's own folder searched for anything it needs.
    HMODULE m = LoadLibraryExW(bass_path().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    BassFunctions& f = g_functions;
    resolve(m, "BASS_GetDeviceInfo", f.get_device_info, &no_device_info);
    resolve(m, "BASS_Init", f.init, &no_init);
    resolve(m, "BASS_Free", f.free, &no_free);
    resolve(m, "BASS_GetInfo", f.get_info, &no_info);
    resolve(m, "BASS_MonitorInit", f.monitor_init, &no_monitor_init);
    resolve(m, "BASS_MonitorFree", f.monitor_free, &no_free);
    resolve(m, "BASS_SetConfig", f.set_config, &no_set_config);
    resolve(m, "BASS_ErrorGetCode", f.error_get_code, &no_error);
    resolve(m, "BASS_StreamCreateFile", f.stream_create_file, &no_stream_file);
    resolve(m, "BASS_StreamCreateURL", f.stream_create_url, &no_stream_url);
    resolve(m, "BASS_StreamFree", f.stream_free, &no_handle);
    resolve(m, "BASS_KeepHeads", f.keep_heads, &no_keep_heads);
    resolve(m, "BASS_GetHeadsInfo", f.get_heads_info, &no_heads_info);
    resolve(m, "BASS_ChannelPlay", f.channel_play, &no_play);
    resolve(m, "BASS_ChannelStop", f.channel_stop, &no_handle);
    resolve(m, "BASS_ChannelPause", f.channel_pause, &no_handle);
    resolve(m, "BASS_ChannelFadeOut", f.channel_fade_out, &no_fade_out);
    resolve(m, "BASS_ChannelSetAttribute", f.channel_set_attribute, &no_attribute);
    resolve(m, "BASS_ChannelSetSync", f.channel_set_sync, &no_sync);
    resolve(m, "BASS_ChannelGetLength", f.channel_get_length, &no_bytes);
    resolve(m, "BASS_ChannelGetPosition", f.channel_get_position, &no_bytes);
    resolve(m, "BASS_ChannelSetPosition", f.channel_set_position, &no_set_position);
    resolve(m, "BASS_ChannelBytes2Seconds", f.channel_bytes_to_seconds, &no_seconds);
    resolve(m, "BASS_ChannelGetTags", f.channel_get_tags, &no_tags);
    resolve(m, "BASS_ChannelIsActive", f.channel_is_active, &no_active);
    resolve(m, "BASS_ChannelGetInfo", f.channel_get_info, &no_channel_info);
    resolve(m, "BASS_ChannelGetData", f.channel_get_data, &no_data);
    return TRUE;
}

}  // namespace

bool deploy_bass(const std::wstring& folder) {
    if (folder.empty()) return false;
    std::wstring path = folder + L"bass.dll";
    std::span<const uint8_t> bytes = carried_file(IDR_BASS_DLL);
    if (bytes.empty()) return false;
    auto same_as_carried = [&] {
        std::optional<std::vector<uint8_t>> there = read_file(path);
        return there && std::equal(there->begin(), there->end(), bytes.begin(), bytes.end());
    };
    // Whatever else is there (an earlier version's copy, another program's file of that name) is
    // replaced: a library with other exports must never be loaded.
    if (same_as_carried()) return true;
    // Written under another name and then renamed, so that a failed write never leaves a broken
    // bass.dll that later starts would take as deployed.
    if (write_file_durably(path, bytes, /*replace=*/true)) return true;
    return same_as_carried();  // another start of the program may have put it there meanwhile
}

void set_bass_folder(const std::wstring& path) { folder() = path; }

std::wstring bass_path() { return folder() + L"bass.dll"; }

const BassFunctions& bass() {
    InitOnceExecuteOnce(&g_once, &load, nullptr, nullptr);
    return g_functions;
}
