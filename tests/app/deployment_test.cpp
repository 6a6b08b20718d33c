// Writing out what a run directory is missing, and never touching what is there.
#include <gtest/gtest.h>
#include <windows.h>

#include <variant>

#include "app/deployment.h"
#include "core/platform/file_io.h"
#include "core/store/effect_store.h"
#include "core/text/utf16.h"
#include "tests/common/program_fixture.h"
#include "tests/common/temp_dir.h"

namespace {

// Only plain files are counted, not folders. A folder that is missing or holds nothing matching
// counts as 0.
int count_files(const std::wstring& folder, const wchar_t* pattern) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return n;
}

// Returns "(none)" when no record has the slot, and "(not text)" when the title is missing or not
// a string, so a failed expectation shows which of the two happened.
std::string title_of_slot(EffectStore& store, int slot) {
    if (!store.find_record(field_equals(field::slot, slot))) return "(none)";
    auto title = store.read_field(field::title);
    const std::string* text = title ? std::get_if<std::string>(&*title) : nullptr;
    return text ? *text : "(not text)";
}

// A first start in an empty folder: the window's created procedure writes the store and the effects.
class FirstRunTest : public ProgramFixture {
protected:
    // Left empty, the run directory has no store and no music, so the program's first start does
    // the deployment.
    void prepare_run_directory() override {}
};

TEST_F(FirstRunTest, WritesTheStoreAndTheEffectsAndRemovesTheArchive) {
    EXPECT_TRUE(file_exists(store_file()));
    EXPECT_EQ(113, count_files(music_folder(), L"*.mp3"));
    EXPECT_FALSE(file_exists(run_dir.file(L"music.zip")));

    EffectStore check;
    ASSERT_TRUE(check.open_store(store_file(), store_password()));
    EXPECT_EQ("停止", title_of_slot(check, 141));
    check.go_to_record(1);
    EXPECT_EQ("继续", title_of_slot(check, 142));
    // Every effect the default store names is in the folder.
    for (int i = 1; i <= check.record_count(); ++i) {
        check.go_to_record(i);
        auto file = check.read_field(3);
        const std::string* name = file ? std::get_if<std::string>(&*file) : nullptr;
        // Records with no file name or an empty one name no effect, so they are skipped.
        if (name && !name->empty()) {
            EXPECT_TRUE(file_exists(music_folder() + L"\\" + to_utf16(*name))) << *name;
        }
    }
}

TEST(DeploymentTest, AnExistingStoreIsNeverReplaced) {
    TempDir dir;
    const std::vector<uint8_t> users_store = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
    ASSERT_TRUE(write_file(dir.file(L"yx.edb"), users_store));
    // The eight bytes are not a valid store. Getting them back unchanged shows the file was not
    // even checked and rewritten.
    deploy_default_store(dir.path());
    EXPECT_EQ(users_store, read_file(dir.file(L"yx.edb")));
}

TEST(DeploymentTest, AnExistingMusicFolderIsLeftAlone) {
    TempDir dir;
    CreateDirectoryW(dir.file(L"music").c_str(), nullptr);
    // An existing folder counts as deployed: the call reports success, writes nothing into it and
    // leaves no archive behind.
    EXPECT_TRUE(deploy_effect_archive(dir.path()));
    EXPECT_EQ(0, count_files(dir.file(L"music"), L"*"));
    EXPECT_FALSE(file_exists(dir.file(L"music.zip")));
}

TEST(DeploymentTest, TheRunDirectorysMusicCountsNotTheCurrentDirectorys) {
    TempDir run, elsewhere;
    CreateDirectoryW(elsewhere.file(L"music").c_str(), nullptr);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The current directory's own "music" folder would stop deployment if the code looked there.
    // It is put back before any expectation, so the process's directory is restored even when a
    // check fails.
    SetCurrentDirectoryW(elsewhere.path().c_str());
    bool deployed = deploy_effect_archive(run.path());
    SetCurrentDirectoryW(previous);
    EXPECT_TRUE(deployed);
    EXPECT_EQ(113, count_files(run.file(L"music"), L"*.mp3"));
    EXPECT_EQ(0, count_files(elsewhere.file(L"music"), L"*"));
}

TEST(DeploymentTest, AFailedExtractionKeepsTheArchiveAndLeavesWhatIsThereAlone) {
    TempDir dir;
    // A file where the folder should go: the extracted folder cannot take the name "music".
    const std::vector<uint8_t> users_file = {1, 2, 3};
    // With a file named "music", the finished extraction cannot be moved into place. The archive
    // must stay for the next try, the user's file must keep its bytes, and the staging folder must
    // be gone.
    ASSERT_TRUE(write_file(dir.file(L"music"), users_file));
    EXPECT_FALSE(deploy_effect_archive(dir.path()));
    EXPECT_TRUE(file_exists(dir.file(L"music.zip")));
    EXPECT_EQ(users_file, read_file(dir.file(L"music")).value_or(std::vector<uint8_t>{}));
    EXPECT_FALSE(directory_exists(dir.file(L"music.extracting")));
}

TEST(DeploymentTest, AnExtractionInterruptedPartWayIsRedoneAtTheNextStart) {
    TempDir dir;
    // What a start that lost its power half-way through the archive leaves: the archive, and some of
    // the effects in the folder being extracted, but no "music".
    ASSERT_TRUE(write_file(dir.file(L"music.zip"), std::vector<uint8_t>{'P', 'K'}));
    ASSERT_TRUE(CreateDirectoryW(dir.file(L"music.extracting").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(dir.file(L"music.extracting\\music").c_str(), nullptr));
    ASSERT_TRUE(write_file(dir.file(L"music.extracting\\music\\开场音乐.mp3"), std::vector<uint8_t>{0xFF, 0xFB}));
    ASSERT_TRUE(write_file(dir.file(L"music.extracting\\music\\热烈掌声.mp3.tmp"), std::vector<uint8_t>{0}));

    // The half-finished staging folder is thrown away and the extraction redone. Equal counts for
    // "*.mp3" and "*" show no ".tmp" file was carried over, and the size check shows the two-byte
    // partial file was replaced with a full one.
    EXPECT_TRUE(deploy_effect_archive(dir.path()));
    EXPECT_EQ(113, count_files(dir.file(L"music"), L"*.mp3"));
    EXPECT_EQ(113, count_files(dir.file(L"music"), L"*"));
    EXPECT_GT(read_file(dir.file(L"music\\开场音乐.mp3")).value_or(std::vector<uint8_t>{}).size(), 1000u);
    EXPECT_FALSE(file_exists(dir.file(L"music.zip")));
    EXPECT_FALSE(directory_exists(dir.file(L"music.extracting")));
}

}  // namespace
