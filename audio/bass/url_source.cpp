/*
 * Fetches a URL with WinHTTP on its own thread into a Download shared by that thread and the
 * UrlSource. open starts the thread and blocks until the status line is in or the attempt has
 * failed. The thread then reads the body 64 KiB at a time into 256 KiB blocks, hands each chunk to
 * the caller's DOWNLOADPROC and wakes any waiters through a condition variable. Reads copy only
 * what has arrived, under a shared lock, and wait_for blocks until enough bytes are in or the
 * download ends. The destructor only marks the download cancelled; the Download lives on until
 * both the thread and the source have let go of it.
 */
#include "audio/bass/url_source.h"

#include "audio/bass/srw_hold.h"
#include "core/platform/unique_handle.h"

#include <winhttp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A runaway stream (an endless radio station) must not eat the memory.
constexpr uint64_t kMaxBytes = 512ull << 20;
// Received bytes are kept in blocks of this size: no large piece of memory is ever asked for at
// once, whatever the server announces, and nothing is moved as the download grows.
constexpr size_t kBlockBytes = 256 * 1024;
constexpr size_t kReadChunk = 64 * 1024;

// Handles are declared in the order session, connection, request, so every return from run closes
// them in reverse order.
struct InternetHandleTraits {
    using Handle = HINTERNET;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { WinHttpCloseHandle(h); }
};
using InternetHandle = UniqueHandle<InternetHandleTraits>;

}  // namespace

struct UrlSource::Download {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    // copy finds an offset's block by dividing by kBlockBytes, which holds only while every block
    // but the last is full.
    std::vector<std::vector<uint8_t>> blocks;  // each up to kBlockBytes; all but the last full
    uint64_t received = 0;
    uint64_t expected = 0;  // Content-Length, 0 when the server did not say
    bool answered = false;  // the status line is in
    bool failed = false;
    bool finished = false;
    bool cancelled = false;

    std::wstring url;
    uint64_t offset = 0;
    DOWNLOADPROC* proc = nullptr;
    void* user = nullptr;
    // Held around every call of `proc`, and by the source's end while it cancels: once the source
    // is gone no call is under way and none begins.
    SRWLOCK proc_lock = SRWLOCK_INIT;
    // Filled in by CreateThread; lets the destructor tell whether it runs on the download thread.
    DWORD thread_id = 0;

    // The caller's download procedure, unless the stream has been freed.
    void report(const void* data, DWORD length) {
        if (!proc) return;
        // proc_lock is held for the whole call, so the destructor's acquire waits until a call in
        // progress has returned.
        ExclusiveHold hold(proc_lock);
        bool gone;
        {
            SharedHold state(lock);
            gone = cancelled;
        }
        if (!gone) proc(data, length, user);
    }

    void append(const uint8_t* data, size_t n) {
        ExclusiveHold hold(lock);
        while (n > 0) {
            // Each new block reserves its full size, so the inserts below never reallocate it.
            if (blocks.empty() || blocks.back().size() == kBlockBytes) {
                blocks.emplace_back();
                blocks.back().reserve(kBlockBytes);
            }
            std::vector<uint8_t>& last = blocks.back();
            // For example, with 200 KiB in the last block, a 64 KiB chunk puts 56 KiB there and 8
            // KiB into a new block.
            size_t take = std::min(n, kBlockBytes - last.size());
            last.insert(last.end(), data, data + take);
            data += take;
            n -= take;
            received += take;
        }
    }

    size_t copy(uint64_t from, void* dst, size_t n) const {  // lock held
        size_t count = from >= received ? 0 : static_cast<size_t>(std::min<uint64_t>(n, received - from));
        auto* out = static_cast<uint8_t*>(dst);
        for (size_t done = 0; done < count;) {
            uint64_t at = from + done;
            // For example, offset 300000 falls in block 1, at 300000 - 262144 = 37856 bytes into
            // it.
            const std::vector<uint8_t>& block = blocks[static_cast<size_t>(at / kBlockBytes)];
            size_t inside = static_cast<size_t>(at % kBlockBytes);
            size_t take = std::min(count - done, block.size() - inside);
            std::memcpy(out + done, block.data() + inside, take);
            done += take;
        }
        return count;
    }

    void finish(bool failure) {
        {
            ExclusiveHold hold(lock);
            answered = true;
            finished = true;
            // An earlier failure stays set. answered is set too, so open's wait ends even when the
            // failure came before the status line.
            failed = failed || failure;
        }
        WakeAllConditionVariable(&changed);
    }

