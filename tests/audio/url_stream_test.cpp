// URL streams against a loopback server that sends slowly, without a length or under a length it
// never delivers: the stream plays what the server sends, and the caller's download procedure is
// never called once the stream has been freed.
#include <gtest/gtest.h>
#include <windows.h>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/loopback_http_server.h"
#include "tests/audio/wav_writer.h"

namespace {

const WavSpec kExact{WavSample::s16, 2, 44100};

TEST(UrlStream, PlaysToTheEndOfWhatTheServerSends) {
    constexpr double seconds = 1.0;
    auto wav = tone_wav(kExact, seconds, 900, 0.5);
    HttpReply unannounced(wav);
    unannounced.announce_length = false;
    unannounced.piece_pause_ms = 20;  // most of it arrives after the stream has opened
    HttpReply overstated(wav);
    overstated.announced_length = 4'000'000'000ull;  // more than a 32-bit process could hold
    LoopbackHttpServer server({{"/unannounced.wav", unannounced}, {"/overstated.wav", overstated}});
    ASSERT_TRUE(server.port());
    for (const char* path : {"/unannounced.wav", "/overstated.wav"}) {
        SCOPED_TRACE(path);
        auto heard = hear(2000, [&] { EXPECT_TRUE(engine().play_url(server.url(path), 1)); });
        // A slow server starves the device now and then: count the sound, not the time it took.
        EXPECT_NEAR(sounding_seconds(heard), seconds, 0.05);
    }
}

struct DownloadCalls {
    volatile LONG calls = 0;
    volatile LONG freed = 0;
    volatile LONG after_free = 0;
};

void CALLBACK count_call(const void*, DWORD, void* user) {
    auto* counts = static_cast<DownloadCalls*>(user);
    InterlockedIncrement(&counts->calls);
    if (counts->freed) InterlockedIncrement(&counts->after_free);
}

TEST(UrlStream, NoDownloadCallComesAfterTheStreamIsFreed) {
    HttpReply slow(tone_wav(kExact, 10.0, 500, 0.5));
    slow.piece_pause_ms = 5;
    LoopbackHttpServer server({{"/slow.wav", slow}});
    ASSERT_TRUE(server.port());
    TempDir dir;
    // The engine initialises the library; the stream with a download procedure is made beside its own.
    engine().play_file(write_test_file(dir, L"short.wav", tone_wav(kExact, 0.1, 500, 0.1)), 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DownloadCalls counts;
        HSTREAM stream = bass().stream_create_url(server.url("/slow.wav").c_str(), 0, 0, &count_call, &counts);
        ASSERT_NE(stream, 0u);
        for (int waited = 0; counts.calls < 2 && waited < 5000; waited += 10) Sleep(10);
        ASSERT_GE(counts.calls, 2);
        EXPECT_TRUE(bass().stream_free(stream));
        InterlockedExchange(&counts.freed, 1);
        // The download stops at its next piece (5 ms apart); give it many times that to call back.
        Sleep(300);
        EXPECT_EQ(counts.after_free, 0);
    }
}

}  // namespace
