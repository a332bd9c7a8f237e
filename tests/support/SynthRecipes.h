#pragma once
// The game's sound recipes, for tests over every clip: the list, a test name for each, and the size of
// a clip's ordinary sample steps (what a loop's join is held to).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Render.h"

namespace synth_recipes {

inline std::vector<std::filesystem::path> All() {
    const std::filesystem::path dir = SYNTH_RECIPE_DIR;
    std::vector<std::filesystem::path> out;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string TestName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

inline bool IsMusic(const std::filesystem::path& recipe) { return recipe.parent_path().filename() == "BGM"; }

// The 99.9th percentile of the steps between neighbouring samples of one channel.
inline float TypicalStep(const synth::Audio& a, int ch) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < a.Frames(); ++i)
        steps.push_back(std::abs(a.samples[i * a.channels + ch] - a.samples[(i - 1) * a.channels + ch]));
    if (steps.empty()) return 0;
    const std::size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + long(at), steps.end());
    return steps[at];
}

}  // namespace synth_recipes
