/*
 * Presents a ByteSource to Media Foundation as a read-only, seekable IMFByteStream. One position,
 * guarded by an SRW lock, is advanced both by the blocking Read and by the BeginRead/EndRead pair.
 * BeginRead reads at once, files the byte count under its async result and fires the callback; the
 * callback's EndRead then takes that count back out. The reference count starts at one, so whoever
 * calls new owns the first reference.
 */
#include "audio/bass/mf_byte_stream.h"

#include <mfapi.h>

#include <algorithm>

#include "audio/bass/srw_hold.h"

HRESULT MfByteStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMFByteStream) {
        *object = static_cast<IMFByteStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG MfByteStream::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG MfByteStream::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT MfByteStream::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_POINTER;
    *capabilities = MFBYTESTREAM_IS_READABLE | MFBYTESTREAM_IS_SEEKABLE;
    return S_OK;
}

HRESULT MfByteStream::GetLength(QWORD* length) {
    if (!length) return E_POINTER;
    *length = source_.size_known() ? source_.size() : static_cast<QWORD>(-1);
    return S_OK;
}

HRESULT MfByteStream::GetCurrentPosition(QWORD* position) {
    if (!position) return E_POINTER;
    SharedHold hold(lock_);
    *position = position_;
    return S_OK;
}

HRESULT MfByteStream::SetCurrentPosition(QWORD position) {
    ExclusiveHold hold(lock_);
    position_ = position;
    return S_OK;
}

HRESULT MfByteStream::IsEndOfStream(BOOL* end) {
    if (!end) return E_POINTER;
    SharedHold hold(lock_);
    *end = source_.complete() && position_ >= source_.size() ? TRUE : FALSE;
    return S_OK;
}

ULONG MfByteStream::read_at(uint64_t offset, BYTE* buffer, ULONG size) {
    // A download hands over what has arrived; the framework takes a short read for the end.
    source_.wait_for(offset + size);
    return static_cast<ULONG>(source_.read(offset, buffer, size));
}

HRESULT MfByteStream::Read(BYTE* buffer, ULONG size, ULONG* read) {
    if (!buffer || !read) return E_POINTER;
    ExclusiveHold hold(lock_);
    *read = read_at(position_, buffer, size);
    position_ += *read;
    return S_OK;
}

HRESULT MfByteStream::BeginRead(BYTE* buffer, ULONG size, IMFAsyncCallback* callback, IUnknown* state) {
    if (!buffer || !callback) return E_POINTER;
    IMFAsyncResult* result = nullptr;
    HRESULT hr = mf_.create_async_result(nullptr, callback, state, &result);
    if (FAILED(hr)) return hr;
    {
        // Read at once: the bytes are local, or a download's reader waits for them anyway.
        ExclusiveHold hold(lock_);
        ULONG read = read_at(position_, buffer, size);
        position_ += read;
        // Filed before the callback runs, because the callback's EndRead looks the count up by
        // this result pointer.
        done_[result] = read;
    }
    result->SetStatus(S_OK);
    // The lock was released when the block closed, since the callback may call EndRead, which
    // takes the same non-recursive lock.
    hr = mf_.invoke_callback(result);
    result->Release();
    return hr;
}

HRESULT MfByteStream::EndRead(IMFAsyncResult* result, ULONG* read) {
    if (!result || !read) return E_POINTER;
    ExclusiveHold hold(lock_);
    auto it = done_.find(result);
    if (it == done_.end()) return E_INVALIDARG;
    *read = it->second;
    done_.erase(it);
    return S_OK;
}

HRESULT MfByteStream::Seek(MFBYTESTREAM_SEEK_ORIGIN origin, LONGLONG offset, DWORD, QWORD* position) {
    ExclusiveHold hold(lock_);
    // Any origin other than msoCurrent counts from the start, and flags are ignored. From position
    // 100, an offset of -150 gives -50 and is refused, leaving the position unchanged.
    LONGLONG base = origin == msoCurrent ? static_cast<LONGLONG>(position_) : 0;
    if (base + offset < 0) return E_INVALIDARG;
    position_ = static_cast<uint64_t>(base + offset);
    if (position) *position = position_;
    return S_OK;
}
