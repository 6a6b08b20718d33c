// Hostile bytes where the decrypted records of a store are expected: decoding must neither read out of
// bounds nor allocate beyond the input, and whatever decodes must encode back to the same bytes (the
// encoding is canonical, so nothing is silently dropped or altered).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/store/record_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<std::vector<EffectRecord>> records = decode_records({data, size});
    if (!records) return 0;
    std::optional<std::vector<uint8_t>> again = encode_records(*records);
    if (!again || again->size() != size || (size != 0 && std::memcmp(again->data(), data, size) != 0)) std::abort();
    return 0;
}
