/*
 * Extracts a ZIP archive in two passes over an ArchiveFile's ZipSource. check_archive plans the
 * items, checks each full path's length and inflates each file into a sink that keeps nothing, so
 * a bad archive fails before anything is written. write_zip_items then creates the folders and
 * writes each file into a TemporaryFile in its folder, renaming it only once inflate_entry has
 * succeeded. System write errors are sorted by write_failure_of into disk_full, not_writable or
 * write_failed.
 */
#include "core/zip/extract_zip.h"

#include <algorithm>

#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "core/zip/write_failure.h"
#include "core/zip/zip_inflate.h"

namespace {

constexpr unsigned gbk_code_page = 936;
// Leaves room under MAX_PATH for CreateDirectoryW and for a temporary name beside each file.
constexpr size_t longest_path = MAX_PATH - 14;
// The most one ReadFile or WriteFile call is asked for.
constexpr size_t largest_call = size_t{1} << 30;

ZipStatus status_of_write_error(DWORD error) {
    switch (write_failure_of(error)) {
    case WriteFailure::disk_full: return ZipStatus::disk_full;
    case WriteFailure::not_writable: return ZipStatus::not_writable;
    case WriteFailure::other: break;
    }
    return ZipStatus::write_failed;
}

ZipStatus last_write_status() { return status_of_write_error(GetLastError()); }

// Each read names its offset, so reads share no file position.
bool read_at(HANDLE file, uint64_t offset, std::span<uint8_t> into) {
    while (!into.empty()) {
        OVERLAPPED at{};
        // The 64-bit offset is split into the low and high 32 bits that OVERLAPPED holds.
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(file, into.data(), static_cast<DWORD>(std::min(into.size(), largest_call)), &got, &at) || got == 0)
            return false;  // an error, or the end of a file that has shrunk
        offset += got;
        into = into.subspan(got);
    }
    return true;
}

std::wstring full_path(const std::wstring& target, const std::string& entry_path) {
    // Example: target "C:\out" and entry "a/b/" give "C:\out\a\b"; the trailing separator of a
    // folder entry is dropped.
    std::wstring path = target + L'\\' + to_utf16(entry_path);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    while (path.back() == L'\\') path.pop_back();
    return path;
}

std::wstring parent_of(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::wstring normalised_target(const std::wstring& target_directory) {
    std::wstring target = target_directory;
    // "C:/out//" becomes "C:\out"; a target made only of separators becomes empty, which callers
    // return as write_failed.
    for (wchar_t& c : target)
        if (c == L'/') c = L'\\';
    while (!target.empty() && target.back() == L'\\') target.pop_back();
    return target;
}

// 0, or the system's error for the folder that could not be made.
DWORD make_directory(const std::wstring& path) {
    if (directory_exists(path) || CreateDirectoryW(path.c_str(), nullptr)) return 0;
    DWORD error = GetLastError();
    // A failed create still counts as success when the folder exists afterwards.
    return directory_exists(path) ? 0 : error;
}

// Creates every folder from the target down to path.
DWORD make_directories(const std::wstring& target, const std::wstring& path) {
    // The search starts past the target and its separator, so only folders below the target are
    // made: for "C:\out\a\b" it makes "C:\out\a" and then the whole path.
    for (size_t at = path.find(L'\\', target.size() + 1); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        if (DWORD error = make_directory(path.substr(0, at))) return error;
    return make_directory(path);
}

// A file under a temporary name, deleted unless it was given its final name.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& folder) {
        wchar_t name[MAX_PATH] = {};
        // GetTempFileNameW creates an empty, uniquely named file with the prefix "zip" in the
        // folder; on failure path_ stays empty and the destructor deletes nothing.
        if (GetTempFileNameW(folder.c_str(), L"zip", 0, name)) path_ = name;
    }
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    // Copying is deleted, so only one object ever deletes the file.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return path_; }
    bool rename_to(const std::wstring& final_path) {
        // An existing file at the final path is replaced; on failure path_ is kept, so the
        // destructor still deletes the temporary file.
        if (!MoveFileExW(path_.c_str(), final_path.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
        path_.clear();
        return true;
    }

private:
    std::wstring path_;
};

bool write_all(HANDLE file, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), largest_call)), &put, nullptr) || put == 0)
            return false;
        bytes = bytes.subspan(put);
    }
    return true;
}

