#pragma once
// Our audio library's interface: the types, constants and functions bass.dll exports, shared by the
// library itself and by the program's loader (which calls them through the pointer types below).
// Functions use the WINAPI (stdcall) convention and plain, undecorated export names.
#include <windows.h>

#include <cstdint>

typedef uint64_t QWORD;
typedef DWORD HSTREAM;  // a stream; 0 is never a valid one

// One output device. The texts are UTF-8 and stay valid while the library is loaded.
struct BASS_DEVICEINFO {
    const char* name;    // as the system names the device
    const char* driver;  // the system's identifier of the endpoint
    DWORD flags;         // BASS_DEVICE_*
};

// BASS_DEVICEINFO flags.
constexpr DWORD BASS_DEVICE_ENABLED = 1;
constexpr DWORD BASS_DEVICE_DEFAULT = 2;  // the system's default output
constexpr DWORD BASS_DEVICE_INIT = 4;     // the device BASS_Init opened
constexpr DWORD BASS_DEVICE_MONITOR = 8;  // the device BASS_MonitorInit opened

// Stream creation flags. Paths and URLs are UTF-16 (const wchar_t*) with BASS_UNICODE, otherwise
// texts in the system's ANSI code page.
constexpr DWORD BASS_UNICODE = 0x80000000;
// The stream plays again from its start when it reaches its end, without a gap, until stopped; its
// position is then the position within the current pass.
constexpr DWORD BASS_SAMPLE_LOOP = 4;
// The stream is only decoded, never played: BASS_ChannelGetData pulls its samples. It needs no
// BASS_Init, and BASS_Free leaves it alone; BASS_StreamFree frees it.
constexpr DWORD BASS_STREAM_DECODE = 0x200000;

// BASS_ChannelGetData: the length asks for 32-bit float samples (the only kind given).
constexpr DWORD BASS_DATA_FLOAT = 0x40000000;

// Channel attributes.
constexpr DWORD BASS_ATTRIB_VOL = 2;  // volume: 0 silent, 1 as decoded; applied to the samples
// Whether the main output hears the stream (1, the default) or not (0): a stream at 0 sounds on the
// monitor alone (a cue the audience does not hear). Any other value is refused.
constexpr DWORD BASS_ATTRIB_MAIN = 0x10001;
// The stream's own level (0 silent, 1 as decoded, up to 1000), heard on both outputs: what makes one
// effect louder or softer than another (levelling, its gain). BASS_ATTRIB_VOL, the main output's
// volume, multiplies it there; the monitor's level multiplies it on the monitor.
constexpr DWORD BASS_ATTRIB_LEVEL = 0x10002;

// BASS_ChannelSetSync kinds. BASS_SYNC_STOP: the stream stopped by itself, its last frame heard on
// the device or a fade out ended (a looping stream never ends; BASS_ChannelStop and BASS_StreamFree
// report nothing: the caller knows of those).
constexpr DWORD BASS_SYNC_STOP = 14;
typedef DWORD HSYNC;
// Called on a library thread (or on the thread whose call stopped the stream), with the library's
// locks held: it must return at once and call nothing of the library (post a message instead).
typedef void(CALLBACK SYNCPROC)(HSYNC sync, DWORD channel, DWORD data, void* user);

// Position modes. Lengths and positions are bytes of the decoded stream, which is 16-bit PCM at the
// source's sample rate with the source's channel count (so one second of 44.1 kHz stereo is 176,400).
constexpr DWORD BASS_POS_BYTE = 0;

// Tag kinds for BASS_ChannelGetTags.
constexpr DWORD BASS_TAG_ID3 = 0;    // the 128-byte ID3v1 tag ("TAG" ...)
constexpr DWORD BASS_TAG_ID3V2 = 1;  // the ID3v2 tag as stored (header included)

