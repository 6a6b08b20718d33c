#include "core/zip/extract_zip.h"

#include <windows.h>

#include "core/platform/file_io.h"
#include "core/platform/unique_handle.h"
#include "core/text/utf16.h"
#include "core/zip/zip_inflate.h"

namespace {

constexpr unsigned gbk_code_page = 936;
// Leaves room under MAX_PATH for CreateDirectoryW and for a temporary name beside each file.
constexpr size_t longest_path = MAX_PATH - 14;

struct ViewTraits {
    using Handle = const void*;
    static Handle invalid() { return nullptr; }
    static void close(Handle view) { UnmapViewOfFile(view); }
};
using UniqueView = UniqueHandle<ViewTraits>;

// The archive, mapped read-only; other processes may read it meanwhile but not change it.
class MappedArchive {
public:
    explicit MappedArchive(const std::wstring& path) {
        file_ = UniqueFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        if (!file_ || !GetFileSizeEx(file_.get(), &size)) return;
        if (size.QuadPart == 0 || static_cast<uint64_t>(size.QuadPart) > 0xffffffffu) {
            too_large_ = size.QuadPart != 0;
            opened_ = size.QuadPart == 0;  // an empty file is simply not an archive
            return;
        }
        mapping_ = UniqueKernelHandle(CreateFileMappingW(file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping_) return;
        view_ = UniqueView(MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, 0));
        if (!view_) return;
        size_ = static_cast<size_t>(size.QuadPart);
        opened_ = true;
    }

    ZipStatus status() const {
        if (too_large_) return ZipStatus::zip64;  // 32-bit offsets cannot reach past 4 GiB
        return opened_ ? ZipStatus::ok : ZipStatus::unreadable;
    }
    std::span<const uint8_t> bytes() const { return {static_cast<const uint8_t*>(view_.get()), size_}; }

private:
    UniqueFile file_;
    UniqueKernelHandle mapping_;
    UniqueView view_;
    size_t size_ = 0;
    bool opened_ = false;
    bool too_large_ = false;
};

std::string decode_stored_name(std::string_view stored, bool utf8_flag) {
    if (utf8_flag) return std::string(stored);
    return to_utf8(from_code_page(stored, gbk_code_page));
}

std::wstring full_path(const std::wstring& target, const std::string& entry_path) {
    std::wstring path = target + L'\\' + to_utf16(entry_path);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    while (path.back() == L'\\') path.pop_back();
    return path;
}

std::wstring parent_of(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

bool make_directory(const std::wstring& path) {
    return directory_exists(path) || CreateDirectoryW(path.c_str(), nullptr) || directory_exists(path);
}

// Creates every folder from the target down to path.
bool make_directories(const std::wstring& target, const std::wstring& path) {
    for (size_t at = path.find(L'\\', target.size() + 1); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        if (!make_directory(path.substr(0, at))) return false;
    return make_directory(path);
}

// A file under a temporary name, deleted unless it was given its final name.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& folder) {
        wchar_t name[MAX_PATH] = {};
        if (GetTempFileNameW(folder.c_str(), L"zip", 0, name)) path_ = name;
    }
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return path_; }
    bool rename_to(const std::wstring& final_path) {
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
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put == 0) return false;
        bytes = bytes.subspan(put);
    }
    return true;
}

ZipStatus write_item(std::span<const uint8_t> archive, const ZipItem& item, const std::wstring& path) {
    TemporaryFile temporary(parent_of(path));
    if (temporary.path().empty()) return ZipStatus::write_failed;
    {
        UniqueFile file(CreateFileW(temporary.path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return ZipStatus::write_failed;
        auto sink = [&](std::span<const uint8_t> piece) { return write_all(file.get(), piece); };
        if (ZipStatus s = inflate_entry(archive, item.entry, item.data_offset, sink); s != ZipStatus::ok) return s;
    }
    return temporary.rename_to(path) ? ZipStatus::ok : ZipStatus::write_failed;
}

// Every check that needs no writing: the plan, paths Windows can hold, and every entry inflated once.
ZipStatus check_archive(std::span<const uint8_t> archive, const std::wstring& target, const ZipLimits& limits,
                        std::vector<ZipItem>& items, std::vector<std::wstring>& paths) {
    if (ZipStatus s = plan_extraction(archive, limits, decode_stored_name, items); s != ZipStatus::ok) return s;
    auto discard = [](std::span<const uint8_t>) { return true; };
    for (const ZipItem& item : items) {
        paths.push_back(full_path(target, item.path));
        if (paths.back().size() >= longest_path) return ZipStatus::unsafe_name;
        if (item.is_directory) continue;
        if (ZipStatus s = inflate_entry(archive, item.entry, item.data_offset, discard); s != ZipStatus::ok) return s;
    }
    return ZipStatus::ok;
}

}  // namespace

ZipStatus extract_zip_archive(const std::wstring& archive_path, const std::wstring& target_directory,
                              const ZipLimits& limits) {
    MappedArchive mapped(archive_path);
    if (ZipStatus s = mapped.status(); s != ZipStatus::ok) return s;
    std::wstring target = target_directory;
    for (wchar_t& c : target)
        if (c == L'/') c = L'\\';
    while (!target.empty() && (target.back() == L'\\' || target.back() == L'/')) target.pop_back();
    if (target.empty()) return ZipStatus::write_failed;

    std::vector<ZipItem> items;
    std::vector<std::wstring> paths;
    if (ZipStatus s = check_archive(mapped.bytes(), target, limits, items, paths); s != ZipStatus::ok) return s;

    if (!make_directory(target)) return ZipStatus::write_failed;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::wstring& path = paths[i];
        if (!make_directories(target, items[i].is_directory ? path : parent_of(path))) return ZipStatus::write_failed;
        if (items[i].is_directory) continue;
        if (ZipStatus s = write_item(mapped.bytes(), items[i], path); s != ZipStatus::ok) return s;
    }
    return ZipStatus::ok;
}

bool extract_zip(const std::wstring& archive_path, const std::wstring& target_directory) {
    return extract_zip_archive(archive_path, target_directory, ZipLimits{}) == ZipStatus::ok;
}
