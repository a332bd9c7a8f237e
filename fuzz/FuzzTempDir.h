#pragma once
// A private scratch folder per fuzz process: loaders read real files, as the game does.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// In memory where the system has it (the loaders' own files, rewritten every run); the loaders' logs
// are silenced, as millions of lines would only slow the run.
inline const std::filesystem::path& TempDir() {
    struct Scratch {
        std::filesystem::path dir;
        Scratch() {
            SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
            std::error_code ec;
            const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                            : std::filesystem::temp_directory_path();
            dir = base / ("escape-fuzz-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir);
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    return scratch.dir;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
