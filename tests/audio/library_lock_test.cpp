// The device is fed while other streams are opened, repositioned and have their tags read: none of
// that may hold up the stream that is playing.
#include <gtest/gtest.h>
#include <windows.h>

#include "audio/audio_engine.h"
#include "audio/bass_loader.h"
#include "core/platform/file_io.h"
#include "tests/audio/engine_fixture.h"
#include "tests/audio/loopback_http_server.h"
#include "tests/audio/wav_writer.h"

namespace {

// An MP3 behind an ID3v2 tag of `tag_bytes` bytes of padding.
std::vector<uint8_t> behind_id3v2(const std::vector<uint8_t>& mp3, uint32_t tag_bytes) {
    std::vector<uint8_t> file = {'I', 'D', '3', 4, 0, 0,  // version 2.4, no flags
                                 static_cast<uint8_t>(tag_bytes >> 21 & 0x7f), static_cast<uint8_t>(tag_bytes >> 14 & 0x7f),
                                 static_cast<uint8_t>(tag_bytes >> 7 & 0x7f), static_cast<uint8_t>(tag_bytes & 0x7f)};
    file.resize(file.size() + tag_bytes, 0);
    file.insert(file.end(), mp3.begin(), mp3.end());
    return file;
}

// The longest run of silent 5 ms blocks between the first and the last sound, in milliseconds.
int longest_gap_ms(const std::vector<float>& heard) {
    const size_t block = capture_frames(5);
    size_t start = first_sound(heard), end = end_of_sound(heard);
    int longest = 0, run = 0;
    for (size_t at = start; at + block <= end; at += block) {
        run = rms(std::span<const float>(heard).subspan(at, block)) < 0.05 ? run + 5 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(LibraryLock, APlayingStreamGoesOnWhileAnotherOpensSlowlyAndReadsItsLargeTag) {
    constexpr uint32_t tag_bytes = (16u << 20) - 1024;  // as large as the library reads
    auto mp3 = read_file(fixture_wpath("mpeg1_cbr_44100_1000hz.mp3")).value();
    std::vector<uint8_t> tagged = behind_id3v2(mp3, tag_bytes);
    HttpReply slow(tagged);
    slow.piece_pause_ms = 1;
    LoopbackHttpServer server({{"/tagged.mp3", slow}});
    ASSERT_TRUE(server.port());
    TempDir dir;
    std::wstring tone = write_test_file(dir, L"tone.wav", tone_wav({WavSample::s16, 2, 44100}, 2.5, 700, 0.5));
    std::wstring tagged_file = write_test_file(dir, L"tagged.mp3", tagged);

    uint64_t mark = capture().mark();
    ASSERT_TRUE(engine().play_file(tone, 1));
    const BassFunctions& b = bass();
    // Over the network, then from a file: each opens, reads its 16 MiB tag and moves about.
    HSTREAM opened[2] = {b.stream_create_url(server.url("/tagged.mp3").c_str(), 0, 0, nullptr, nullptr),
                         b.stream_create_file(FALSE, tagged_file.c_str(), 0, 0, BASS_UNICODE)};
    for (HSTREAM s : opened) {
        ASSERT_NE(s, 0u);
        const char* tag = b.channel_get_tags(s, BASS_TAG_ID3V2);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(std::string(tag, 3), "ID3");
        for (QWORD at : {QWORD{40000}, QWORD{0}, QWORD{80000}}) EXPECT_TRUE(b.channel_set_position(s, at, BASS_POS_BYTE));
    }
    auto heard = capture_channel(capture().read(mark, capture_frames(2800)), 0);
    for (HSTREAM s : opened) b.stream_free(s);
    EXPECT_NEAR(sounding_seconds(heard), 2.5, 0.05);
    // A busy machine may starve the device for a period or two; the tag alone takes far longer.
    EXPECT_LE(longest_gap_ms(heard), 40);
}

}  // namespace
