// The headers nearly every Windows source of the program parses: compiled once per tree and
// reused by every target (see cmake/PrecompiledHeaders.cmake). Only system and standard headers
// belong here, so that a change to the program's own headers never rebuilds it.
#include <windows.h>

#include <commctrl.h>
#include <objidl.h>
#include <shellapi.h>

#include <gdiplus.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
