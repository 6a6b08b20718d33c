// What hotkeys cost a host: rebuilding every caption and registration from a full store (at start
// and after every edit), releasing them, and a pressed hotkey from its event to the effect playing.
// Prints the figures.
//   hotkeys_bench [REPEATS]
#include <windows.h>

#include <cstdio>
#include <vector>

#include "app/start.h"
#include "bench/common/bench_clock.h"
#include "bench/common/program_objects.h"
#include "core/platform/file_io.h"
#include "hotkeys/dispatch_hotkey.h"
#include "hotkeys/reload_slots.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/temp_dir.h"

namespace {

// Every slot of the store, 1 to 142, with a hotkey of its own: letters under each modifier mix.
std::vector<FieldAssignments> full_store() {
    std::vector<FieldAssignments> records;
    for (int slot = 1; slot <= 142; ++slot) {
        int index = slot - 1;
        // Each slot gets its own modifier and key pair: index runs 0 to 141, the key cycles
        // through A to Z, and the modifier steps up once every 26 slots. Slot 30 has index 29, so
        // its modifier is 1 + 1 % 7 = 2 and its key is 'A' + 3 = 'D'. The last slot gets modifier
        // 6.
        records.push_back({{field::slot, StoredNumber(slot)},
                           {field::title, "音效" + std::to_string(slot)},
                           {field::file, std::string("quiet.wav")},
                           {field::modifier, StoredNumber(1 + index / 26 % 7)},
                           {field::key, StoredNumber('A' + index % 26)}});
    }
    return records;
}

template <typename Action>
Spread time_of(int repeats, Action action) {
    // There are no warm-up runs here, unlike report, so the first sample carries any first-time
    // cost.
    std::vector<double> samples;
    for (int i = 0; i < repeats; ++i) {
        double start = now_ms();
        action();
        samples.push_back(now_ms() - start);
    }
    return spread_of(samples);
}

void print(const char* what, Spread s) {
    std::printf("%-46s median %7.2f ms   (low %7.2f, p90 %7.2f, high %7.2f)\n", what, s.median, s.low, s.p90, s.high);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Twenty repetitions are used when no count is given on the command line.
    int repeats = argc > 1 ? _wtoi(argv[1]) : 20;
    TempDir run_dir;
    CreateDirectoryW((run_dir.path() + L"\\music").c_str(), nullptr);
    // All 142 records name this one short tone, so every slot's file exists in the music folder.
    write_file(run_dir.path() + L"\\music\\quiet.wav", tone_wav(WavSpec{}, 0.1, 440, 0.01));
    // The store is written before the program objects exist, so the main window's start finds all
    // 142 records.
    if (!create_store(run_dir.path() + L"/yx.edb", store_password(), full_store())) {
        std::fprintf(stderr, "cannot write the store\n");
        return 1;
    }
    Program& p = make_program_objects(run_dir.path());
    double start = now_ms();
    if (!load_main_window(*p.main_window)) return 1;
    p.main_window->finish_start();
    // The load time covers finish_start as well as load_main_window.
    double load = now_ms() - start;

    std::printf("main window with 142 hotkeys, loaded in %.1f ms\n", load);
    print("reload_slots, 142 records with hotkeys", time_of(repeats, [] { reload_slots(); }));
    std::vector<double> releases;
    for (int i = 0; i < repeats; ++i) {
        double t = now_ms();
        // Only the release is timed. The untimed reload after it registers the 142 hotkeys again,
        // so every round releases a full set.
        release_hotkeys();
        releases.push_back(now_ms() - t);
        reload_slots();
    }
    print("release_hotkeys, 142 records", spread_of(releases));
    // The parts of a reload: reading and checking the store, and the registrations alone.
    print("open_store and a walk reading every field", time_of(repeats, [&p, &run_dir] {
              p.store->open_store(run_dir.path() + L"/yx.edb", store_password());
              // Records are numbered from 1 to record_count, and each one is made current before
              // its fields are read.
              for (int i = 1; i <= p.store->record_count(); ++i) {
                  p.store->go_to_record(i);
                  for (int f = 1; f <= 6; ++f) (void)p.store->read_field(f);
              }
              p.store->close_store();
          }));
    print("142 identifier writes and close_store", time_of(repeats, [&p, &run_dir] {
              p.store->open_store(run_dir.path() + L"/yx.edb", store_password());
              // The value is static and grows by one each repetition, so every round writes
              // identifiers that differ from the last round's.
              static int value = 0;
              ++value;
              for (int i = 1; i <= p.store->record_count(); ++i) {
                  p.store->go_to_record(i);
                  p.store->write_field(field::identifier, StoredNumber(value));
              }
              p.store->close_store();
          }));
    print("142 captions changed", time_of(repeats, [&p] {
              static int round = 0;
              ++round;
              for (int slot = 1; slot <= 142; ++slot) {
                  std::string target = caption_target(slot);
                  // A slot whose caption_target is empty gets no caption.
                  if (!target.empty()) p.main_window->set_caption(target, "标题" + std::to_string(round));
              }
          }));
    // The identifiers of the last reload: slot 1 is the first record, 141 the stop slot.
    p.store->open_store(run_dir.path() + L"/yx.edb", store_password());
    auto identifier_of = [&p](int record) {
        p.store->go_to_record(record);
        // This assumes the identifier field is present and numeric: std::get throws if the field
        // holds another type.
        return std::get<StoredNumber>(*p.store->read_field(field::identifier)).as_integer();
    };
    int play_id = identifier_of(1), stop_id = identifier_of(141);
    p.store->close_store();
    print("pressed hotkey of an effect, to play_file done", time_of(repeats, [play_id] { dispatch_hotkey(play_id); }));
    print("pressed hotkey of 停止, to stop done", time_of(repeats, [stop_id] { dispatch_hotkey(stop_id); }));
    // stdout is flushed here, before ExitProcess cuts the process short.
    std::fflush(stdout);
    p.main_window->destroy();
    // The process ends here rather than returning, so the objects that make_program_objects left
    // on the heap are never torn down.
    ExitProcess(0);
}
