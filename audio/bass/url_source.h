#pragma once
// A stream's bytes fetched over HTTP(S) by a download thread, readable while they arrive.
#include <memory>
#include <string>

#include "audio/bass/bass_api.h"
#include "audio/bass/byte_source.h"

class UrlSource : public ByteSource {
public:
    // Starts the download and waits for the server's answer. nullptr when the URL cannot be
    // fetched (bad URL, no connection, an HTTP status other than success).
    static std::unique_ptr<UrlSource> open(const std::wstring& url, uint64_t offset, DOWNLOADPROC* proc, void* user);
    ~UrlSource() override;

    size_t read(uint64_t offset, void* dst, size_t n) override;
    uint64_t size() const override;
    bool size_known() const override;
    bool complete() const override;
    void wait_for(uint64_t bytes) override;

    struct Download;  // shared with the download thread, which may outlive the source

private:
    std::shared_ptr<Download> download_;
};
