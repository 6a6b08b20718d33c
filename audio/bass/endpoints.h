#pragma once
// The system's audio output endpoints (Core Audio). Used on the device thread only.
#include <windows.h>
#include <mmdeviceapi.h>

#include <string>
#include <vector>

#include "core/platform/com_ptr.h"

struct Endpoint {
    std::wstring id;
    std::string name;  // UTF-8, as the system names it
    bool is_default = false;
};

class Endpoints {
public:
    // Creates the enumerator and watches for devices coming, going or changing default.
    bool start();
    ~Endpoints();
    // Active output endpoints: the default one first, the others in the system's order.
    std::vector<Endpoint> list();
    std::wstring default_id();
    // True when the devices changed since the last list(); the watcher sets it from any thread.
    bool changed() const;
    IMMDeviceEnumerator* enumerator() const { return enumerator_.get(); }

private:
    class Watcher;
    ComPtr<IMMDeviceEnumerator> enumerator_;
    Watcher* watcher_ = nullptr;
};
