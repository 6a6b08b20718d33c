// The built program's version resource, read as Explorer's file properties read it: the build's
// version in its numbers and texts, the commit in the product version, and the Chinese names whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "build_version.h"
#include "core/text/utf16.h"

namespace {

// The program under test: SOUNDBOARD_PROGRAM names it by its Linux path (the build tree's).
std::wstring program_path() {
    wchar_t unix_path[1024] = {};
    // The buffer holds 1023 characters and a terminator; a result of 0 (unset) or of at least the
    // buffer size (too long) gives an empty path.
    const DWORD n = GetEnvironmentVariableW(L"SOUNDBOARD_PROGRAM", unix_path, ARRAYSIZE(unix_path));
    if (n == 0 || n >= ARRAYSIZE(unix_path)) return {};
    // Prefixing Z: and turning the slashes round maps /build/x.exe to Z:\build\x.exe.
    std::wstring path = L"Z:" + std::wstring(unix_path, n);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

class VersionResourceTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so every test that runs has data filled.
    void SetUp() override {
        const std::wstring path = program_path();
        ASSERT_FALSE(path.empty()) << "SOUNDBOARD_PROGRAM is not set";
        DWORD ignored = 0;
        // The second output of GetFileVersionInfoSizeW is not used; a size of 0 means there is no
        // version resource.
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "the program has no version resource";
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    }

    // A text of the Simplified Chinese, UTF-16 block; "(none)" when it is missing.
    std::string text(const wchar_t* name) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
            return "(none)";
        // The returned length counts the terminating null, which is dropped; a length of 0 gives
        // an empty text.
        return to_utf8(std::wstring(value, length > 0 ? length - 1 : 0));
    }

    std::vector<char> data;
};

TEST_F(VersionResourceTest, TheNumbersAreTheBuildsVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // 0xFEEF04BD is the signature every VS_FIXEDFILEINFO carries; any other value means the block
    // was not read as one.
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Only three numbers are compared, because the low word of dwFileVersionLS is never checked,
    // so a version text of 1.2.3 matches a resource version of 1.2.3.x.
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, SOUNDBOARD_VERSION_TEXT);
    // The product version's numbers must equal the file version's.
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionResourceTest, TheTextsNameTheProgramItsMakerAndTheCommit) {
    struct Case {
        const wchar_t* name;
        std::string expected;
    } cases[] = {
        {L"FileDescription", "澜汐音效软件"},
        {L"ProductName", "澜汐音效软件"},
        {L"CompanyName", SOUNDBOARD_PUBLISHER_TEXT},
        {L"LegalCopyright", SOUNDBOARD_COPYRIGHT_TEXT},
        {L"FileVersion", SOUNDBOARD_VERSION_TEXT},
        {L"ProductVersion", std::string(SOUNDBOARD_VERSION_TEXT) + " (" + SOUNDBOARD_COMMIT_TEXT + ")"},
        {L"OriginalFilename", "LanxiSoundboard.exe"},
    };
    // Each mismatch is reported with its key name converted to UTF-8.
    for (const Case& c : cases) EXPECT_EQ(text(c.name), c.expected) << to_utf8(c.name);
    EXPECT_FALSE(std::string(SOUNDBOARD_PUBLISHER_TEXT).empty());
    EXPECT_NE(std::string(SOUNDBOARD_COPYRIGHT_TEXT).find(SOUNDBOARD_PUBLISHER_TEXT), std::string::npos);
}

}  // namespace