    void run() {
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        wchar_t host[256] = {};
        parts.lpszHostName = host;
        parts.dwHostNameLength = ARRAYSIZE(host);
        // Non-zero lengths with null buffers make WinHttpCrackUrl point the path and extra info
        // into `url` itself.
        parts.dwUrlPathLength = static_cast<DWORD>(-1);
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
        if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return finish(true);
        std::wstring path(parts.lpszUrlPath ? parts.lpszUrlPath : L"/", parts.lpszUrlPath ? parts.dwUrlPathLength : 1);
        if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        if (path.empty()) path = L"/";

        InternetHandle session(WinHttpOpen(L"LanxiSoundboard", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                           WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session) return finish(true);
        // Resolve and connect time out after 5 s; send and receive after 10 s.
        WinHttpSetTimeouts(session.get(), 5000, 5000, 10000, 10000);
        InternetHandle connection(WinHttpConnect(session.get(), host, parts.nPort, 0));
        if (!connection) return finish(true);
        DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
        InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                  WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
        if (!request) return finish(true);
        std::wstring headers;
        // A non-zero offset asks for the bytes from there to the end. The -1 length passes the
        // headers as a null-terminated string.
        if (offset) headers = L"Range: bytes=" + std::to_wstring(offset) + L"-\r\n";
        if (!WinHttpSendRequest(request.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                headers.empty() ? 0 : static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(request.get(), nullptr))
            return finish(true);

        DWORD status = 0, size = sizeof status;
        WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                            &status, &size, WINHTTP_NO_HEADER_INDEX);
        if (status != 200 && status != 206) return finish(true);
        wchar_t length_text[32] = {};
        size = sizeof length_text;
        uint64_t length = 0;
        // A missing or unreadable Content-Length leaves 0, which size() and size_known() treat as
        // unknown.
        if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, length_text, &size,
                                WINHTTP_NO_HEADER_INDEX))
            length = _wcstoui64(length_text, nullptr, 10);

        {
            // Setting answered here releases open with failed still false.
            ExclusiveHold hold(lock);
            answered = true;
            expected = std::min(length, kMaxBytes);
        }
        WakeAllConditionVariable(&changed);

        std::vector<uint8_t> chunk(kReadChunk);
        for (;;) {
            bool stop;
            {
                SharedHold hold(lock);
                // Checked before each read, so received can pass kMaxBytes by at most one chunk
                // less a byte.
                stop = cancelled || received >= kMaxBytes;
            }
            if (stop) break;
            DWORD got = 0;
            if (!WinHttpReadData(request.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got)) return finish(true);
            // Zero bytes read means the body has ended.
            if (got == 0) break;
            report(chunk.data(), got);
            append(chunk.data(), got);
            WakeAllConditionVariable(&changed);
        }
        // The end-of-data call to the procedure is made only on this path, not when a read fails.
        report(nullptr, 0);
        finish(false);
    }

    static DWORD WINAPI thread_main(void* param) {
        // The thread holds its own reference: the stream may be freed while a read is pending.
        auto* self = static_cast<std::shared_ptr<Download>*>(param);
        try {
            (*self)->run();
        } catch (...) {
            // Out of memory, most likely: the stream ends where its data ends, the process goes on.
            (*self)->finish(true);
        }
        delete self;
        return 0;
    }
};

std::unique_ptr<UrlSource> UrlSource::open(const std::wstring& url, uint64_t offset, DOWNLOADPROC* proc, void* user) {
    auto download = std::make_shared<Download>();
    download->url = url;
    download->offset = offset;
    download->proc = proc;
    download->user = user;
    auto* thread_ref = new std::shared_ptr<Download>(download);
    // Started suspended and resumed only after CreateThread has stored thread_id, which the
    // destructor compares against.
    HANDLE thread = CreateThread(nullptr, 0, &Download::thread_main, thread_ref, CREATE_SUSPENDED, &download->thread_id);
    if (!thread) {
        delete thread_ref;
        return nullptr;
    }
    ResumeThread(thread);
    // Only the handle is closed; the thread keeps running detached.
    CloseHandle(thread);

    bool failed;
    {
        ExclusiveHold hold(download->lock);
        while (!download->answered) SleepConditionVariableSRW(&download->changed, &download->lock, INFINITE, 0);
        failed = download->failed;
    }
    // On failure the Download is freed once the thread drops its reference.
    if (failed) return nullptr;
    auto source = std::unique_ptr<UrlSource>(new UrlSource());
    source->download_ = std::move(download);
    return source;
}

UrlSource::~UrlSource() {
    Download& d = *download_;
    // Freed from inside the download procedure: that call is the last one, and it is under way here.
    bool from_procedure = GetCurrentThreadId() == d.thread_id;
    // On the download thread, report already holds proc_lock exclusively, and SRW locks are not
    // recursive, so taking it again would deadlock.
    if (!from_procedure) AcquireSRWLockExclusive(&d.proc_lock);  // waits for a call under way
    {
        ExclusiveHold hold(d.lock);
        // Stops further procedure calls, which report checks, and ends the read loop at its next
        // check.
        d.cancelled = true;
    }
    if (!from_procedure) ReleaseSRWLockExclusive(&d.proc_lock);
}

size_t UrlSource::read(uint64_t offset, void* dst, size_t n) {
    SharedHold hold(download_->lock);
    return download_->copy(offset, dst, n);
}

uint64_t UrlSource::size() const {
    SharedHold hold(download_->lock);
    // For example, with Content-Length 1000000 and 300000 bytes received, size() is 1000000 until
    // the download finishes, then the bytes received.
    return download_->finished || download_->expected == 0 ? download_->received : download_->expected;
}

bool UrlSource::size_known() const {
    SharedHold hold(download_->lock);
    return download_->finished || download_->expected != 0;
}

bool UrlSource::complete() const {
    SharedHold hold(download_->lock);
    return download_->finished;
}

void UrlSource::wait_for(uint64_t bytes) {
    // Exclusive, because SleepConditionVariableSRW with flags 0 expects the lock held in exclusive
    // mode. It is woken by each appended chunk and by finish.
    ExclusiveHold hold(download_->lock);
    while (!download_->finished && download_->received < bytes)
        SleepConditionVariableSRW(&download_->changed, &download_->lock, INFINITE, 0);
}
