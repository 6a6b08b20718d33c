#pragma once
// bass.dll as the program uses it: written from the program's carried copy into a folder when it is
// missing there, and loaded from that folder, by full path, on the first call.
#include <string>

#include "audio/bass/bass_api.h"

struct BassFunctions {
    decltype(&BASS_GetDeviceInfo) get_device_info;
    decltype(&BASS_Init) init;
    decltype(&BASS_Free) free;
    decltype(&BASS_GetInfo) get_info;
    decltype(&BASS_MonitorInit) monitor_init;
    decltype(&BASS_MonitorFree) monitor_free;
    decltype(&BASS_SetConfig) set_config;
    decltype(&BASS_ErrorGetCode) error_get_code;
    decltype(&BASS_StreamCreateFile) stream_create_file;
    decltype(&BASS_StreamCreateURL) stream_create_url;
    decltype(&BASS_StreamFree) stream_free;
    decltype(&BASS_KeepHeads) keep_heads;
    decltype(&BASS_GetHeadsInfo) get_heads_info;
    decltype(&BASS_ChannelPlay) channel_play;
    decltype(&BASS_ChannelStop) channel_stop;
    decltype(&BASS_ChannelPause) channel_pause;
    decltype(&BASS_ChannelFadeOut) channel_fade_out;
    decltype(&BASS_ChannelSetAttribute) channel_set_attribute;
    decltype(&BASS_ChannelSetSync) channel_set_sync;
    decltype(&BASS_ChannelGetLength) channel_get_length;
    decltype(&BASS_ChannelGetPosition) channel_get_position;
    decltype(&BASS_ChannelSetPosition) channel_set_position;
    decltype(&BASS_ChannelBytes2Seconds) channel_bytes_to_seconds;
    decltype(&BASS_ChannelGetTags) channel_get_tags;
    decltype(&BASS_ChannelIsActive) channel_is_active;
    decltype(&BASS_ChannelGetInfo) channel_get_info;
    decltype(&BASS_ChannelGetData) channel_get_data;
};

// Makes `folder` + "bass.dll" the carried library: a file there with other bytes is replaced (under a
// temporary name, then renamed). False when it had to be written and could not be (the folder is
// unusable, the file is held open, or the program carries no copy).
bool deploy_bass(const std::wstring& folder);

// The folder (with a trailing backslash) from which bass() loads the library.
void set_bass_folder(const std::wstring& folder);

// The library's functions, loading it on the first call. Once loaded it stays for the life of the
// process. When it cannot be loaded every function fails as it would on a bad handle: FALSE, 0,
// or -1, and no device.
const BassFunctions& bass();

// The full path bass() loads (or loaded) the library from.
std::wstring bass_path();
