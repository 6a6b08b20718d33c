/*
 * Wraps access to the archive's bytes so that each read is bounds-checked against the size
 * recorded at construction before the reader runs.
 */
#include "core/zip/zip_source.h"

#include <algorithm>

ZipSource::ZipSource(std::span<const uint8_t> bytes)
    : size_(bytes.size()), read_([bytes](uint64_t offset, std::span<uint8_t> into) {
          // The lambda captures the span, which does not own the bytes.
          std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
          return true;
      }) {}

bool ZipSource::read(uint64_t offset, std::span<uint8_t> into) const {
    // Written as a subtraction so that offset plus size cannot overflow. An empty read within
    // bounds succeeds without calling the reader.
    if (offset > size_ || into.size() > size_ - offset) return false;
    return into.empty() || read_(offset, into);
}

ZipStatus read_zip_bytes(const ZipSource& archive, uint64_t offset, std::span<uint8_t> into) {
    if (offset > archive.size() || into.size() > archive.size() - offset) return ZipStatus::malformed;
    return archive.read(offset, into) ? ZipStatus::ok : ZipStatus::unreadable;
}
