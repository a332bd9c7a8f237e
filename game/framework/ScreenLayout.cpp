#include "game/framework/ScreenLayout.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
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
    eng::World& w = GetWorld();
    if (w.outputWidth <= 0 || w.outputHeight <= 0) return;
    float width = static_cast<float>(w.outputWidth), height = static_cast<float>(w.outputHeight);
    anchorMinX = w.safeX / width;
    anchorMinY = w.safeY / height;
    anchorMaxX = (w.safeX + w.safeWidth) / width;
    anchorMaxY = (w.safeY + w.safeHeight) / height;
    if (isAutoScale) {
        rate = std::clamp(w.safeHeight / height, 0.0f, 1.0f);
        GetObject()->scale = {rate, rate, 1};
    }
}

ConectCheck::Reachability ConectCheck::Check() {
    // A desktop has no carrier network: any interface up besides loopback is a local network.
    Reachability r = Reachability::NotReachable;
    std::ifstream routes("/proc/net/route");
    std::string line;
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
