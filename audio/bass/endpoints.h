#pragma once
// The system's audio output endpoints (Core Audio). Used on the device thread only.
#include <windows.h>
#include <mmdeviceapi.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/bass/device_numbers.h"
#include "core/platform/com_ptr.h"

class Endpoints {
public:
    // Creates the enumerator and watches for devices coming, going or changing default.
    bool start();
    Endpoints();
    ~Endpoints();
    Endpoints(const Endpoints&) = delete;
    Endpoints& operator=(const Endpoints&) = delete;
    // Active output endpoints: the default one first, the others in the system's order.
    std::vector<Endpoint> list();
    std::wstring default_id();
    // True when the devices changed since the last list(); the watcher sets it from any thread.
    bool changed() const;
    IMMDeviceEnumerator* enumerator() const { return enumerator_.get(); }

private:
    class Watcher;
    // The watcher, registered with the enumerator for as long as this lives.
    class Registration;
    ComPtr<IMMDeviceEnumerator> enumerator_;
    std::unique_ptr<Registration> registration_;  // declared after the enumerator: unregisters first
};
