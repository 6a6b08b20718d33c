/*
 * Wraps the Win32 file calls. Whole files are read and written in chunked loops, and existence
 * tests work on file attributes. A recursive folder removal and a recursive file listing never
 * step through reparse points, and make_directories creates missing parents first. Every open
 * handle is held by UniqueFile or UniqueFind, so each early return closes it.
 */
#include "core/platform/file_io.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/unique_handle.h"

std::optional<std::vector<uint8_t>> read_file(const std::wstring& path) {
    // Read and delete sharing lets other processes read or delete the file while it is open here.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    // Files larger than 2^31-1 bytes are refused, which keeps the buffer under 2 GiB.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7fffffff) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        // Reading 0 bytes before the buffer is full means the file shrank after its size was
        // taken; this is a failure rather than an endless loop.
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got == 0) return std::nullopt;
        done += got;
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> read_file_start(const std::wstring& path, size_t max_bytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    // A single ReadFile call, capped at 1 GiB, may return fewer bytes than asked for, and resize
    // trims the buffer to match: asking for 4096 bytes of a 100-byte file gives 100.
    std::vector<uint8_t> bytes(std::min<size_t>(max_bytes, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

bool write_file(const std::wstring& path, std::span<const uint8_t> bytes) {
    // CREATE_ALWAYS empties any existing file first, so a failure midway leaves only the bytes
    // written so far.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file.get(), bytes.data() + done, want, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

bool file_exists(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool directory_exists(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool delete_file(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

namespace {

struct FindTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { FindClose(h); }
};
using UniqueFind = UniqueHandle<FindTraits>;

}  // namespace

bool remove_directory_tree(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    // A path with nothing at it counts as already removed.
    if (a == INVALID_FILE_ATTRIBUTES) return true;
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    // A link to a folder elsewhere is removed, never followed into.
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        UniqueFind search(FindFirstFileW((path + L"\\*").c_str(), &found));
        if (search) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring child = path + L"\\" + name;
                // A subfolder is handled by recursion; a folder link also goes this way, and the
                // reparse check in the recursive call removes it without entering it.
                bool removed = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? remove_directory_tree(child)
                                                                                   : DeleteFileW(child.c_str()) != 0;
                // The first item that cannot be removed stops the walk, and everything not yet
                // visited stays in place.
                if (!removed) return false;
            } while (FindNextFileW(search.get(), &found));
        }
    }
    // The folder itself can be removed only once it is empty; a folder link is removed here
    // directly.
    return RemoveDirectoryW(path.c_str()) != 0;
}

namespace {

void add_files_below(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& files) {
    WIN32_FIND_DATAW found;
    UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search) return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // The prefix builds each path relative to the top folder: a.mp3 in sub becomes
        // "sub\\a.mp3".
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(prefix + name);
        else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            add_files_below(folder + L"\\" + name, prefix + name + L"\\", files);
    } while (FindNextFileW(search.get(), &found));
}

}  // namespace

std::vector<std::wstring> files_below(const std::wstring& folder) {
    std::vector<std::wstring> files;
    add_files_below(folder, L"", files);
    return files;
}

bool make_directories(const std::wstring& folder) {
    // An empty path gives false; a folder that already exists gives true without any call to
    // create it.
    if (folder.empty() || directory_exists(folder)) return !folder.empty();
    size_t separator = folder.find_last_of(L"\\/");
    // Parent creation stops at a drive root: in "C:\\music" the separator's preceding character is
    // ':', so "C:" is not attempted. separator > 0 also keeps "\\x" from recursing on an empty
    // path.
    if (separator != std::wstring::npos && separator > 0 && folder[separator - 1] != L':')
        make_directories(folder.substr(0, separator));
    // If creation fails, the existence check still reports success when another process created
    // the folder in the meantime.
    return CreateDirectoryW(folder.c_str(), nullptr) || directory_exists(folder);
}
