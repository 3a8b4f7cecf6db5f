// Runs a fuzz target without libFuzzer: every file of the corpus folders given, then mutated
// copies of them (byte changes, cuts, repeated and dropped spans, from a fixed seed, so every
// run tries the same inputs). Built with the sanitizer build and run by CTest, so that any
// compiler guards the targets; run_fuzz.sh runs the same targets under libFuzzer for longer
// searches.
//
//     fuzz_<target> [--runs N] [--seconds S] FOLDER_OR_FILE...
// N mutated inputs (default 500), stopping early after S seconds when S is given.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Random {
    std::uint64_t state;
    std::uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Bytes that make readers take their unusual paths: signs, exponents, huge numbers, line ends.
const char kInteresting[] = "0123456789-+.eE \t\n\r*,\0xN9";
const char* const kTokens[] = {"nan", "inf", "-1", "0", "2147483647", "99999999999", "1e400", "1x", "\n", "-2147483648"};

std::string Mutate(const std::string& input, Random& random) {
    std::string s = input;
    const int steps = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = random.Below(s.size() + 1);
        switch (random.Below(6)) {
        case 0:
            if (at < s.size())
                s[at] = kInteresting[random.Below(sizeof kInteresting - 1)];
            break;
        case 1:
            s.insert(at, kTokens[random.Below(std::size(kTokens))]);
            break;
        case 2:
            s.erase(at, random.Below(16));
            break;
        case 3:
            s.resize(at); // a file cut short
            break;
        case 4: {
            const std::size_t from = random.Below(s.size() + 1);
            s.insert(at, s.substr(from, random.Below(64)));
            break;
        }
        default:
            if (at < s.size())
                s[at] = static_cast<char>(random.Next());
            break;
        }
    }
    return s;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv) {
    long maxRuns = 500;
    double seconds = 0.0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            maxRuns = std::atol(argv[++i]);
        else if (std::filesystem::is_directory(argv[i])) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files)
                inputs.push_back(ReadBytes(f));
        } else {
            inputs.push_back(ReadBytes(argv[i]));
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no corpus\n");
        return 1;
    }
    for (const std::string& input : inputs)
        Run(input);
    Random random{0x9E3779B97F4A7C15ull};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (runs < maxRuns && (seconds <= 0.0 || std::chrono::steady_clock::now() < end)) {
        Run(Mutate(inputs[random.Below(inputs.size())], random));
        ++runs;
    }
    std::printf("%zu corpus files and %ld mutated inputs: no failure\n", inputs.size(), runs);
    return 0;
}
