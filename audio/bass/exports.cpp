// The exported functions: argument checks and text conversions, then the library. Nothing thrown
// may cross into the caller.
#include <new>
#include <string>
#include <vector>

#include "audio/bass/bass_api.h"
#include "audio/bass/decode_streams.h"
#include "audio/bass/library.h"
#include "audio/bass/open_decoder.h"
#include "audio/bass/url_source.h"
#include "audio/bass/warmed_heads.h"
#include "core/text/utf16.h"

namespace {

// Runs body and turns any exception that escapes it into an error code and the given failure
// value. For example, a bad_alloc while converting a path gives BASS_ERROR_MEM and FALSE or 0.
// Codes set inside body stand when it returns normally.
template <typename Result, typename Body>
Result guarded(Result failure, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        set_error(BASS_ERROR_MEM);
    } catch (...) {
        set_error(BASS_ERROR_UNKNOWN);
    }
    return failure;
}

// A path or URL argument: UTF-16 with BASS_UNICODE, else in the system's ANSI code page.
std::wstring text_argument(const void* text, DWORD flags) {
    // With BASS_UNICODE the pointer is taken as wide text and copied as it is; otherwise it is
    // converted from the ANSI code page.
    if (flags & BASS_UNICODE) return static_cast<const wchar_t*>(text);
    return from_code_page(static_cast<const char*>(text), CP_ACP);
}

// The one Library instance, made on first use.
Library& lib() { return Library::instance(); }

}  // namespace

extern "C" {

// Device numbers are 1-based; the library refreshes its list when needed before answering.
BOOL WINAPI BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info) {
    return guarded<BOOL>(FALSE, [&] { return lib().device_info(device, info) ? TRUE : FALSE; });
}

