// Device numbers keep naming the endpoint they were given to while the system's list changes under
// them: devices come before the chosen one, the default moves, the chosen one goes and comes back.
#include <gtest/gtest.h>

#include "audio/bass/device_numbers.h"

namespace {

const std::wstring speakers = L"{0.0.0.00000000}.{speakers}", headset = L"{0.0.0.00000000}.{headset}",
                   usb = L"{0.0.0.00000000}.{usb}";

Endpoint endpoint(const std::wstring& id, bool is_default = false) { return {id, std::string(id.begin(), id.end()), is_default}; }

TEST(DeviceNumbers, ANumberOpensTheEndpointItNamedWhenTheListWasFilled) {
    DeviceNumbers numbers;
    numbers.update({endpoint(speakers, true), endpoint(headset)});
    const size_t chosen = 2;  // the user picked the headset by name
    ASSERT_EQ(numbers.at(chosen)->id, headset);
    const char* name = numbers.at(chosen)->name.c_str();

    struct Case {
        const char* what;
        std::vector<Endpoint> system;
        std::wstring opened;
    } cases[] = {
        {"a device plugged in ahead of it", {endpoint(speakers, true), endpoint(usb), endpoint(headset)}, headset},
        {"the default moved to it", {endpoint(headset, true), endpoint(usb), endpoint(speakers)}, headset},
        {"it has gone: the default plays", {endpoint(usb, true), endpoint(speakers)}, usb},
        {"it came back", {endpoint(speakers, true), endpoint(headset), endpoint(usb)}, headset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        numbers.update(c.system);
        std::wstring default_id;
        for (const Endpoint& e : c.system)
            if (e.is_default) default_id = e.id;
        EXPECT_EQ(numbers.endpoint_for(chosen, default_id), c.opened);
        EXPECT_EQ(numbers.endpoint_for(1, default_id), speakers);  // whatever the default
        EXPECT_EQ(numbers.at(3)->id, usb);  // a newcomer takes the next number
        EXPECT_EQ(numbers.at(chosen)->name.c_str(), name);  // names handed out stay where they were
    }
    EXPECT_EQ(numbers.count(), 3u);
    EXPECT_FALSE(numbers.at(4));
    EXPECT_TRUE(numbers.endpoint_for(4, speakers).empty());
    EXPECT_FALSE(numbers.at(0));
}

}  // namespace
