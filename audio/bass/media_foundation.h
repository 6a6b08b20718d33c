#pragma once
// Media Foundation, the system's codec framework, for every format we do not decode ourselves. It is
// loaded at run time, not through the import table: where it is missing (Windows N editions without
// the media pack) the library still loads and plays what it decodes itself. Starting it is slow
// (under Wine it starts GStreamer), so it starts on a thread of its own, a little after the library
// starts.
#include <windows.h>
#include <unknwn.h>

// Declared here, defined by the framework's headers: those clash with the audio client's, which
// the library's other files include.
struct IMFAsyncCallback;
struct IMFAsyncResult;
struct IMFAttributes;
struct IMFMediaSource;
struct IMFMediaType;
struct IMFSourceReader;
struct IMFSourceResolver;

struct MediaFoundation {
    HRESULT(WINAPI* create_source_resolver)(IMFSourceResolver**) = nullptr;
    HRESULT(WINAPI* create_media_type)(IMFMediaType**) = nullptr;
    HRESULT(WINAPI* create_async_result)(IUnknown*, IMFAsyncCallback*, IUnknown*, IMFAsyncResult**) = nullptr;
    HRESULT(WINAPI* invoke_callback)(IMFAsyncResult*) = nullptr;
    HRESULT(WINAPI* create_reader_from_media_source)(IMFMediaSource*, IMFAttributes*, IMFSourceReader**) = nullptr;
};

enum class MediaFoundationStart {
    soon,  // after a delay that leaves the program's own start and first play alone
    now,
};
// Starts loading and starting the framework in the background; once per process, from any thread.
// A later call with `now` cuts a `soon` start's delay short.
void start_media_foundation(MediaFoundationStart when);
// The framework's functions once it has started (waiting for the background start if it is still
// under way); nullptr when the system has no Media Foundation. A play asks for it `now`; background
// work waits for the start as it comes (`soon`), so that it never moves it into the program's start.
const MediaFoundation* media_foundation(MediaFoundationStart when = MediaFoundationStart::now);
// Returns once no start is under way: one that has begun loading the framework is waited for, one
// still in its delay is held back until a file needs the framework. Called when the library is freed
// with nothing kept, since the process may end next and a framework half started crashes its exit.
void settle_media_foundation();