// flags, win and clsid are accepted but not used; only the device number and rate reach the
// library.
BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD /*flags*/, HWND /*win*/, const GUID* /*clsid*/) {
    return guarded<BOOL>(FALSE, [&] { return lib().init(device, freq) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_Free() {
    return guarded<BOOL>(FALSE, [&] { return lib().free() ? TRUE : FALSE; });
}

BOOL WINAPI BASS_GetInfo(BASS_INFO* info) {
    return guarded<BOOL>(FALSE, [&] { return lib().info(info) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_SetConfig(DWORD option, DWORD value) {
    return guarded<BOOL>(FALSE, [&] {
        // Each known option sets the library or the heads store; any other option fails with
        // BASS_ERROR_ILLPARAM.
        switch (option) {
        case BASS_CONFIG_KEEP_DEVICE: lib().set_keep_device(value != 0); break;
        case BASS_CONFIG_QUEUE_MS: lib().set_queue_ms(value); break;
        case BASS_CONFIG_HEADS_BYTES: WarmedHeads::instance().set_most_bytes(value); break;
        // The value is a percentage: 50 becomes a level of 0.5, and anything above 100 is refused.
        case BASS_CONFIG_MONITOR_VOLUME:
            if (value > 100) {
                set_error(BASS_ERROR_ILLPARAM);
                return FALSE;
            }
            lib().set_monitor_level(static_cast<float>(value) / 100.0f);
            break;
        default: set_error(BASS_ERROR_ILLPARAM); return FALSE;
        }
        // Set explicitly because the error code is per thread and would otherwise keep an earlier
        // call's code.
        set_error(BASS_OK);
        return TRUE;
    });
}

BOOL WINAPI BASS_MonitorInit(int device) {
    return guarded<BOOL>(FALSE, [&] { return lib().monitor_init(device) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_MonitorFree() {
    return guarded<BOOL>(FALSE, [&] { return lib().monitor_free() ? TRUE : FALSE; });
}

int WINAPI BASS_ErrorGetCode() { return last_error(); }

HSTREAM WINAPI BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
    return guarded<HSTREAM>(0, [&]() -> HSTREAM {
        if (!file) {
            set_error(BASS_ERROR_ILLPARAM);
            return 0;
        }
        // Decode-only streams do not need an initialised device; played streams do.
        bool decode_only = (flags & BASS_STREAM_DECODE) != 0;
        if (!decode_only && !lib().initialized()) {
            set_error(BASS_ERROR_INIT);
            return 0;
        }
        std::unique_ptr<ByteSource> source;
        if (mem) {
            // A memory stream needs a length. offset is added to the pointer, so length counts
            // from there.
            if (length == 0) {
                set_error(BASS_ERROR_ILLPARAM);
                return 0;
            }
            source = std::make_unique<MemorySource>(static_cast<const uint8_t*>(file) + offset, length);
        } else {
            std::wstring path = text_argument(file, flags);
            // A file whose head is kept plays from memory first: it is opened behind the head.
            std::unique_ptr<FileSource> described = FileSource::open_on_first_read(path, offset, length);
            // The lazily opened source is used only when a head is kept for that file's identity;
            // otherwise the file is opened at once.
            if (described && head_kept(described->identity())) source = std::move(described);
            else source = FileSource::open(path, offset, length);
            if (!source) {
                set_error(BASS_ERROR_FILEOPEN);
                return 0;
            }
        }
        // Decode-only handles live in DecodeStreams, not in the library's channel map;
        // BASS_StreamFree looks there first.
        if (decode_only) return DecodeStreams::instance().create(std::move(source));
        return lib().create_stream(std::move(source), flags);
    });
}

HSTREAM WINAPI BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user) {
    return guarded<HSTREAM>(0, [&]() -> HSTREAM {
        if (!url) {
            set_error(BASS_ERROR_ILLPARAM);
            return 0;
        }
        if (!lib().initialized()) {
            set_error(BASS_ERROR_INIT);
            return 0;
        }
        // The URL follows the same text rule as file paths; the download callback and its user
        // value go to the source.
        auto source = UrlSource::open(text_argument(url, flags), offset, proc, user);
        if (!source) {
            set_error(BASS_ERROR_FILEOPEN);
            return 0;
        }
        return lib().create_stream(std::move(source), flags);
    });
}

BOOL WINAPI BASS_StreamFree(HSTREAM handle) {
    return guarded<BOOL>(FALSE, [&] {
        // Decode-only handles are checked first; any other handle goes to the library, which
        // reports BASS_ERROR_HANDLE if it does not know it.
        if (DecodeStreams::instance().owns(handle)) return DecodeStreams::instance().free(handle) ? TRUE : FALSE;
        return lib().stream_free(handle) ? TRUE : FALSE;
    });
}

BOOL WINAPI BASS_KeepHeads(const void* const* files, DWORD count, DWORD flags) {
    return guarded<BOOL>(FALSE, [&] {
        // A null array is accepted only with a count of zero, which passes an empty list to warm.
        if (!files && count > 0) {
            set_error(BASS_ERROR_ILLPARAM);
            return FALSE;
        }
        std::vector<std::wstring> paths;
        for (DWORD i = 0; i < count; ++i)
            if (files[i]) paths.push_back(text_argument(files[i], flags));
        WarmedHeads::instance().warm(std::move(paths));
        set_error(BASS_OK);
        return TRUE;
    });
}

BOOL WINAPI BASS_GetHeadsInfo(BASS_HEADSINFO* info) {
    return guarded<BOOL>(FALSE, [&] {
        if (!info) {
            set_error(BASS_ERROR_ILLPARAM);
            return FALSE;
        }
        WarmedHeads::Info i = WarmedHeads::instance().info();
        // The counts are narrowed to DWORD for the caller's structure.
        info->heads = static_cast<DWORD>(i.heads);
        info->pending = static_cast<DWORD>(i.pending);
        info->bytes = i.bytes;
        info->most_bytes = i.most_bytes;
        set_error(BASS_OK);
        return TRUE;
    });
}

BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart) {
    return guarded<BOOL>(FALSE, [&] { return lib().play(handle, restart != FALSE) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_ChannelStop(DWORD handle) {
    return guarded<BOOL>(FALSE, [&] { return lib().stop(handle) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_ChannelPause(DWORD handle) {
    return guarded<BOOL>(FALSE, [&] { return lib().pause(handle) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_ChannelFadeOut(DWORD handle, DWORD ms) {
    return guarded<BOOL>(FALSE, [&] { return lib().fade_out(handle, ms) ? TRUE : FALSE; });
}

BOOL WINAPI BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
    return guarded<BOOL>(FALSE, [&] { return lib().set_volume(handle, attrib, value) ? TRUE : FALSE; });
}

HSYNC WINAPI BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC* proc, void* user) {
    // The parameter value is ignored. The library takes only BASS_SYNC_STOP and returns the
    // stream's handle as the sync handle.
    return guarded<HSYNC>(0, [&] { return lib().set_sync(handle, type, proc, user); });
}

QWORD WINAPI BASS_ChannelGetLength(DWORD handle, DWORD mode) {
    // All ones signals failure, as in the library's own failure paths.
    return guarded<QWORD>(static_cast<QWORD>(-1), [&] { return lib().length(handle, mode); });
}

QWORD WINAPI BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
    return guarded<QWORD>(static_cast<QWORD>(-1), [&] { return lib().position(handle, mode); });
}

BOOL WINAPI BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
    return guarded<BOOL>(FALSE, [&] { return lib().set_position(handle, pos, mode) ? TRUE : FALSE; });
}

double WINAPI BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    // -1 signals failure; real durations are never negative.
    return guarded<double>(-1, [&] { return lib().seconds(handle, pos); });
}

const char* WINAPI BASS_ChannelGetTags(DWORD handle, DWORD tags) {
    return guarded<const char*>(nullptr, [&] { return lib().tags(handle, tags); });
}

DWORD WINAPI BASS_ChannelIsActive(DWORD handle) {
    // An exception here reports the stream as stopped.
    return guarded<DWORD>(BASS_ACTIVE_STOPPED, [&] { return lib().is_active(handle); });
}

BOOL WINAPI BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info) {
    // Only decode-only streams answer; DecodeStreams handles any other handle.
    return guarded<BOOL>(FALSE, [&] { return DecodeStreams::instance().info(handle, info) ? TRUE : FALSE; });
}

DWORD WINAPI BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    return guarded<DWORD>(static_cast<DWORD>(-1), [&]() -> DWORD {
        // The length must carry BASS_DATA_FLOAT; with the flag stripped, the rest is the requested
        // length. For example, BASS_DATA_FLOAT | 4096 asks for 4096.
        if (!(length & BASS_DATA_FLOAT)) {
            set_error(BASS_ERROR_ILLPARAM);
            return static_cast<DWORD>(-1);
        }
        return DecodeStreams::instance().data(handle, buffer, length & ~BASS_DATA_FLOAT);
    });
}

}  // extern "C"
