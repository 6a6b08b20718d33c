#include "audio/prepared_files.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/decoding/audio_container.h"
#include "audio/file_level.h"
#include "core/platform/file_io.h"

namespace {

// Enough for every container's signature, an Ogg stream's first page among them.
constexpr size_t kSignatureBytes = 4096;

// One thread looks at the files asked for, in the order asked; it ends when none is left and is
// made again by the next request. Stopped, it takes no more.
class FilePreparer {
public:
    static FilePreparer& instance() {
        static FilePreparer* preparer = new FilePreparer();  // never destroyed: its thread may outlive main
        return *preparer;
    }

    void add(std::vector<std::wstring> paths) {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopped_) return;
        pending_.insert(pending_.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
        if (running_) return;
        if (worker_.joinable()) worker_.join();  // ended already: it found nothing left
        running_ = true;
        worker_ = std::thread([this] { work(); });
    }

    void stop() {
        std::thread ending;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopped_ = true;
            pending_.clear();
            ending.swap(worker_);
        }
        if (ending.joinable()) ending.join();
    }

private:
    // Only the files slow to open are opened: the others gain nothing, and opening them would load
    // their codecs beside the program's first play.
    void work() {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        while (std::optional<std::wstring> path = next()) {
            std::optional<std::vector<uint8_t>> head = read_file_start(*path, kSignatureBytes);
            if (head && opens_slowly(sniff_container(*head))) file_decodes(*path);
        }
    }

    std::optional<std::wstring> next() {
        std::lock_guard<std::mutex> hold(lock_);
        if (pending_.empty()) {
            running_ = false;
            return std::nullopt;
        }
        std::wstring path = std::move(pending_.front());
        pending_.pop_front();
        return path;
    }

    std::mutex lock_;
    std::deque<std::wstring> pending_;
    std::thread worker_;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace

void prepare_files(std::vector<std::wstring> paths) {
    if (!paths.empty()) FilePreparer::instance().add(std::move(paths));
}

void stop_preparing_files() { FilePreparer::instance().stop(); }
