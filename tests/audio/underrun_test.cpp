// Audio that cannot be given to the device in time: a machine whose processor is busy, a stream
// whose decoding stalls. What is heard has no gap in the first case; in the second, the stream goes
// on where it was, and the library counts the underrun.
#include <gtest/gtest.h>
#include <windows.h>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "core/platform/unique_handle.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/loopback_http_server.h"
#include "tests/audio/ramp.h"

namespace {

// Keeps one processor busy for as long as it lives.
class BusyCore {
public:
    BusyCore() : thread_(CreateThread(nullptr, 0, &BusyCore::spin, this, 0, nullptr)) {}
    ~BusyCore() {
        done_ = 1;
        WaitForSingleObject(thread_.get(), INFINITE);
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

private:
    static DWORD WINAPI spin(void* self) {
        volatile uint64_t spins = 0;
        while (!static_cast<BusyCore*>(self)->done_) spins = spins + 1;
        return 0;
    }
    volatile LONG done_ = 0;
    UniqueKernelHandle thread_;
};

DWORD underruns() {
    BASS_INFO info{};
    EXPECT_TRUE(bass().get_info(&info));
    return info.underruns;
}

TEST(Underrun, ARampPlayedWhileACoreIsBusyComesOutWholeWithoutGaps) {
    const size_t frames = 3 * 44100;
    TempDir dir;
    auto path = write_test_file(dir, L"ramp.wav", ramp_wav(frames));
    std::vector<int16_t> heard;
    {
        BusyCore busy;
        uint64_t mark = capture().mark();
        ASSERT_TRUE(engine().play_file(path, 1));
        heard = left(capture().read(mark, frames + capture_frames(1000)));
    }
    HeardRamp ramp = hear_ramp(heard);
    ASSERT_EQ(ramp.sound.size(), frames);
    EXPECT_EQ(ramp.first_wrong(frames), frames);
    // A machine loaded beyond this test (other builds) may starve the device for a period now and
    // then; a gap worth hearing is longer than that.
    EXPECT_LE(ramp.longest_gap, capture_frames(25));
    EXPECT_LE(ramp.total_gap, capture_frames(60));
}

TEST(Underrun, AStreamWhoseDecodingStallsIsCountedAndGoesOnWhereItWas) {
    const size_t frames = 2 * 44100;
    HttpReply stalling(ramp_wav(frames));
    // The download reads 64 KiB at a time: two of them (0.74 s of audio), then the data stops for
    // longer than that takes to play.
    stalling.stall_after_bytes = 2 * 65536;
    stalling.stall_ms = 1500;
    LoopbackHttpServer server({{"/stalling.wav", stalling}});
    ASSERT_TRUE(server.port());

    engine();
    DWORD before = underruns();
    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_url(server.url("/stalling.wav"), 1));
    auto heard = left(capture().read(mark, frames + capture_frames(1500 + 1000)));
    DWORD counted = underruns() - before;

    HeardRamp ramp = hear_ramp(heard);
    ASSERT_EQ(ramp.sound.size(), frames);
    EXPECT_EQ(ramp.first_wrong(frames), frames);  // nothing skipped, nothing played twice
    EXPECT_GE(ramp.longest_gap, capture_frames(300));  // it did run dry
    EXPECT_GE(counted, 1u);
    EXPECT_LE(counted, 3u);  // one stall, and perhaps a period or two of a loaded machine
}

}  // namespace
