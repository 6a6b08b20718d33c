/*
 * Keeps the library's device numbers stable across refreshes. update merges each system list into
 * the deque by id and never removes an entry. at maps a 1-based number to its entry. endpoint_for
 * chooses what to open, falling back to the caller's default id once the numbered endpoint has
 * gone.
 */
#include "audio/bass/device_numbers.h"

#include <algorithm>

#include "core/text/utf16.h"

void DeviceNumbers::update(const std::vector<Endpoint>& current) {
    // Cleared first, so that ids absent from the new list end up with present false while keeping
    // their numbers.
    for (Entry& e : entries_) e.present = e.is_default = false;
    for (const Endpoint& endpoint : current) {
        auto known = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == endpoint.id; });
        if (known == entries_.end()) {
            Entry e;
            e.id = endpoint.id;
            e.name = endpoint.name;
            e.driver = to_utf8(endpoint.id);  // the library's driver text: the endpoint id
            entries_.push_back(std::move(e));
            // The new entry is the last one, so its number is the new size.
            known = entries_.end() - 1;
        }
        known->present = true;
        known->is_default = endpoint.is_default;
    }
    listed_ = true;
}

const DeviceNumbers::Entry* DeviceNumbers::at(size_t n) const {
    if (n < 1 || n > entries_.size()) return nullptr;
    return &entries_[n - 1];
}

std::wstring DeviceNumbers::endpoint_for(size_t n, const std::wstring& default_id) const {
    const Entry* e = at(n);
    if (!e) return {};
    return e->present ? e->id : default_id;
}
