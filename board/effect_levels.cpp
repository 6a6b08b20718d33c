#include "board/effect_levels.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/decoding/loudness.h"
#include "audio/file_level.h"
#include "board/live_settings.h"
#include "board/program.h"
#include "board/program_store.h"
#include "core/settings/loudness_levels.h"
#include "core/settings/settings_file.h"
#include "core/store/effect_record.h"

namespace {

// What the user-interface thread and the measuring thread share, under `mutex`.
struct Levels {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::string> queue;
    bool busy = false;
    bool worker_started = false;
    unsigned generation = 0;  // a new start (another run directory) makes older measurements void
    std::wstring run_directory;
    IniDocument document;                   // loudness.ini as read, with every level measured since
    std::map<std::string, AudioFileStamp> failed;  // files that gave no level, as they were then
};

Levels& levels() {
    static Levels l;
    return l;
}

std::optional<AudioFileStamp> stamp_of_file(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return AudioFileStamp{(uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                     (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
}

// Under the lock: whether `file_part` as it is now (`stamp`) still needs measuring.
bool needs_measuring(Levels& l, const std::string& file_part, const std::optional<AudioFileStamp>& stamp) {
    if (!stamp) return false;
    std::optional<StoredLevel> level = read_level(l.document, file_part);
    if (level && level->stamp == *stamp) return false;
    auto failed = l.failed.find(file_part);
    return failed == l.failed.end() || !(failed->second == *stamp);
}

void measure_next(Levels& l, std::unique_lock<std::mutex>& hold) {
    std::string file_part = std::move(l.queue.front());
    l.queue.pop_front();
    unsigned generation = l.generation;
    std::wstring path = music_path(l.run_directory, file_part);
    l.busy = true;
    hold.unlock();
    std::optional<AudioFileStamp> stamp = stamp_of_file(path);
    std::optional<FileLevel> level = stamp ? measure_file_level(path) : std::nullopt;
    hold.lock();
    l.busy = false;
    if (generation != l.generation || !stamp) return;
    // A file that gives no level, or none loudness.ini could keep, is not measured again this run.
    if (!level || !write_level(l.document, file_part, StoredLevel{*stamp, level->integrated, level->sample_peak}))
        l.failed[file_part] = *stamp;
    if (!l.queue.empty()) return;
    // Written once the queue is drained, outside the lock: a click never waits for the disk.
    IniDocument written = l.document;
    std::wstring file = loudness_path(l.run_directory);
    l.busy = true;
    hold.unlock();
    save_settings(file, written);
    hold.lock();
    l.busy = false;
}

void measuring_thread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    Levels& l = levels();
    std::unique_lock hold(l.mutex);
    for (;;) {
        l.wake.wait(hold, [&] { return !l.queue.empty(); });
        measure_next(l, hold);
        if (l.queue.empty() && !l.busy) l.idle.notify_all();
    }
}

// Under the lock.
void enqueue(Levels& l, const std::string& file_part) {
    for (const std::string& waiting : l.queue)
        if (waiting == file_part) return;
    l.queue.push_back(file_part);
    if (!l.worker_started) {
        // Lives as long as the process: it ends with it, and loudness.ini is written durably.
        std::thread(measuring_thread).detach();
        l.worker_started = true;
    }
    l.wake.notify_one();
}

void measure_board() {
    std::vector<std::string> files = ProgramStore().effect_files();
    for (const std::string& file : files) measure_effect_level(file);
}

}  // namespace

bool normalise_on() { return remembered_normalise(); }

bool toggle_normalise() {
    bool on = !normalise_on();
    remember_normalise(on);
    if (on) measure_board();
    return on;
}

void start_effect_levels() {
    Levels& l = levels();
    {
        std::lock_guard hold(l.mutex);
        ++l.generation;
        l.queue.clear();
        l.failed.clear();
        l.run_directory = program().run_directory;
        l.document = load_settings(loudness_path(l.run_directory));
    }
    if (normalise_on()) measure_board();
}

void measure_effect_level(const std::string& file_part) {
    if (!normalise_on() || file_part.empty()) return;
    Levels& l = levels();
    std::optional<AudioFileStamp> stamp = stamp_of_file(music_path(program().run_directory, file_part));
    std::lock_guard hold(l.mutex);
    if (needs_measuring(l, file_part, stamp)) enqueue(l, file_part);
}

float effect_gain(const std::string& file_part) {
    if (!normalise_on()) return 1.0f;
    Levels& l = levels();
    std::optional<AudioFileStamp> stamp = stamp_of_file(music_path(program().run_directory, file_part));
    std::lock_guard hold(l.mutex);
    std::optional<StoredLevel> level = read_level(l.document, file_part);
    if (stamp && level && level->stamp == *stamp) return static_cast<float>(levelling_gain(level->integrated, level->sample_peak));
    if (needs_measuring(l, file_part, stamp)) enqueue(l, file_part);
    return 1.0f;
}

bool wait_for_effect_levels(unsigned timeout_ms) {
    Levels& l = levels();
    std::unique_lock hold(l.mutex);
    return l.idle.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return l.queue.empty() && !l.busy; });
}
