#pragma once
// The game's draw layers, lowest first: an object's sortOrder, "order" in a view. Screens draw in 0.
namespace DrawLayer {
constexpr int kAdBanners = 800;      // banner strips: a popup's dimmer covers them
constexpr int kPopups = 850;         // every screen's popup layer ("order": 850 in its view)
constexpr int kFullScreenAds = 900;  // interstitial, company spot, video: above any popup
constexpr int kFade = 1000;
constexpr int kSaveNotice = 1100;  // above the fade, so it is read even while the screen is black
}  // namespace DrawLayer
