#pragma once
// Robert Penner's easing equations: t runs from 0 to 1, the result starts at 0 and ends at 1
// (Back and Elastic overshoot on the way).
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1].
float EaseValue(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; false for an unknown name.
bool EaseFromName(std::string_view name, Ease* out);
const char* EaseName(Ease ease);

}  // namespace eng
