// Runs a fuzz target without libFuzzer: every seed file as it is, then a bounded number of
// deterministic mutations of the seeds (bit flips, byte changes, cuts, splices, length fields
// pushed to their extremes). Under ASan+UBSan any out-of-bounds read or undefined behaviour fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> read_seeds(const std::filesystem::path& folder) {
    std::vector<std::vector<uint8_t>> seeds;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    seeds.emplace_back();  // the empty input is always tried
    return seeds;
}

std::vector<uint8_t> mutate(std::vector<uint8_t> data, const std::vector<std::vector<uint8_t>>& seeds,
                            std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 7) {
        case 0:  // flip a bit
            if (!data.empty()) data[pick(data.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // set a byte to an interesting value
            if (!data.empty()) {
                static const uint8_t values[] = {0, 1, 0x7f, 0x80, 0xff};
                data[pick(data.size())] = values[rng() % 5];
            }
            break;
        case 2:  // cut the tail
            data.resize(pick(data.size() + 1));
            break;
        case 3:  // set four bytes (a length or offset field) to an extreme
            if (data.size() >= 4) {
                size_t at = pick(data.size() - 3);
                uint32_t v = (rng() % 2) ? 0xffffffffu : static_cast<uint32_t>(rng());
                for (int i = 0; i < 4; ++i) data[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
            }
            break;
        case 4: {  // splice in a piece of another seed
            const auto& other = seeds[pick(seeds.size())];
            if (!other.empty()) {
                size_t from = pick(other.size());
                size_t len = 1 + pick(std::min<size_t>(other.size() - from, 64));
                size_t at = pick(data.size() + 1);
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + len));
            }
            break;
        }
        case 5:  // duplicate a range
            if (!data.empty() && data.size() < (1u << 20)) {
                size_t from = pick(data.size());
                size_t len = 1 + pick(std::min<size_t>(data.size() - from, 32));
                std::vector<uint8_t> piece(data.begin() + static_cast<std::ptrdiff_t>(from),
                                           data.begin() + static_cast<std::ptrdiff_t>(from + len));
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(pick(data.size() + 1)), piece.begin(), piece.end());
            }
            break;
        default:  // insert random bytes
            for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n; ++i)
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(pick(data.size() + 1)), static_cast<uint8_t>(rng()));
            break;
        }
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER [MUTATIONS]\n", argv[0]);
        return 2;
    }
    auto seeds = read_seeds(argv[1]);
    long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    for (const auto& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    std::mt19937 rng(12345);
    for (long i = 0; i < rounds; ++i) {
        auto input = mutate(seeds[static_cast<size_t>(rng() % seeds.size())], seeds, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds, %ld mutations: no fault\n", seeds.size(), rounds);
    return 0;
}
