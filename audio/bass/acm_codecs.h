#pragma once
// Opening ACM conversion streams quickly: the driver that served a source format once is kept open
// and asked first the next time, instead of letting ACM try every installed driver again.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

// Opens a conversion stream from `source` to `pcm`; nullptr when no driver converts it.
HACMSTREAM open_acm_stream(const WAVEFORMATEX* source, const WAVEFORMATEX* pcm);
// Closes the drivers kept open (BASS_Free when nothing is to be kept).
void forget_acm_drivers();
