#include "audio/bass/media_foundation.h"

#include <mfapi.h>

#include <string>

#include "audio/bass/mf_decoder.h"

namespace {

INIT_ONCE g_once = INIT_ONCE_STATIC_INIT;
HANDLE g_started = nullptr;  // set once the start has ended, whether it succeeded or not
HANDLE g_wanted = nullptr;   // set when a file needs the framework before the start's delay is over
HANDLE g_settled = nullptr;  // set once the start and its warm-up have ended
// Whether the start has begun loading, and whether it is held back until a file needs it (the
// library was freed with nothing kept: the process may be ending, which a framework still starting
// would crash).
SRWLOCK g_state_lock = SRWLOCK_INIT;
bool g_loading = false;
bool g_held = false;
constexpr DWORD kStartDelayMs = 2000;
MediaFoundation g_functions;
bool g_available = false;

template <typename Function>
bool find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

// From the system folder by its full path: never a file of that name beside the program.
HMODULE load_system_library(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return LoadLibraryW((std::wstring(folder) + L"\\" + name).c_str());
}

bool load() {
    // Kept loaded for the rest of the process: streams and the framework's threads use them.
    HMODULE platform = load_system_library(L"mfplat.dll");
    HMODULE readwrite = load_system_library(L"mfreadwrite.dll");
    if (!platform || !readwrite) return false;
    HRESULT(WINAPI * startup)(ULONG, DWORD) = nullptr;
    MediaFoundation f;
    if (!find(platform, "MFStartup", startup) || !find(platform, "MFCreateSourceResolver", f.create_source_resolver) ||
        !find(platform, "MFCreateMediaType", f.create_media_type) ||
        !find(platform, "MFCreateAsyncResult", f.create_async_result) ||
        !find(platform, "MFInvokeCallback", f.invoke_callback) ||
        !find(readwrite, "MFCreateSourceReaderFromMediaSource", f.create_reader_from_media_source))
        return false;
    if (FAILED(startup(MF_VERSION, MFSTARTUP_FULL))) return false;
    g_functions = f;
    return true;
}

DWORD WINAPI start_thread(void*) {
    // Loading the framework takes the loader lock and, under Wine, starts GStreamer: begun at the
    // same time as the first device open, it made the first play of the process some 300 ms late.
    // It waits until the program's own start is over, unless a file needs it before that.
    WaitForSingleObject(g_wanted, kStartDelayMs);
    AcquireSRWLockExclusive(&g_state_lock);
    while (g_held && WaitForSingleObject(g_wanted, 0) != WAIT_OBJECT_0) {
        ReleaseSRWLockExclusive(&g_state_lock);
        WaitForSingleObject(g_wanted, INFINITE);
        AcquireSRWLockExclusive(&g_state_lock);
    }
    g_loading = true;
    ReleaseSRWLockExclusive(&g_state_lock);
    // The framework's objects live in the process's multithreaded apartment; this thread keeps it
    // alive for as long as the process runs, and the library's threads join it implicitly.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    g_available = load();
    SetEvent(g_started);
    // The first decoder of a process pays for the framework's own start (GStreamer's, under Wine) and
    // each container's for loading its decoders: paid here, on sounds that nobody hears. A play
    // meanwhile need not wait for it.
    if (g_available) warm_up_media_foundation(g_functions);
    SetEvent(g_settled);
    for (;;) Sleep(INFINITE);
}

BOOL CALLBACK start_once(PINIT_ONCE, PVOID, PVOID*) {
    g_started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_wanted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_settled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!g_started || !g_wanted || !g_settled) {
        // No framework for this process, rather than a wait that never ends.
        if (g_started) SetEvent(g_started);
        return TRUE;
    }
    HANDLE thread = CreateThread(nullptr, 0, &start_thread, nullptr, 0, nullptr);
    if (!thread) {
        SetEvent(g_started);
        return TRUE;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    CloseHandle(thread);
    return TRUE;
}

}  // namespace

void start_media_foundation(MediaFoundationStart when) {
    InitOnceExecuteOnce(&g_once, &start_once, nullptr, nullptr);
    if (when == MediaFoundationStart::now && g_wanted) SetEvent(g_wanted);
}

const MediaFoundation* media_foundation(MediaFoundationStart when) {
    start_media_foundation(when);
    if (!g_started) return nullptr;
    // A start held back waits for no delay: whoever asks now needs it.
    AcquireSRWLockShared(&g_state_lock);
    const bool held = g_held;
    ReleaseSRWLockShared(&g_state_lock);
    if (held) SetEvent(g_wanted);
    WaitForSingleObject(g_started, INFINITE);
    return g_available ? &g_functions : nullptr;
}

void settle_media_foundation() {
    if (!g_settled) return;  // never asked for, or no framework for this process
    AcquireSRWLockExclusive(&g_state_lock);
    const bool loading = g_loading;
    if (!loading) g_held = true;
    ReleaseSRWLockExclusive(&g_state_lock);
    if (loading) WaitForSingleObject(g_settled, INFINITE);
}
