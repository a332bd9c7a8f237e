#pragma once
// How a screen fits the display: the canvas scaling rule, the safe-area panel, and a network check.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

// Tall narrow screens (aspect <= 0.55) scale the canvas by width, everything wider by height.
// The spelling is the component name the views use.
class CanvasSizeAjust : public eng::Component {
public:
    void OnEnable() override;
    float match = -1;  // 0 width, 1 height; -1 before the first adjustment
};

// Fits its panel into the screen's safe area: the panel is centred on the part of the canvas that
// lies inside the safe area, and with isAutoScale it shrinks so its full height fits there. It fits
// again when the output or the safe area changes (a resized window).
class SafeAreaAdjuster : public eng::Component {
public:
    explicit SafeAreaAdjuster(bool autoScale) : isAutoScale(autoScale) { wantsUpdate_ = true; }
    static constexpr const char* kConfigKeys[] = {"isAutoScale"};  // what FromConfig reads
    static std::unique_ptr<eng::Component> FromConfig(const nlohmann::json& config);
    void Awake() override;
    void Update(float) override;
    bool NeedsFrame() const override;  // the output or the safe area changed
    bool isAutoScale = false;
    // Anchors of the safe area as fractions of the screen (origin bottom left), and the applied scale.
    float anchorMinX = 0, anchorMinY = 0, anchorMaxX = 1, anchorMaxY = 1, rate = 1;

private:
    void Apply();
    eng::Vec3 basePosition_, baseScale_{1, 1, 1};
    int applied_[6] = {-1, -1, -1, -1, -1, -1};  // output size and safe area last fitted to
};

class ConectCheck : public eng::Component {
public:
    enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };
    // Logs how the network can be reached; nothing in the game calls it.
    static Reachability Check();
};
