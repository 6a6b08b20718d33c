#pragma once
// What a board is made of, one rule for its backup and its restore: the store yx.edb, settings.ini,
// and each effect file that a slot's record names, below music\ ("music/掌声.mp3" as an entry name).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/effect_record.h"
#include "core/zip/zip_plan.h"

inline constexpr std::string_view kStoreEntry = "yx.edb";
inline constexpr std::string_view kSettingsEntry = "settings.ini";
inline constexpr std::string_view kMusicFolder = "music/";

// A board names at most one effect file per slot (142); with its store, its settings and a folder
// entry for each file, an archive of a board holds no more entries than this.
inline constexpr uint32_t kMostBoardEntries = 2 + 2 * 142;

// What a restore reads of an archive: the format's limits (no entry or archive reaches 4 GiB), a
// deflated entry held to the ratio that tells an inflation bomb, and no more entries than a board can
// use. The disk's free space, looked at first, bounds the total.
ZipLimits board_archive_limits();

// Whether a store's records make a board the program runs: every field of its kind, every effect
// file empty or a safe path below music\.
bool board_records_valid(const std::vector<EffectRecord>& records);

// The entry names of the effect files that records of slots 1 to 142 name, in record order, each
// once (two names Windows takes for one file count once).
std::vector<std::string> effect_entries(const std::vector<EffectRecord>& records);