// BASS_ChannelIsActive results.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;  // playing, but a URL stream's data has not arrived yet
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// BASS_SetConfig options.
// Keep the opened output device and the codecs found across BASS_Free/BASS_Init (1, the default),
// or release everything on BASS_Free (0).
constexpr DWORD BASS_CONFIG_KEEP_DEVICE = 1;
// Milliseconds of audio kept queued on the device, from the next BASS_Init on. 0 (the default): what
// the system's audio engine is seen to take at a time, one period on common devices (two periods
// until it has been seen, and more if the device runs dry); a value below one period counts as one.
constexpr DWORD BASS_CONFIG_QUEUE_MS = 2;
// The monitor's level in percent (0 to 100, default 100) for every stream, at once. The streams' own
// volumes (BASS_ATTRIB_VOL) apply to the main output only.
constexpr DWORD BASS_CONFIG_MONITOR_VOLUME = 3;
// The most memory, in bytes, that the heads kept by BASS_KeepHeads may hold together (default
// 24 MB); past it the oldest group's heads go, at once when the bound is lowered.
constexpr DWORD BASS_CONFIG_HEADS_BYTES = 4;

// BASS_ErrorGetCode results.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_INIT = 1;        // BASS_Init has not succeeded
constexpr int BASS_ERROR_ALREADY = 2;     // already initialised
constexpr int BASS_ERROR_DEVICE = 3;      // no such device
constexpr int BASS_ERROR_DRIVER = 4;      // the device could not be opened
constexpr int BASS_ERROR_HANDLE = 5;      // not a valid stream
constexpr int BASS_ERROR_FILEOPEN = 6;    // the file or URL could not be opened
constexpr int BASS_ERROR_FILEFORM = 7;    // not a format the library plays
constexpr int BASS_ERROR_CODEC = 8;       // no codec of the system decodes it
constexpr int BASS_ERROR_POSITION = 9;    // beyond the stream's end
constexpr int BASS_ERROR_NOTAVAIL = 10;   // not available (no such tag, or a length not known)
constexpr int BASS_ERROR_ILLPARAM = 11;   // an argument is invalid
constexpr int BASS_ERROR_NOPLAY = 12;     // the stream is not playing
constexpr int BASS_ERROR_MEM = 13;        // out of memory
constexpr int BASS_ERROR_ENDED = 45;      // a decoding stream has given all its samples
constexpr int BASS_ERROR_UNKNOWN = -1;

// The opened output, from BASS_GetInfo.
struct BASS_INFO {
    DWORD freq;      // samples per second the device was opened at
    DWORD chans;     // its channel count
    DWORD queue_ms;  // how much audio the library keeps queued on the device ahead of what is heard
    // Times since the library was loaded that the device, or a playing stream, ran out of audio
    // before the stream's end (the stream went on where it was once audio came again).
    DWORD underruns;
};

// The heads kept by BASS_KeepHeads, from BASS_GetHeadsInfo.
struct BASS_HEADSINFO {
    DWORD heads;       // files whose head is kept
    DWORD pending;     // files still to be decoded
    QWORD bytes;       // memory the kept heads' samples hold
    QWORD most_bytes;  // the bound (BASS_CONFIG_HEADS_BYTES)
};

// A stream's own format, from BASS_ChannelGetInfo.
struct BASS_CHANNELINFO {
    DWORD freq;   // the source's samples per second
    DWORD chans;  // its channel count
    DWORD flags;  // BASS_STREAM_DECODE for a decoding stream
};

// Receives a URL stream's bytes as they are downloaded; `buffer` is null once the download ends.
typedef void(CALLBACK DOWNLOADPROC)(const void* buffer, DWORD length, void* user);

