/*
 * Adapts the canvas to the window and reports whether a network interface is up. CanvasSizeAjust
 * writes the scaling match to the world once on being enabled. SafeAreaAdjuster remembers its
 * panel's original placement in Awake, and Update fits the panel again whenever NeedsFrame sees
 * that the world's output size or safe area differs from the values last applied. ConectCheck
 * stands apart and reads the system's routing table.
 */
#include "game/framework/ScreenLayout.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

void CanvasSizeAjust::OnEnable() {
    eng::World& w = GetWorld();
    // The window's drawable size; a minimised window (0 wide or high) is left as it was.
    if (w.outputWidth <= 0 || w.outputHeight <= 0) return;
    match = eng::CanvasMapping::MatchFor(w.outputWidth, w.outputHeight);
    w.canvasMatch = match;
}

void SafeAreaAdjuster::Awake() {
    // Every later fit starts from these saved values, so repeated resizes don't compound the scale
    // or the offset.
    basePosition_ = GetObject()->position;
    baseScale_ = GetObject()->scale;
    Apply();
}

bool SafeAreaAdjuster::NeedsFrame() const {
    const eng::World& w = GetWorld();
    // The six values must stay in the same order as in Apply, which fills applied_.
    int now[6] = {w.outputWidth, w.outputHeight, w.safeX, w.safeY, w.safeWidth, w.safeHeight};
    return !std::equal(now, now + 6, applied_);
}

void SafeAreaAdjuster::Update(float) {
    if (NeedsFrame()) Apply();
}

void SafeAreaAdjuster::Apply() {
    eng::World& w = GetWorld();
    int now[6] = {w.outputWidth, w.outputHeight, w.safeX, w.safeY, w.safeWidth, w.safeHeight};
    // Recorded before the early returns, so an unusable size is not tried again until one of the
    // values changes.
    std::copy(now, now + 6, applied_);
    if (w.outputWidth <= 0 || w.outputHeight <= 0 || w.safeWidth <= 0 || w.safeHeight <= 0) return;
    float width = static_cast<float>(w.outputWidth), height = static_cast<float>(w.outputHeight);
    anchorMinX = w.safeX / width;
    anchorMaxX = (w.safeX + w.safeWidth) / width;
    // The safe area is measured from the top but the anchors from the bottom, hence the flip. With
    // height 1000, safeY 50 and safeHeight 850, the anchors are 0.1 and 0.95.
    anchorMinY = (height - w.safeY - w.safeHeight) / height;
    anchorMaxY = (height - w.safeY) / height;
    // The safe area in canvas units, cut to the canvas: a letterbox margin is already safe.
    eng::CanvasMapping m;
    m.Fit(w.outputWidth, w.outputHeight);
    float left, top, right, bottom;
    m.ToCanvas(static_cast<float>(w.safeX), static_cast<float>(w.safeY), &left, &top);
    m.ToCanvas(static_cast<float>(w.safeX + w.safeWidth), static_cast<float>(w.safeY + w.safeHeight), &right, &bottom);
    constexpr float kHalfW = eng::CanvasMapping::kWidth / 2, kHalfH = eng::CanvasMapping::kHeight / 2;
    left = std::max(left, -kHalfW);
    right = std::min(right, kHalfW);
    top = std::min(top, kHalfH);
    bottom = std::max(bottom, -kHalfH);
    if (right <= left || top <= bottom) return;
    eng::Object* panel = GetObject();
    // A safe area covering 90% of the canvas height gives a rate of 0.9; the clamp keeps the panel
    // from growing.
    rate = isAutoScale ? std::clamp((top - bottom) / eng::CanvasMapping::kHeight, 0.0f, 1.0f) : 1.0f;
    panel->scale = {baseScale_.x * rate, baseScale_.y * rate, baseScale_.z};
    // The offset shrinks with the panel, then moves by the centre of the safe area.
    panel->position.x = basePosition_.x * rate + (left + right) / 2;
    panel->position.y = basePosition_.y * rate + (top + bottom) / 2;
}

ConectCheck::Reachability ConectCheck::Check() {
    // A desktop has no carrier network: any interface up besides loopback is a local network.
    Reachability r = Reachability::NotReachable;
    std::ifstream routes("/proc/net/route");
    std::string line;
    // The first line of the table is its column header. If the file can't be opened, both reads
    // fail and the result stays NotReachable.
    std::getline(routes, line);
    while (std::getline(routes, line))
        if (line.rfind("lo", 0) != 0 && !line.empty()) r = Reachability::ViaLocalNetwork;
    switch (r) {
        case Reachability::NotReachable: SDL_Log("ネットワークには到達不可"); break;
        case Reachability::ViaCarrier: SDL_Log("キャリアデータネットワーク経由で到達可能"); break;
        case Reachability::ViaLocalNetwork: SDL_Log("Wifiまたはケーブル経由で到達可能"); break;
    }
    return r;
}

REGISTER_COMPONENT(CanvasSizeAjust);
REGISTER_COMPONENT(SafeAreaAdjuster);
REGISTER_COMPONENT(ConectCheck);

std::unique_ptr<eng::Component> SafeAreaAdjuster::FromConfig(const nlohmann::json& config) {
    return std::make_unique<SafeAreaAdjuster>(config.value("isAutoScale", false));
}
