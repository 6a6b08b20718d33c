#include "tests/audio/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/platform/file_io.h"
#include "core/text/utf16.h"
#include "tests/audio/fixture_files.h"

std::wstring write_test_file(const TempDir& dir, const std::wstring& name, const std::vector<uint8_t>& bytes) {
    std::wstring path = dir.file(name);
    write_file(path, bytes);
    return path;
}

std::wstring fixture_wpath(const std::string& name) { return to_utf16(fixture_path(name)); }

namespace {

// A device starved on a loaded machine leaves a short gap that pulls the measured frequency by up to
// about 1 %; a wrong rate conversion is off by far more (22050 for 24000 Hz is 8 %).
constexpr double starved_device_share = 0.012;

}  // namespace

void expect_tone(const std::vector<float>& heard, double hz, double tolerance) {
    tolerance = std::max(tolerance, hz * starved_device_share);
    size_t start = first_sound(heard);
    ASSERT_LT(start, heard.size()) << "nothing was heard";
    size_t end = end_of_sound(heard);
    ASSERT_GT(end - start, capture_frames(150)) << "too little was heard";
    // Leave out the edges, where encoders fade in and out.
    std::span<const float> middle(heard.data() + start + capture_frames(20), end - start - capture_frames(40));
    EXPECT_NEAR(dominant_frequency(middle), hz, tolerance);
    EXPECT_GT(rms(middle), 0.15);
}

