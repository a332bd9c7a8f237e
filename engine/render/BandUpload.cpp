/*
 * Works through a queue of uploads, each holding a raster and its texture until the last row is
 * copied. UploadBand advances the front entry, while Finish can complete one from any position.
 * Completed entries pass through FinishUpload, which returns the raster to the workers and hands
 * the texture on; Release drops entries without completing them.
 */
#include "engine/render/BandUpload.h"

#include <algorithm>

namespace eng::render {

bool BandUploads::Has(const ImageKey& key) const {
    return std::any_of(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.key == key; });
}

size_t BandUploads::Bytes() const {
    size_t bytes = 0;
    for (const Upload& u : uploads_) bytes += size_t(u.made.surface->pitch) * u.made.surface->h + u.tex.Bytes();
    return bytes;
}

void BandUploads::Start(ImageKey key, RasterResult made) {
    Tex tex = maker_.Empty(made.surface->w, made.surface->h, made.opaque);
    if (!tex.texture) {
        workers_.Finish(made);
        return;
    }
    uploads_.push_back({std::move(key), made, tex, 0});
}

void BandUploads::UploadRows(Upload& u, int rows) {
    SDL_Surface* s = u.made.surface;
    const SDL_Rect band{0, u.rowsDone, s->w, rows};
    // The source pointer skips the rows already copied, so it matches the band's y.
    SDL_UpdateTexture(u.tex.texture, &band, static_cast<const Uint8*>(s->pixels) + size_t(u.rowsDone) * s->pitch,
                      s->pitch);
    u.rowsDone += rows;
}

Tex BandUploads::FinishUpload(std::deque<Upload>::iterator it) {
    // Moved out first, because erase destroys the queue's element.
    Upload u = std::move(*it);
    uploads_.erase(it);
    if (u.rowsDone < u.made.surface->h) UploadRows(u, u.made.surface->h - u.rowsDone);
    workers_.Finish(u.made);
    maker_.PixelsIn(u.tex);
    return u.tex;
}

size_t BandUploads::UploadBand(size_t budget, const std::function<void(const ImageKey&, Tex)>& done) {
    if (uploads_.empty()) return budget;
    Upload& u = uploads_.front();
    const int pitch = u.made.surface->pitch;
    // With a pitch of 4000, a budget of 10000 gives 2 rows; a budget of 0 still gives 1, so the
    // upload advances.
    const int rows = std::clamp(int(budget / size_t(pitch)), 1, u.made.surface->h - u.rowsDone);
    UploadRows(u, rows);
    // The forced row may cost more than the budget; the min stops the unsigned subtraction from
    // wrapping.
    budget -= std::min(budget, size_t(rows) * pitch);
    if (u.rowsDone == u.made.surface->h) {
        // Copied because FinishUpload removes the entry that u refers to.
        const ImageKey key = u.key;
        done(key, FinishUpload(uploads_.begin()));
    }
    return budget;
}

std::optional<Tex> BandUploads::Finish(const ImageKey& key) {
    auto it = std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.key == key; });
    if (it == uploads_.end()) return std::nullopt;
    return FinishUpload(it);
}

void BandUploads::FinishAll(const std::function<void(const ImageKey&, Tex)>& done) {
    while (!uploads_.empty()) {
        const ImageKey key = uploads_.front().key;
        done(key, FinishUpload(uploads_.begin()));
    }
}

void BandUploads::Release() {
    for (Upload& u : uploads_) {
        DestroyTex(u.tex);
        workers_.Finish(u.made);
    }
    uploads_.clear();
}

}  // namespace eng::render
