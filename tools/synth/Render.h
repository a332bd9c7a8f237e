#pragma once
#include <cstddef>
#include <vector>

#include "Recipe.h"

namespace synth {

struct Audio {
    int sampleRate = kSampleRate;
    int channels = 1;
    std::vector<float> samples;  // interleaved, within [-1, 1]

    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
    double Seconds() const { return double(Frames()) / sampleRate; }
};

// Effects end once their last sound has died away (at most kMaxEffectSeconds); music is exactly
// one loop long, with everything that rings past the loop end folded back onto its start, so the
// clip repeats without a seam. Throws RecipeError when the result is silent or an effect is too long.
Audio Render(const Recipe& recipe);

}  // namespace synth
