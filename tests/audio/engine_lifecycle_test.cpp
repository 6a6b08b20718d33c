// The engine's start and end, in child processes of this test program: deploying bass.dll into the
// application-data folder (replacing a file of that name with other bytes), loading it from there,
// ending the process with a failure code when it cannot be written, and teardown ending the process. The parent never loads the library itself, so it can remove and
// replace the deployed file between children.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "audio/audio_engine.h"
#include "audio/end_own_process.h"
#include "core/platform/carried_file.h"
#include "core/platform/carried_resource_ids.h"
#include "core/platform/durable_write.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "core/platform/unique_handle.h"
#include "tests/audio/wav_writer.h"

namespace {

constexpr int kReturnedNormally = 7;
constexpr int kLoadedFromAppData = 11;
constexpr int kLoadedElsewhere = 12;

std::wstring deployed_path() { return application_data_folder() + L"bass.dll"; }

int run_scenario(const std::wstring& name) {
    if (name == L"construct") {
        auto* engine = new AudioEngine();
        // The load runs beside the caller; the first call waits for it (or the process ends in it).
        const bool devices = engine->device_count() >= 1;
        HMODULE library = GetModuleHandleW(L"bass.dll");
        wchar_t loaded[MAX_PATH] = {};
        if (library) GetModuleFileNameW(library, loaded, MAX_PATH);
        bool from_app_data = _wcsicmp(loaded, deployed_path().c_str()) == 0 && devices;
        return from_app_data ? kLoadedFromAppData : kLoadedElsewhere;
    }
    if (name == L"teardown" || name == L"destroy") {
        auto* engine = new AudioEngine();
        static const auto wav = tone_wav({WavSample::s16, 2, 44100}, 2.0, 440);
        engine->play_memory(wav, 1);
        if (name == L"teardown") engine->teardown();
        delete engine;
        return kReturnedNormally;
    }
    if (name == L"failed_start") {
        auto* engine = new AudioEngine();
        engine->set_exit_code(failed_start_exit_code);  // as the start does when the window cannot be made
        delete engine;
    }
    if (name == L"end") end_own_process(0);
    return kReturnedNormally;
}

// Started as a child ("--scenario=NAME"), the program runs the scenario and ends before GoogleTest
// starts; its exit code is the scenario's result.
const bool kChild = [] {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const wchar_t* prefix = L"--scenario=";
    for (int i = 1; argv && i < argc; ++i) {
        if (std::wcsncmp(argv[i], prefix, std::wcslen(prefix)) == 0) ExitProcess(static_cast<UINT>(run_scenario(argv[i] + std::wcslen(prefix))));
    }
    return false;
}();

DWORD run_child(const std::wstring& scenario) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --scenario=" + scenario;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 0xDEAD;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xDEAD;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

bool deployed_is_carried() {
    auto deployed = read_file(deployed_path());
    auto carried = carried_file(IDR_BASS_DLL);
    return deployed && !carried.empty() && std::equal(deployed->begin(), deployed->end(), carried.begin(), carried.end());
}

FILETIME write_time(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

class EngineLifecycle : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Leaves no folder in the way, and no deployed file from another build.
    static void clear() {
        RemoveDirectoryW(deployed_path().c_str());
        if (file_exists(deployed_path()) && !deployed_is_carried()) delete_file(deployed_path());
    }
};

TEST_F(EngineLifecycle, ChildExitCodesTellHowTheChildEnded) {
    EXPECT_EQ(run_child(L"nothing"), static_cast<DWORD>(kReturnedNormally));
    EXPECT_EQ(run_child(L"end"), 0u);
}

TEST_F(EngineLifecycle, AFailedStartEndsWithANonZeroCode) {
    EXPECT_EQ(run_child(L"failed_start"), failed_start_exit_code);
}

TEST_F(EngineLifecycle, DeploysTheLibraryWhenMissingAndLoadsItFromThere) {
    delete_file(deployed_path());
    ASSERT_FALSE(file_exists(deployed_path()));
    EXPECT_EQ(run_child(L"construct"), static_cast<DWORD>(kLoadedFromAppData));
    EXPECT_TRUE(deployed_is_carried());
    EXPECT_FALSE(file_exists(temporary_path_of(deployed_path())));
}

TEST_F(EngineLifecycle, ALibraryWithOtherBytesIsReplacedByTheCarriedOne) {
    // An earlier version's copy, or another program's file of that name.
    const std::vector<uint8_t> foreign = {'M', 'Z', 'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
    ASSERT_TRUE(write_file(deployed_path(), foreign));
    EXPECT_EQ(run_child(L"construct"), static_cast<DWORD>(kLoadedFromAppData));
    EXPECT_TRUE(deployed_is_carried());
    EXPECT_FALSE(file_exists(temporary_path_of(deployed_path())));
}

TEST_F(EngineLifecycle, ALibraryWithOtherBytesThatCannotBeReplacedEndsTheStart) {
    const std::vector<uint8_t> foreign = {'M', 'Z', 'h', 'e', 'l', 'd'};
    ASSERT_TRUE(write_file(deployed_path(), foreign));
    {
        // Held open without sharing, as by another program that has it loaded.
        UniqueFile held(CreateFileW(deployed_path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(run_child(L"construct"), failed_start_exit_code);
    }
    EXPECT_EQ(foreign, read_file(deployed_path()).value_or(std::vector<uint8_t>{}));
    delete_file(deployed_path());
}

TEST_F(EngineLifecycle, LeavesAnExistingLibraryAsItIs) {
    if (!file_exists(deployed_path())) {
        ASSERT_EQ(run_child(L"construct"), static_cast<DWORD>(kLoadedFromAppData));
    }
    // An old date: a rewrite would show as a new one.
    HANDLE file = CreateFileW(deployed_path().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SYSTEMTIME old{2001, 1, 1, 1, 12, 0, 0, 0};
    FILETIME stamp;
    SystemTimeToFileTime(&old, &stamp);
    SetFileTime(file, nullptr, nullptr, &stamp);
    CloseHandle(file);

    EXPECT_EQ(run_child(L"construct"), static_cast<DWORD>(kLoadedFromAppData));
    FILETIME after = write_time(deployed_path());
    EXPECT_EQ(CompareFileTime(&after, &stamp), 0);
    EXPECT_TRUE(deployed_is_carried());
}

TEST_F(EngineLifecycle, EndsTheProcessWhenTheLibraryCannotBeWritten) {
    delete_file(deployed_path());
    ASSERT_TRUE(CreateDirectoryW(deployed_path().c_str(), nullptr));  // a folder where the file must go
    EXPECT_EQ(run_child(L"construct"), failed_start_exit_code);
    EXPECT_FALSE(file_exists(temporary_path_of(deployed_path())));
    EXPECT_TRUE(directory_exists(deployed_path()));
}

TEST_F(EngineLifecycle, TeardownAndDestructionEndTheProcessWithExitCodeZero) {
    EXPECT_EQ(run_child(L"teardown"), 0u);
    EXPECT_EQ(run_child(L"destroy"), 0u);
}

}  // namespace
