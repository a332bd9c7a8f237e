// fuzz_replay TARGET PATH...: runs saved inputs (files, or every file in a folder) through one fuzz
// target without libFuzzer, so the seed corpus and every crash ever found replay in the everyday
// suite. Built with the game's own compiler; each target's entry point is renamed at compile time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#define ESCAPE_FUZZ_TARGETS(X) \
    X(fuzz_prefs_store)        \
    X(fuzz_settings) X(fuzz_view) X(fuzz_play_script) X(fuzz_anim_clip) X(fuzz_svg) X(fuzz_raster_cache)

#define DECLARE(name) extern "C" int name##_entry(const uint8_t* data, size_t size);
ESCAPE_FUZZ_TARGETS(DECLARE)

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    using Entry = int (*)(const uint8_t*, size_t);
    Entry entry = nullptr;
#define PICK(name) \
    if (argc > 1 && std::strcmp(argv[1], #name) == 0) entry = name##_entry;
    ESCAPE_FUZZ_TARGETS(PICK)
    if (!entry) {
        std::cerr << "usage: fuzz_replay TARGET PATH...\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::exists(argv[i])) {
            files.push_back(argv[i]);
        }
    }
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << argv[1] << ": " << files.size() << " inputs replayed\n";
    return files.empty() ? 1 : 0;
}
