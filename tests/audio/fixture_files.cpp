/*
 * Returns the fixtures' folder, which the AUDIO_FIXTURES macro gives.
 */
#include "tests/audio/fixture_files.h"

const char* audio_fixtures_folder() { return AUDIO_FIXTURES; }