// `written` counts the bytes of every item written so far, for the progress.
ZipStatus write_item(const ZipSource& archive, const ZipItem& item, const std::wstring& path, const ItemWriting& how,
                     uint64_t& written) {
    // Each early return below leaves the temporary file to its destructor, so a failed item leaves
    // nothing under its name.
    TemporaryFile temporary(parent_of(path));
    if (temporary.path().empty()) return last_write_status();
    {
        // The handle lives in this block so that it is closed before the rename; share mode 0
        // keeps others out while it writes.
        UniqueFile file(CreateFileW(temporary.path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return last_write_status();
        ZipStatus write_status = ZipStatus::ok;
        // The sink records why writing stopped, either a write error or a false from progress, and
        // returns false to the inflation.
        auto sink = [&](std::span<const uint8_t> piece) {
            if (!write_all(file.get(), piece)) write_status = last_write_status();
            else if (written += piece.size(); how.progress && !how.progress(written)) write_status = ZipStatus::cancelled;
            return write_status == ZipStatus::ok;
        };
        ZipStatus s = inflate_entry(archive, item.entry, item.data_offset, sink);
        // When inflate_entry reports write_failed and the sink recorded a reason, that more exact
        // status (disk_full, cancelled and the like) is returned instead.
        if (s != ZipStatus::ok) return s == ZipStatus::write_failed && write_status != ZipStatus::ok ? write_status : s;
        if (how.durable && !FlushFileBuffers(file.get())) return last_write_status();
    }
    if (!temporary.rename_to(path)) return last_write_status();
    if (how.written_file) how.written_file(path);
    return ZipStatus::ok;
}

// Every check that needs no writing: the plan, paths Windows can hold, and every entry inflated once.
ZipStatus check_archive(const ZipSource& archive, const std::wstring& target, const ZipLimits& limits,
                        std::vector<ZipItem>& items) {
    if (ZipStatus s = plan_extraction(archive, limits, decode_entry_name, items); s != ZipStatus::ok) return s;
    // Runs each file's data through inflate_entry without writing any of it.
    auto discard = [](std::span<const uint8_t>) { return true; };
    for (const ZipItem& item : items) {
        if (full_path(target, item.path).size() >= longest_path) return ZipStatus::unsafe_name;
        if (item.is_directory) continue;
        if (ZipStatus s = inflate_entry(archive, item.entry, item.data_offset, discard); s != ZipStatus::ok) return s;
    }
    return ZipStatus::ok;
}

}  // namespace

std::string decode_entry_name(std::string_view stored, bool utf8_flag) {
    // A name flagged UTF-8 is kept byte for byte; any other goes from code page 936 through UTF-16
    // to UTF-8.
    if (utf8_flag) return std::string(stored);
    return to_utf8(from_code_page(stored, gbk_code_page));
}

ArchiveFile::ArchiveFile(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    LARGE_INTEGER size{};
    // source_ is set only when the file opened and its size is known, which is what opened()
    // reports.
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) return;
    HANDLE handle = file_.get();
    source_.emplace(static_cast<uint64_t>(size.QuadPart),
                    [handle](uint64_t offset, std::span<uint8_t> into) { return read_at(handle, offset, into); });
}

ZipStatus write_zip_items(const ZipSource& archive, const std::vector<ZipItem>& items, const std::wstring& target_directory,
                          const ItemWriting& how) {
    std::wstring target = normalised_target(target_directory);
    if (target.empty()) return ZipStatus::write_failed;
    if (DWORD error = make_directory(target)) return status_of_write_error(error);
    // The count runs across all items, so progress sees the total for the whole extraction.
    uint64_t written = 0;
    for (const ZipItem& item : items) {
        std::wstring path = full_path(target, item.path);
        if (path.size() >= longest_path) return ZipStatus::unsafe_name;
        if (DWORD error = make_directories(target, item.is_directory ? path : parent_of(path)))
            return status_of_write_error(error);
        if (item.is_directory) continue;
        if (ZipStatus s = write_item(archive, item, path, how, written); s != ZipStatus::ok) return s;
    }
    return ZipStatus::ok;
}

ZipStatus extract_zip_archive(const std::wstring& archive_path, const std::wstring& target_directory,
                              const ZipLimits& limits) {
    ArchiveFile archive(archive_path);
    if (!archive.opened()) return ZipStatus::unreadable;
    std::wstring target = normalised_target(target_directory);
    if (target.empty()) return ZipStatus::write_failed;
    std::vector<ZipItem> items;
    // Nothing is written unless the whole archive passed the checks.
    if (ZipStatus s = check_archive(archive.source(), target, limits, items); s != ZipStatus::ok) return s;
    return write_zip_items(archive.source(), items, target);
}

bool extract_zip(const std::wstring& archive_path, const std::wstring& target_directory) {
    return extract_zip_archive(archive_path, target_directory, ZipLimits{}) == ZipStatus::ok;
}
