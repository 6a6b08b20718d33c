/* Debian's stb_vorbis (libstb-dev), compiled from the system's include folder: its implementation
   lives in the header. Read from memory only; no stdio, no push API. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
