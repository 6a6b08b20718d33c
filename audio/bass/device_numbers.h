#pragma once
// The library's device numbers: each output endpoint keeps the number it was first given for the
// whole run, whatever comes, goes or becomes the default later, so a number always means the device
// it named when the caller's list was filled. Endpoints are told apart by their ids.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

struct Endpoint {
    std::wstring id;
    std::string name;  // UTF-8, as the system names it
    bool is_default = false;
};

class DeviceNumbers {
public:
    struct Entry {
        std::wstring id;
        std::string name, driver;  // UTF-8; kept for good: callers hold pointers to them
        bool is_default = false;
        bool present = false;      // in the system's last list
    };

    // Takes the system's current list: known ids keep their numbers, new ones get the next numbers
    // in the list's order, ids missing from it are marked gone.
    void update(const std::vector<Endpoint>& current);
    bool listed() const { return listed_; }
    size_t count() const { return entries_.size(); }
    // Number n (1-based); null when no endpoint ever had it.
    const Entry* at(size_t n) const;
    // The endpoint to open for number n: its own while it is there, the default one once it has gone;
    // empty for a number no endpoint ever had.
    std::wstring endpoint_for(size_t n, const std::wstring& default_id) const;

private:
    std::deque<Entry> entries_;  // a deque: entries never move
    bool listed_ = false;
};
