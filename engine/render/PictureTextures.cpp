#include "engine/render/PictureTextures.h"

#include <SDL.h>

#include <algorithm>

namespace eng::render {
namespace {

// Long sessions visit many rooms and sizes; these bounds keep memory flat. The pictures hold a
// view (a full-screen picture is 8 MB at 1080 x 1920), and more while one frame draws more: what is on
// screen is never evicted. One evicted comes back from the disk cache, prepared during
// the next fade.
constexpr size_t kImageCacheBytes = size_t(24) << 20;
// Pictures made ahead of drawing and not yet textures.
constexpr size_t kPreparedBytes = size_t(8) << 20;
// Upload per frame; see BandUpload.h.
constexpr size_t kUploadBytesPerFrame = size_t(1080) * 1920 * 2;
// Prepared pictures wait for their first drawing in a cache of their own: the view shown before
// them holds most of the picture budget until the change.
constexpr size_t kPreparedTextureBytes = size_t(16) << 20;
// Everything prepared and not drawn yet, from asked for to texture: a view the game passed
// through without drawing it (or left before it was drawn) makes room for the next one.
constexpr size_t kPreparingBytes = size_t(32) << 20;
constexpr int64_t kMaxRasterPixels = int64_t(4096) * 4096;
constexpr int kDefaultMaxSide = 8192;
// Where pictures have no worker threads, the time a frame gives to making the prepared ones.
constexpr double kRasterSecondsPerFrame = 0.008;  // the software renderer reports no limit

}  // namespace

PictureTextures::PictureTextures(const GraphicsConfig& config, const TextureMaker& maker)
    : maker_(maker),
      images_(kImageCacheBytes, DestroyTex, [this](const Tex& t) { return t.drawnInFrame >= frame_ - 1; }),
      prepared_(kPreparedTextureBytes, DestroyTex),
      maxSide_(kDefaultMaxSide),
      pictureCache_(config.pictureCacheFolder, config.pictureCacheBytes),
      workers_(&pictureCache_, 0, kPreparedBytes, kPreparingBytes),
      uploads_(maker, workers_) {}

void PictureTextures::SetMaxSide(int side) { maxSide_ = side > 0 ? side : kDefaultMaxSide; }

// Without a declared size the bucket base is arbitrary; SDL2_image keeps the real aspect.
SvgRaster PictureTextures::PickRaster(const std::string& svgFile, float drawW, float drawH, float* nw,
                                      float* nh) const {
    float w = 100, h = 100;
    SvgNativeSize(svgFile, &w, &h);
    if (nw) *nw = w;
    if (nh) *nh = h;
    return PickSvgRaster(w, h, drawW, drawH, maxSide_, kMaxRasterPixels);
}

bool PictureTextures::Known(const ImageKey& key) {
    return images_.Find(key) || prepared_.Contains(key) || uploads_.Has(key);
}

void PictureTextures::Prepare(const std::string& svgFile, float drawW, float drawH) {
    if (!(drawW > 0) || !(drawH > 0) || broken_.count(svgFile)) return;
    const SvgRaster r = PickRaster(svgFile, drawW, drawH);
    const ImageKey key{svgFile, r.step};
    if (Known(key)) return;
    if (!workers_.Request(svgFile, r.width, r.height, r.step)) return;
    // What is asked for now is for the next view: pictures prepared before it go first.
    const size_t pending = workers_.PendingBytes() + uploads_.Bytes();
    prepared_.ShrinkTo(pending < kPreparingBytes ? kPreparingBytes - pending : 0);
}

Tex* PictureTextures::Raster(const std::string& svgFile, float drawW, float drawH, float* rasterScale) {
    if (broken_.count(svgFile)) return nullptr;
    float nw = 100, nh = 100;
    const SvgRaster r = PickRaster(svgFile, drawW, drawH, &nw, &nh);
    ImageKey key{svgFile, r.step};
    Tex* t = images_.Find(key);
    if (!t) {
        if (std::optional<Tex> ready = prepared_.Remove(key)) t = &images_.Insert(key, *ready, ready->Bytes());
    }
    if (!t) {
        if (std::optional<Tex> tex = uploads_.Finish(key)) {
            ++madeWhenDrawn_;
            if (tex->texture) t = &images_.Insert(key, *tex, tex->Bytes());
        }
    }
    if (t) t->drawnInFrame = frame_;
    if (!t) {
        ++madeWhenDrawn_;
        RasterResult made = workers_.Take(svgFile, r.width, r.height);
        std::string error = made.error;
        Tex tex = made.surface ? maker_.Make(made.surface, &error, made.opaque) : Tex{};
        workers_.Finish(made);
        if (!tex.texture) {
            SDL_Log("picture not drawn: %s (%s)", svgFile.c_str(), error.c_str());
            broken_.insert(svgFile);
            return nullptr;
        }
        tex.drawnInFrame = frame_;
        t = &images_.Insert(key, tex, tex.Bytes());
    }
    if (rasterScale) *rasterScale = float(t->w) / nw;
    return t;
}

void PictureTextures::Prepared(const ImageKey& key, Tex tex) {
    if (tex.texture) prepared_.Insert(key, tex, tex.Bytes());
}

void PictureTextures::StartUploads(std::vector<std::pair<std::string, RasterResult>> ready) {
    for (auto& [file, made] : ready) {
        ImageKey key{file, made.tag};
        if (Known(key)) {
            workers_.Finish(made);
            continue;
        }
        if (made.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {  // converted, and made whole
            std::string error;
            Prepared(key, maker_.Make(made.surface, &error, made.opaque));
            workers_.Finish(made);
            continue;
        }
        uploads_.Start(std::move(key), made);
    }
}

void PictureTextures::BeginFrame() {
    ++frame_;
    workers_.RunSlice(kRasterSecondsPerFrame);
    size_t budget = kUploadBytesPerFrame;
    const auto done = [this](const ImageKey& key, Tex tex) { Prepared(key, tex); };
    while (budget > 0) {
        // Taken from the workers as the uploads need them: a surface waiting here is memory.
        if (uploads_.Empty()) StartUploads(workers_.TakeReady(budget));
        if (uploads_.Empty()) break;
        budget = uploads_.UploadBand(budget, done);
    }
}

void PictureTextures::FinishPreparing() {
    for (;;) {
        workers_.WaitIdle();
        auto ready = workers_.TakeReady(~size_t(0));
        if (ready.empty()) break;
        StartUploads(std::move(ready));
    }
    uploads_.FinishAll([this](const ImageKey& key, Tex tex) { Prepared(key, tex); });
}

void PictureTextures::Release() {
    uploads_.Release();
    prepared_.Clear();
    images_.Clear();
}

}  // namespace eng::render
