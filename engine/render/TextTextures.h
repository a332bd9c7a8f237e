#pragma once
// The textures of laid-out texts: white, coverage in alpha, tinted when drawn. Laid out through
// FitText (its lines cached by text and box), rendered line by line with the font chain, cached by
// text, box and pixel size, and rendered ahead a few a frame for the texts the next view shows.
#include <deque>
#include <string>
#include <tuple>

#include "engine/render/Graphics.h"
#include "engine/render/LruCache.h"
#include "engine/render/RenderDetail.h"
#include "engine/render/Texture.h"

namespace eng::render {

// Colour is not part of the key: text is rendered white and tinted when drawn, so a fading or
// recoloured label keeps its texture.
struct TextKey {
    std::string text;
    TextBox box;
    int pixels;
    bool operator<(const TextKey& o) const { return std::tie(text, box, pixels) < std::tie(o.text, o.box, o.pixels); }
    bool operator==(const TextKey& o) const { return std::tie(text, box, pixels) == std::tie(o.text, o.box, o.pixels); }
};

struct FitKey {
    std::string text;
    TextBox box;
    bool operator<(const FitKey& o) const { return std::tie(text, box) < std::tie(o.text, o.box); }
    bool operator==(const FitKey& o) const { return std::tie(text, box) == std::tie(o.text, o.box); }
};

class TextTextures {
public:
    // fontFile: as GraphicsConfig::fontFile.
    TextTextures(const std::string& fontFile, const TextureMaker& maker);
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The texture of the text laid out in box at scale pixels per unit, from the cache or made now
    // (*made then true); nullptr when nothing would be drawn.
    Tex* Get(const std::string& utf8, const TextBox& box, float scale, bool* made);
    // Queues the text to be made by MakePrepared (the oldest forgotten beyond a bound).
    void Prepare(const std::string& utf8, const TextBox& box, float scale);
    // Makes queued texts for about seconds, at least one.
    void MakePrepared(double seconds);
    void MakeAllPrepared();
    // Textures belong to the renderer: destroys them before it goes.
    void Release() { texts_.Clear(); }

    size_t Count() const { return texts_.Count(); }
    size_t Bytes() const { return texts_.TotalCost(); }

private:
    struct PendingText {
        std::string utf8;
        TextBox box;
        float scale;
    };
    const TextFit& Fit(const std::string& utf8, const TextBox& box);
    void MakeOldestPending();

    const TextureMaker& maker_;
    LruCache<TextKey, Tex> texts_;
    LruCache<FitKey, TextFit> fits_;
    FontSet fonts_;
    std::deque<PendingText> pending_;
};

}  // namespace eng::render
