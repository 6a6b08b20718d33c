// What a board is made of, the one rule its backup and its restore share: the effect files of slots
// 1 to 142, once each; and the restore's limits, which take whatever the backup writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/backup/board_files.h"
#include "core/zip/zip_plan.h"
#include "core/zip/zip_writer.h"

namespace {

EffectRecord record(double slot, const std::string& file) {
    return *assigned(EffectRecord(), {{field::slot, StoredNumber(slot)}, {field::title, std::string("t")}, {field::file, file}});
}

TEST(BoardFiles, TheEffectFilesOfTheSlotsOnce) {
    std::vector<EffectRecord> records = {
        record(1, "掌声.mp3"),       record(2, "sub\\雨.wav"),   record(3, "掌声.mp3"),  // the same file again
        record(4, "ZhangSheng.MP3"), record(5, "zhangsheng.mp3"),                         // one file to Windows
        record(6, ""),               record(0, "零.wav"),        record(143, "外.wav"),  // no file, no slot
        record(142, "继续.wav"),     record(7, "..\\逃.wav"),    record(8, "sub\\"),     // unsafe, a folder
    };
    EXPECT_EQ((std::vector<std::string>{"music/掌声.mp3", "music/sub/雨.wav", "music/ZhangSheng.MP3", "music/继续.wav"}),
              effect_entries(records));
}

TEST(BoardFiles, ABoardsRecordsAreValidOnlyWithEveryFieldOfItsKindAndSafeFiles) {
    EXPECT_TRUE(board_records_valid({record(1, "a.wav"), record(2, "")}));
    EXPECT_FALSE(board_records_valid({record(1, "a.wav"), record(2, "C:\\Windows\\x.wav")}));
    EXPECT_FALSE(board_records_valid({*record_as_given({{field::slot, StoredNumber(1)}, {field::title, StoredNumber(5)}})}));
}

// An archive of effects far past the limits the restore once had (256 MiB an entry, 1 GiB in all),
// written by the writer the backup uses: the data are zeros that no memory holds, only the headers
// are kept, so that the reader reads back what the writer wrote at its full size.
class SparseArchive {
public:
    void add(const std::string& name, uint64_t size) {
        auto zeros = [left = size](std::span<uint8_t> buffer) mutable -> std::optional<size_t> {
            size_t n = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            std::fill_n(buffer.begin(), n, 0);
            left -= n;
            return n;
        };
        ASSERT_TRUE(writer_.add_streamed(name, size, zeros));
    }
    void finish() { ASSERT_TRUE(writer_.finish()); }
    ZipSource source() const {
        return ZipSource(size_, [this](uint64_t offset, std::span<uint8_t> into) {
            std::fill(into.begin(), into.end(), 0);
            for (const auto& [at, bytes] : kept_)
                for (size_t i = 0; i < bytes.size(); ++i)
                    if (at + i >= offset && at + i < offset + into.size()) into[static_cast<size_t>(at + i - offset)] = bytes[i];
            return true;
        });
    }

private:
    // Headers come in pieces of their own, far smaller than the writer's pieces of data.
    void keep(uint64_t at, std::span<const uint8_t> piece) {
        constexpr size_t kLargestHeader = 64 * 1024;
        if (piece.size() < kLargestHeader && std::any_of(piece.begin(), piece.end(), [](uint8_t b) { return b != 0; }))
            kept_[at].assign(piece.begin(), piece.end());
    }
    uint64_t size_ = 0;
    std::map<uint64_t, std::vector<uint8_t>> kept_;
    ZipWriter writer_{[this](std::span<const uint8_t> piece) {
                          keep(size_, piece);
                          size_ += piece.size();
                          return true;
                      },
                      [this](uint64_t at, std::span<const uint8_t> piece) {
                          for (auto& [start, bytes] : kept_)
                              if (at >= start && at + piece.size() <= start + bytes.size())
                                  std::copy(piece.begin(), piece.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at - start));
                          return true;
                      }};
};

TEST(BoardFiles, TheRestoreTakesWhatTheBackupWrites) {
    SparseArchive archive;
    archive.add("yx.edb", 100);
    archive.add("music/大.wav", 272'000'000);
    for (int i = 0; i < 5; ++i) archive.add("music/" + std::to_string(i) + ".wav", 230'000'000);
    archive.finish();
    auto as_stored = [](std::string_view stored, bool) { return std::string(stored); };
    std::vector<ZipItem> items;
    EXPECT_EQ(ZipStatus::ok, plan_extraction(archive.source(), board_archive_limits(), as_stored, items));
    EXPECT_EQ(7u, items.size());
    EXPECT_EQ(ZipStatus::too_large, plan_extraction(archive.source(), ZipLimits{}, as_stored, items));  // the old limits
}

}  // namespace
