#include "core/qr/qr_code.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "core/qr/qr_blocks.h"
#include "core/qr/qr_format.h"
#include "core/qr/qr_matrix.h"
#include "core/qr/qr_penalty.h"
#include "core/qr/qr_segment.h"

namespace {

// The smallest version whose data codewords at `level` hold the text in `mode`; 0 when none does.
int smallest_version(std::string_view text, QrMode mode, QrErrorCorrection level) {
    for (int version = kQrMinVersion; version <= kQrMaxVersion; ++version) {
        const std::optional<size_t> bits = qr_segment_bits(text, mode, version);
        if (bits && *bits <= static_cast<size_t>(qr_block_layout(version, level).data_codewords()) * 8) return version;
    }
    return 0;
}

}  // namespace

QrCode::QrCode(int version, QrErrorCorrection level, int mask, std::vector<uint8_t> modules)
    : size_(qr_size_of_version(version)), version_(version), level_(level), mask_(mask), modules_(std::move(modules)) {
    assert(modules_.size() == static_cast<size_t>(size_) * static_cast<size_t>(size_));
}

bool QrCode::dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
    return modules_[static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)] != 0;
}

QrCode encode_qr(std::string_view text, QrErrorCorrection level) {
    const QrMode mode = qr_densest_mode(text);
    const int version = smallest_version(text, mode, level);
    if (version == 0) return {};

    const QrBlockLayout layout = qr_block_layout(version, level);
    QrMatrix unmasked(version);
    unmasked.place_codewords(
        qr_interleaved_codewords(qr_data_codewords(text, mode, version, layout.data_codewords()), layout));

    // Every mask, the format bits naming it drawn in, and the one with the lowest penalty kept (the
    // first of equals).
    int best_mask = -1, best_penalty = 0;
    std::vector<uint8_t> best;
    for (int mask = 0; mask < kQrMaskCount; ++mask) {
        QrMatrix masked = unmasked;
        masked.apply_mask(mask);
        masked.draw_format(qr_format_bits(level, mask));
        const int penalty = qr_penalty(masked.modules(), masked.size());
        if (best_mask < 0 || penalty < best_penalty) {
            best_mask = mask;
            best_penalty = penalty;
            best = masked.modules();
        }
    }
    return QrCode(version, level, best_mask, std::move(best));
}
