#pragma once
// Resource numbers of the files the executable carries (RCDATA), shared by the .rc and the code.
#define IDR_BASS_DLL 201
#define IDR_MUSIC_ZIP 202
