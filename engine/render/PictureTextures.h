#pragma once
// The textures of the SVG pictures, by file and size step: rasterised on worker threads when asked
// for ahead (Prepare), uploaded in bands as frames begin, kept in an LRU cache bounded in bytes
// that never evicts what the last two frames drew.
#include <set>
#include <string>

#include "engine/render/BandUpload.h"
#include "engine/render/Graphics.h"
#include "engine/render/LruCache.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/RenderDetail.h"
#include "engine/render/Texture.h"

namespace eng::render {

class PictureTextures {
public:
    PictureTextures(const GraphicsConfig& config, const TextureMaker& maker);
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The renderer's largest texture side; 0: it reports none.
    void SetMaxSide(int side);

    // Starts rasterising the picture for drawing at drawW x drawH pixels (see Graphics::Prepare).
    void Prepare(const std::string& svgFile, float drawW, float drawH);
    // The picture rasterised for drawing at drawW x drawH pixels, from the cache or made now;
    // *rasterScale (when asked) is the raster's pixels per unit of the picture. nullptr for a
    // picture that cannot be drawn (logged once).
    Tex* Raster(const std::string& svgFile, float drawW, float drawH, float* rasterScale);

    // As a frame begins: prepared pictures move on to their textures, a bounded amount a frame.
    void BeginFrame();
    // Waits for every picture being prepared and makes its texture now.
    void FinishPreparing();
    // Pictures asked for and not textures yet that only BeginFrame moves on (no worker threads).
    bool PreparingNeedsFrames() const {
        return workers_.ThreadCount() == 0 && (workers_.PendingBytes() > 0 || !uploads_.Empty());
    }
    // Textures belong to the renderer: destroys them before it goes.
    void Release();

    size_t Count() const { return images_.Count() + prepared_.Count(); }
    size_t Bytes() const { return images_.TotalCost() + prepared_.TotalCost(); }
    // Pictures not ready when first drawn, counted since the start.
    size_t MadeWhenDrawn() const { return madeWhenDrawn_; }

private:
    SvgRaster PickRaster(const std::string& svgFile, float drawW, float drawH, float* nw = nullptr,
                         float* nh = nullptr) const;
    bool Known(const ImageKey& key);
    void StartUploads(std::vector<std::pair<std::string, RasterResult>> ready);
    void Prepared(const ImageKey& key, Tex tex);

    const TextureMaker& maker_;
    LruCache<ImageKey, Tex> images_;
    LruCache<ImageKey, Tex> prepared_;  // not drawn yet
    std::set<std::string> broken_;      // pictures already logged as not drawable
    int maxSide_;
    // Pictures drawn in this frame or the last (still on screen while prepared ones arrive) are
    // never evicted to make room.
    long long frame_ = 0;
    size_t madeWhenDrawn_ = 0;
    RasterCache pictureCache_;
    RasterWorkers workers_;  // after the cache it writes to
    BandUploads uploads_;    // after the workers it gives rasters back to
};

}  // namespace eng::render
