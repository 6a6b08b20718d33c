// Prints what the effect store costs on a full 142-record store: the first open (key derivation),
// open + search + close as play_slot does it, the walk reload_slots makes (writing 标识符 into every
// record), and one durable change for comparison.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/bench_clock.h"
#include "core/store/effect_store.h"
#include "tests/common/temp_dir.h"

namespace {

void print(const char* what, const Spread& f, int runs) {
    std::printf("%-50s median %7.3f ms  (min %.3f, max %.3f; %d runs)\n", what, f.median, f.low, f.high, runs);
}

}  // namespace

int main() {
    TempDir dir;
    std::wstring path = dir.file(L"yx.edb");
    std::vector<FieldAssignments> records;
    for (int slot = 1; slot <= 142; ++slot)
        records.push_back({{field::slot, slot},
                           {field::title, "音效标题" + std::to_string(slot)},
                           {field::file, "效果" + std::to_string(slot) + ".mp3"},
                           {field::modifier, slot % 8},
                           {field::key, slot % 3 == 0 ? 0 : 112 + slot % 12},
                           {field::identifier, 0}});
    if (!create_store(path, std::string(default_store_password), records)) {
        std::printf("could not create the store\n");
        return 1;
    }
    const std::string password(default_store_password);
    EffectStore store;

    // Keys are derived once per run and file. An open under another password must derive one, and then
    // fails: that is what the first open of a run costs on top of a later one.
    double t = now_ms();
    store.open_store(path, password + "?");
    std::printf("%-50s %9.3f ms\n", "an open that derives a key (PBKDF2, once per run)", now_ms() - t);

    constexpr int search_runs = 2000;
    for (int slot : {1, 142}) {
        std::vector<double> samples;
        for (int i = 0; i < search_runs; ++i) {
            t = now_ms();
            store.open_store(path, password);
            if (store.find_record(field_equals(field::slot, slot))) store.read_field(3);
            store.close_store();
            samples.push_back(now_ms() - t);
        }
        print(slot == 1 ? "open + find slot 1 + read file + close" : "open + find slot 142 (last) + read file + close",
              spread_of(samples), search_runs);
    }

    constexpr int walk_runs = 30;
    std::vector<double> walks, walks_before_close;
    for (int run = 0; run < walk_runs; ++run) {
        t = now_ms();
        store.open_store(path, password);
        int count = store.record_count();
        for (int n = 1; n <= count; ++n) {
            store.go_to_record(n);
            for (std::string_view name : {field::slot, field::key, field::modifier, field::identifier, field::title})
                store.read_field(name);
            store.write_field(field::identifier, 1000 * (run + 1) + n);  // a new value every time
        }
        walks_before_close.push_back(now_ms() - t);
        store.close_store();  // the identifiers reach the disk here, in one durable write
        walks.push_back(now_ms() - t);
    }
    print("identifier walk, 142 writes, before the close", spread_of(walks_before_close), walk_runs);
    print("identifier walk, 142 writes, total (on disk)", spread_of(walks), walk_runs);

    constexpr int change_runs = 30;
    std::vector<double> changes;
    store.open_store(path, password);
    for (int run = 0; run < change_runs; ++run) {
        t = now_ms();
        store.modify_record({{field::modifier, run % 2}});
        changes.push_back(now_ms() - t);
    }
    store.close_store();
    Spread change = spread_of(changes);
    print("one durable change (modify_record)", change, change_runs);
    std::printf("%-50s %9.3f ms\n", "142 durable changes, a walk without batching", 142 * change.median);

    EffectStore check;
    check.open_store(path, password);
    check.go_to_record(142);
    std::optional<FieldValue> last = check.read_field(field::identifier);
    bool written = last && std::get<StoredNumber>(*last).as_integer() == 1000 * walk_runs + 142;
    std::printf("identifiers of the last walk on disk: %s\n", written ? "yes" : "NO");
    return written ? 0 : 1;
}
