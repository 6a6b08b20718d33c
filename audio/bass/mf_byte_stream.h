#pragma once
// A stream's bytes (file, memory or download) as a Media Foundation byte stream, so the framework
// reads them through the same ByteSource as our own decoders.
#include <windows.h>
#include <mfidl.h>

#include <map>

#include "audio/bass/byte_source.h"
#include "audio/bass/media_foundation.h"

class MfByteStream final : public IMFByteStream {
public:
    // `source` outlives every use the framework makes of the stream (the decoder shuts the framework's
    // media source down before the source goes).
    MfByteStream(ByteSource& source, const MediaFoundation& mf) : source_(source), mf_(mf) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMFByteStream: readable and seekable, never writable.
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetLength(QWORD* length) override;
    HRESULT STDMETHODCALLTYPE SetLength(QWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(QWORD* position) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(QWORD position) override;
    HRESULT STDMETHODCALLTYPE IsEndOfStream(BOOL* end) override;
    HRESULT STDMETHODCALLTYPE Read(BYTE* buffer, ULONG size, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE BeginRead(BYTE* buffer, ULONG size, IMFAsyncCallback* callback, IUnknown* state) override;
    HRESULT STDMETHODCALLTYPE EndRead(IMFAsyncResult* result, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const BYTE*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BeginWrite(const BYTE*, ULONG, IMFAsyncCallback*, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EndWrite(IMFAsyncResult*, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD flags, QWORD* position) override;
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

private:
    ~MfByteStream() = default;
    ULONG read_at(uint64_t offset, BYTE* buffer, ULONG size);

    ByteSource& source_;
    const MediaFoundation& mf_;
    LONG references_ = 1;
    SRWLOCK lock_ = SRWLOCK_INIT;
    uint64_t position_ = 0;                  // under the lock
    std::map<IMFAsyncResult*, ULONG> done_;  // finished asynchronous reads, under the lock
};