// Every function sets the calling thread's error code (BASS_ErrorGetCode); failures return FALSE,
// 0, null or (QWORD)-1.
extern "C" {
// Devices are numbered from 1: the system's default output first, then the others in the system's
// order. Numbers past the last fail.
BOOL WINAPI BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
// Opens device `device` (-1: the system's default) for output, asking for `freq` samples per second
// (0: the device's own rate); the system may open it at its own rate, and the library converts.
// `flags`, `win` and `clsid` are not used.
BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const GUID* clsid);
// Stops and frees every stream and releases the device (which it keeps open, silent, for the next
// BASS_Init of the same device unless BASS_CONFIG_KEEP_DEVICE is 0). With the device kept, the
// streams' files and codecs are closed in the background; with BASS_CONFIG_KEEP_DEVICE 0 everything
// is closed before it returns, as a program about to end wants.
BOOL WINAPI BASS_Free();
BOOL WINAPI BASS_GetInfo(BASS_INFO* info);
// Makes device `device` (numbered as for BASS_Init) the monitor of the initialised output: every
// stream plays there too, from the same decoded audio, starting with the output. Streams that sound
// together are mixed and kept inside full scale on both devices. Fails for an unknown or gone
// device (BASS_ERROR_DEVICE), the initialised device itself (BASS_ERROR_ALREADY) or one that cannot
// be opened (BASS_ERROR_DRIVER). BASS_Free ends the monitor; a monitor device that goes away is
// dropped and the output plays on alone.
BOOL WINAPI BASS_MonitorInit(int device);
// Ends the monitor; FALSE (BASS_ERROR_NOTAVAIL) when there is none.
BOOL WINAPI BASS_MonitorFree();
BOOL WINAPI BASS_SetConfig(DWORD option, DWORD value);
int WINAPI BASS_ErrorGetCode();
// A stream from a file (`mem` FALSE: `file` is a path, see BASS_UNICODE) or from memory (`mem` TRUE:
// `file` points at the bytes, which must stay valid until the stream is freed). The stream covers
// `length` bytes from `offset`; for a file, length 0 means "to its end". WAVE (PCM, float, and
// what the system's codecs decode) and MP3 are played; anything else gives 0.
HSTREAM WINAPI BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// A stream from an http or https URL, playable while it downloads; `offset` asks the server to
// start that many bytes in. Returns once the server has answered and the format is known.
HSTREAM WINAPI BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user);
BOOL WINAPI BASS_StreamFree(HSTREAM handle);
// Decodes the first 200 ms of each of the `count` files (paths as for BASS_StreamCreateFile) in the
// background, at low priority, and keeps them: a stream later created from one of these files, as
// long as its size and last write are unchanged, hands the device its first buffer at once and goes
// on from the file behind it. One call is one group (a board's page); when the heads reach their
// bound (BASS_CONFIG_HEADS_BYTES), the oldest group's heads go. Returns at once; needs no BASS_Init.
BOOL WINAPI BASS_KeepHeads(const void* const* files, DWORD count, DWORD flags);
BOOL WINAPI BASS_GetHeadsInfo(BASS_HEADSINFO* info);
// Plays the stream from where it stopped (from the start with `restart`, or when it had played to
// its end). Returns once its first block is on the device.
BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart);
// Stop and pause both halt the stream at once, keeping its place; the device plays out the little
// it already holds (BASS_INFO.queue_ms). They differ only in what BASS_ChannelIsActive reports.
BOOL WINAPI BASS_ChannelStop(DWORD handle);
BOOL WINAPI BASS_ChannelPause(DWORD handle);
// Lowers a playing stream's level steadily to silence over `ms` milliseconds, then stops it where it
// is (0: at once, as BASS_ChannelStop). BASS_ChannelStop during the fade stops it at once;
// BASS_ChannelPlay continues it at its own volume.
BOOL WINAPI BASS_ChannelFadeOut(DWORD handle, DWORD ms);
BOOL WINAPI BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
// One sync per stream and kind (a second replaces the first, a null proc removes it); gives the
// sync's handle (the stream's own), 0 on failure.
HSYNC WINAPI BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
// The decoded length; for MP3 without a frame count an estimate from the bit rate until the stream
// has been decoded to its end.
QWORD WINAPI BASS_ChannelGetLength(DWORD handle, DWORD mode);
// What has been heard so far.
QWORD WINAPI BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL WINAPI BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
// A byte count of the stream's decoded audio in seconds of it; negative for an unknown stream.
double WINAPI BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
// The tag's bytes followed by a zero byte, valid while the stream lives; null when there is none.
const char* WINAPI BASS_ChannelGetTags(DWORD handle, DWORD tags);
DWORD WINAPI BASS_ChannelIsActive(DWORD handle);
// A decoding stream's format.
BOOL WINAPI BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);
// The next interleaved float samples of a decoding stream (`length` in bytes, with BASS_DATA_FLOAT):
// the bytes written, which may be fewer; (DWORD)-1 with BASS_ERROR_ENDED once all have been given.
DWORD WINAPI BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
}
