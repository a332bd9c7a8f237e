// synth [--quality Q] RECIPE.json OUT.ogg|OUT.wav
//                                 make one clip: Ogg Vorbis (at the kind's quality, or Q) or WAV
// synth --stats PATH...           render recipes (files or folders, searched recursively) without
//                                 writing, and print length, peak, RMS and the time each took
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Ogg.h"
#include "Recipe.h"
#include "Render.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

// Returns the process exit status: 0 once the clip is written, 1 after any exception, with the
// reason on stderr. Loading, rendering, encoding and writing all sit in one try block, so a
// failure at any step ends in the same cleanup.
int Make(const fs::path& recipe, const fs::path& out, std::optional<float> quality) {
    try {
        synth::Recipe r = synth::LoadRecipeFile(recipe);
        synth::Audio a;
        try {
            a = synth::Render(r);
        } catch (const synth::RecipeError& e) {
            // An error from Render names only the field, while LoadRecipeFile already puts the
            // file in its message. The path is added here so both kinds read alike.
            throw std::runtime_error(recipe.string() + ": " + e.what());
        }
        // The match is exact and case-sensitive: any other extension, or none, gives Ogg. A WAV
        // ignores the quality.
        if (out.extension() == ".wav") {
            synth::WriteFile(out, synth::EncodeWav(a));
        } else {
            float q = r.kind == synth::Kind::Music ? synth::kMusicQuality : synth::kEffectQuality;
            synth::WriteFile(out, synth::EncodeOgg(a, quality.value_or(q)));
        }
        return 0;
    } catch (const std::exception& e) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of this handler.
        fs::remove(out, ignored);  // never leave a stale clip that looks up to date
        std::fprintf(stderr, "synth: error: %s\n", e.what());
        return 1;
    }
}

// Converts a linear amplitude to decibels relative to 1.0, so 0.5 gives about -6.02. Silence would
// give minus infinity, so -999 stands in for it.
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -999.0; }

int Stats(const std::vector<std::string>& paths) {
    std::vector<fs::path> recipes;
    for (const std::string& p : paths) {
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().extension() == ".json") recipes.push_back(e.path());
        } else {
            recipes.emplace_back(p);
        }
    }
    // Directory iteration has no specified order; sorting keeps reports comparable between runs.
    std::sort(recipes.begin(), recipes.end());
    int failures = 0;
    double totalMs = 0, totalBytes = 0;
    std::printf("%-40s %8s %3s %9s %9s %9s\n", "recipe", "seconds", "ch", "peak dB", "rms dB", "ms");
    for (const fs::path& file : recipes) {
        auto t0 = std::chrono::steady_clock::now();
        try {
            synth::Recipe r = synth::LoadRecipeFile(file);
            synth::Audio a = synth::Render(r);
            // Read before the level scan below, so the time covers loading and rendering only.
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            totalMs += ms;
            // Computes the WAV size without encoding: a 44-byte header plus two bytes a sample, so
            // one mono second is 88244 bytes.
            totalBytes += 44.0 + 2.0 * double(a.samples.size());
            double peak = 0, sum = 0;
            for (float s : a.samples) {
                peak = std::max(peak, double(std::abs(s)));
                sum += double(s) * s;
            }
            // The floor of 1 avoids dividing zero by zero when there are no samples.
            double rms = std::sqrt(sum / double(std::max<std::size_t>(1, a.samples.size())));
            std::printf("%-40s %8.3f %3d %9.2f %9.2f %9.1f\n", file.string().c_str(), a.Seconds(), a.channels, Db(peak),
                        Db(rms), ms);
        } catch (const synth::RecipeError& e) {
            // This handler must come before the std::exception one, which would also catch a
            // RecipeError and print it without the file.
            std::fprintf(stderr, "synth: error: %s: %s\n", file.string().c_str(), e.what());
            ++failures;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "synth: error: %s\n", e.what());
            ++failures;
        }
    }
    std::printf("%zu clips, %.1f MB as WAV, rendered in %.1f ms\n", recipes.size() - failures, totalBytes / 1e6,
                totalMs);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--stats") return Stats({args.begin() + 1, args.end()});
    std::optional<float> quality;
    if (args.size() == 4 && args[0] == "--quality") {
        char* end = nullptr;
        quality = std::strtof(args[1].c_str(), &end);
        // strtof leaves end at the start if it read no number, and at the "x" in "0.5x"; both are
        // refused.
        if (end == args[1].c_str() || *end || *quality < -0.1f || *quality > 1.0f) {
            std::fprintf(stderr, "synth: --quality takes -0.1 to 1, not %s\n", args[1].c_str());
            return 2;
        }
        // Leaves just the recipe and output, as if the option had not been given.
        args.erase(args.begin(), args.begin() + 2);
    }
    // The dash test sends a mistyped or incomplete option, such as "--quality 0.5" alone, to the
    // usage text.
    if (args.size() == 2 && args[0][0] != '-') return Make(args[0], args[1], quality);
    std::fprintf(stderr,
                 "usage: synth [--quality -0.1..1] RECIPE.json OUT.ogg|OUT.wav\n"
                 "       synth --stats RECIPE_OR_FOLDER...\n");
    // Status 2 marks a bad command line, distinct from 1 for a failed recipe.
    return 2;
}
