/*
 * Wraps the Core Audio enumerator. start creates it once and registers a notification client. list
 * reads the active render endpoints, with their friendly names, and puts the default first.
 * changed reports whether the client saw anything since the last list. The client only sets a
 * shared flag with interlocked writes, so notifications arriving on system threads never touch the
 * lists or the enumerator.
 */
#include "audio/bass/endpoints.h"

// The property keys are defined here rather than taken from a library.
#include <initguid.h>
#include <functiondiscoverykeys_devpkey.h>

#include "core/text/utf16.h"

class Endpoints::Watcher : public IMMNotificationClient {
public:
    // Starts at 1 so that changed() reports a change before any list has been taken.
    volatile LONG changed = 1;
    virtual ~Watcher() = default;

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = InterlockedDecrement(&refs_);
        // The object deletes itself with its last reference.
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
            *out = static_cast<IMMNotificationClient*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return mark(); }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return mark(); }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return mark(); }
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole, LPCWSTR) override {
        // Only render default changes count; capture defaults do not affect what list returns.
        return flow == eRender ? mark() : S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY key) override {
        // Only a friendly name change alters what list reports; other property changes are
        // ignored.
        return key.fmtid == PKEY_Device_FriendlyName.fmtid && key.pid == PKEY_Device_FriendlyName.pid ? mark() : S_OK;
    }

private:
    LONG refs_ = 1;
    HRESULT mark() {
        InterlockedExchange(&changed, 1);
        return S_OK;
    }
};

class Endpoints::Registration {
public:
    // Null when the enumerator will not take the watcher.
    static std::unique_ptr<Registration> make(IMMDeviceEnumerator* enumerator) {
        ComPtr<Watcher> watcher;
        *watcher.put() = new Watcher();  // holds the one reference it was made with
        // On failure no registration exists, and changed() then answers true on every call.
        if (FAILED(enumerator->RegisterEndpointNotificationCallback(watcher.get()))) return nullptr;
        return std::unique_ptr<Registration>(new Registration(enumerator, std::move(watcher)));
    }
    ~Registration() { enumerator_->UnregisterEndpointNotificationCallback(watcher_.get()); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    Watcher& watcher() const { return *watcher_.get(); }

private:
    Registration(IMMDeviceEnumerator* enumerator, ComPtr<Watcher> watcher) : enumerator_(enumerator), watcher_(std::move(watcher)) {}
    IMMDeviceEnumerator* enumerator_;  // owned by the Endpoints, which outlive their registration
    ComPtr<Watcher> watcher_;
};

Endpoints::Endpoints() = default;

Endpoints::~Endpoints() = default;

bool Endpoints::start() {
    // Later calls do nothing once the enumerator exists, so a failed registration is not tried
    // again.
    if (enumerator_) return true;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                enumerator_.put_void())))
        return false;
    registration_ = Registration::make(enumerator_.get());
    return true;
}

// Without a registration no notification can arrive, so every call counts as changed and callers
// list again each time.
bool Endpoints::changed() const { return !registration_ || registration_->watcher().changed != 0; }

std::wstring Endpoints::default_id() {
    ComPtr<IMMDevice> device;
    LPWSTR id = nullptr;
    // The console role's default render endpoint; any failure, or no enumerator, gives an empty
    // id.
    if (!enumerator_ || FAILED(enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, device.put())) ||
        FAILED(device->GetId(&id)))
        return {};
    std::wstring result = id;
    CoTaskMemFree(id);
    return result;
}

std::vector<Endpoint> Endpoints::list() {
    // Cleared before the system is asked: a notification arriving during the listing sets it
    // again, so the next changed() still sees it.
    if (registration_) InterlockedExchange(&registration_->watcher().changed, 0);
    std::vector<Endpoint> result;
    ComPtr<IMMDeviceCollection> collection;
    if (!enumerator_ || FAILED(enumerator_->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, collection.put())))
        return result;
    UINT count = 0;
    collection->GetCount(&count);
    // Read once per listing and compared with each id below.
    std::wstring default_endpoint = default_id();
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        LPWSTR id = nullptr;
        // Endpoints whose item or id cannot be read are skipped rather than ending the list.
        if (FAILED(collection->Item(i, device.put())) || FAILED(device->GetId(&id))) continue;
        Endpoint e;
        e.id = id;
        CoTaskMemFree(id);
        ComPtr<IPropertyStore> properties;
        if (SUCCEEDED(device->OpenPropertyStore(STGM_READ, properties.put()))) {
            PROPVARIANT name;
            PropVariantInit(&name);
            // A missing or non-string name leaves the name empty.
            if (SUCCEEDED(properties->GetValue(PKEY_Device_FriendlyName, &name)) && name.vt == VT_LPWSTR)
                e.name = to_utf8(name.pwszVal);
            PropVariantClear(&name);
        }
        e.is_default = e.id == default_endpoint;
        // The default moves to the front. For example, system order A, B (default), C gives B, A,
        // C.
        if (e.is_default) result.insert(result.begin(), std::move(e));
        else result.push_back(std::move(e));
    }
    return result;
}
