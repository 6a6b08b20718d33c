/* Debian's stb_vorbis (libstb-dev), compiled from the system's include folder: its implementation
   lives in the header. Fed a packet at a time through its push API; no stdio, no reading from
   memory of its own. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PULLDATA_API
#include <stb_vorbis.h>
