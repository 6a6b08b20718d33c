// The remote control measured beside the click it competes with, in one run:
//  - from a trigger to the effect's first buffer on the device, in turns: the command path called
//    directly; a click arriving as a click does, as a message to the button from another thread (the
//    window's thread wakes for it as for a remote command); an HTTP request on a kept-alive loopback
//    connection; and an OSC datagram;
//  - a load of 1000 requests a second on loopback for 5 s (state, slots and page requests over 8
//    kept-alive connections): answers counted against requests sent, and the process's committed
//    memory before and after.
// Prints the figures; asserts nothing.
//   remote_bench [RUNS]
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/start.h"
#include "audio/bass_loader.h"
#include "bench/common/bench_clock.h"
#include "bench/common/program_objects.h"
#include "board/board_names.h"
#include "board/command_path.h"
#include "core/platform/file_io.h"
#include "core/remote/osc.h"
#include "core/store/effect_store.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/temp_dir.h"
#include "tests/remote/loopback_client.h"

namespace {

constexpr DWORD kSettleMs = 1500, kBetweenTriggersMs = 100;
constexpr int kEffectSlot = 1;
constexpr int kLoadConnections = 8, kLoadPerSecond = 1000, kLoadSeconds = 5;

// Handles the window's messages until the engine has played a new stream; the time it took.
double pump_until_played(double start) {
    const uint32_t before = program().audio_engine->last_played();
    MSG msg;
    for (;;) {
        if (now_ms() - start > 2000) return -1;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        // Looked at after each message: what the play's own messages do next is not its time.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            if (program().audio_engine->last_played() != before) return now_ms() - start;
        }
    }
}

void pump_for(DWORD ms) {
    const double until = now_ms() + ms;
    MSG msg;
    while (now_ms() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

// The process's committed memory (its page-file usage: Wine leaves PrivateUsage at 0).
size_t committed_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

void measure_triggers(int port, int osc_port, int runs) {
    LoopbackClient http(port);
    const std::string request = "GET /api/play/1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    UniqueSocket udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(osc_port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<uint8_t> packet = encode_osc_message(OscMessage{"/lanxi/play", {osc_int(kEffectSlot)}});

    HWND button = program().main_window->control(control::effect_button(kEffectSlot));
    std::vector<double> call, click, over_http, over_osc;
    for (int i = 0; i < 4 * runs; ++i) {
        pump_for(kBetweenTriggersMs);
        const double start = now_ms();
        switch (i % 4) {
        case 0:
            run_command(Command{CommandKind::play, kEffectSlot});
            call.push_back(now_ms() - start);
            break;
        case 3:
            std::thread([button] { PostMessageW(button, BM_CLICK, 0, 0); }).join();
            click.push_back(pump_until_played(start));
            break;
        case 1:
            http.send_text(request);
            over_http.push_back(pump_until_played(start));
            http.receive_response();
            break;
        case 2:
            sendto(udp.get(), reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
            over_osc.push_back(pump_until_played(start));
            break;
        }
    }
    const Spread direct = spread_of(call), a = spread_of(click), b = spread_of(over_http), c = spread_of(over_osc);
    std::printf("trigger to first buffer (medians of %d, in turns)\n", runs);
    std::printf("  command path called    %7.3f ms (p90 %6.3f)\n", direct.median, direct.p90);
    std::printf("  click (a posted click) %7.3f ms (p90 %6.3f)\n", a.median, a.p90);
    for (auto [what, spread] : {std::pair{"HTTP request", b}, std::pair{"OSC datagram", c}})
        std::printf("  %-22s %7.3f ms (p90 %6.3f)  %+.3f ms against the call, %+.3f ms against the click\n", what, spread.median,
                    spread.p90, spread.median - direct.median, spread.median - a.median);
}

void measure_load(int port) {
    std::atomic<int> sent{0}, answered{0};
    std::atomic<bool> done{false};
    const size_t memory_before = committed_bytes();
    std::vector<std::thread> clients;
    for (int c = 0; c < kLoadConnections; ++c)
        clients.emplace_back([&, c] {
            LoopbackClient connection(port);
            const int each = kLoadPerSecond * kLoadSeconds / kLoadConnections;
            const double period = 1000.0 * kLoadConnections / kLoadPerSecond;
            const double begin = now_ms();
            for (int i = 0; i < each; ++i) {
                while (now_ms() < begin + i * period) Sleep(1);
                const char* target = i % 10 == 0 ? "/api/page/1" : i % 3 == 0 ? "/api/slots" : "/api/state";
                ++sent;
                if (!connection.send_text("GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"))
                    break;
                if (auto answer = connection.receive_response(); answer && answer_status(*answer) == 200) ++answered;
            }
            (void)c;
        });
    std::thread joiner([&] {
        for (std::thread& t : clients) t.join();
        done = true;
    });
    const double start = now_ms();
    while (!done) pump_for(20);
    const double took = now_ms() - start;
    joiner.join();
    pump_for(500);
    const size_t memory_after = committed_bytes();
    std::printf("load: %d requests over %d kept-alive connections in %.0f ms (%.0f a second)\n", sent.load(), kLoadConnections, took,
                sent.load() * 1000.0 / took);
    std::printf("  answered 200: %d, lost: %d\n", answered.load(), sent.load() - answered.load());
    std::printf("  committed memory: %.1f MiB before, %.1f MiB after (%+.1f KiB)\n", memory_before / 1048576.0, memory_after / 1048576.0,
                (static_cast<double>(memory_after) - static_cast<double>(memory_before)) / 1024.0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 40;
    TempDir run_dir;
    const std::wstring music = run_dir.path() + L"\\music";
    CreateDirectoryW(music.c_str(), nullptr);
    write_file(music + L"\\a.wav", tone_wav(WavSpec{}, 1.0, 440));
    if (!create_store(run_dir.path() + L"/yx.edb", store_password(),
                      {{{field::slot, StoredNumber(kEffectSlot)}, {field::title, std::string("a")}, {field::file, std::string("a.wav")}}}))
        return 1;
    const int port = free_loopback_port(SOCK_STREAM), osc_port = free_loopback_port(SOCK_DGRAM);
    const std::string ini = "[remote]\r\nenabled=1\r\nport=" + std::to_string(port) + "\r\nosc_port=" + std::to_string(osc_port) + "\r\n";
    write_file(run_dir.path() + L"\\settings.ini", std::span(reinterpret_cast<const uint8_t*>(ini.data()), ini.size()));
    Program& p = make_program_objects(run_dir.path());
    if (!load_main_window(*p.main_window)) return 1;
    p.main_window->finish_start();
    pump_for(kSettleMs);
    run_command(Command{CommandKind::play, kEffectSlot});  // the device opens

    measure_triggers(port, osc_port, runs);
    measure_load(port);
    bass().set_config(BASS_CONFIG_KEEP_DEVICE, 0);
    bass().free();
    ExitProcess(0);
}
