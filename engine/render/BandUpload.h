#pragma once
// Prepared pictures reach their textures in bands of rows, a bounded amount a frame: a full-screen
// picture's upload costs about 4 ms at 1080 x 1920, too much for one frame on top of a fade's own
// drawing.
#include <deque>
#include <functional>
#include <optional>

#include "engine/render/RasterWorkers.h"
#include "engine/render/Texture.h"

namespace eng::render {

class BandUploads {
public:
    BandUploads(const TextureMaker& maker, RasterWorkers& workers) : maker_(maker), workers_(workers) {}
    BandUploads(const BandUploads&) = delete;
    BandUploads& operator=(const BandUploads&) = delete;

    bool Empty() const { return uploads_.empty(); }
    bool Has(const ImageKey& key) const;
    // Pixel bytes held: the surfaces waiting and their textures.
    size_t Bytes() const;

    // Starts the upload of a prepared ARGB8888 raster; without a texture for it the raster is given
    // back (the picture is made again when drawn, where a failure is reported).
    void Start(ImageKey key, RasterResult made);
    // Uploads up to budget bytes of the oldest upload's rows (at least one row) and returns what is
    // left of the budget; done gets the picture once its last band is in.
    size_t UploadBand(size_t budget, const std::function<void(const ImageKey&, Tex)>& done);
    // Uploads what is left of that picture now; the texture is the caller's.
    std::optional<Tex> Finish(const ImageKey& key);
    // Finishes every upload, oldest first.
    void FinishAll(const std::function<void(const ImageKey&, Tex)>& done);
    // Textures belong to the renderer: destroys them before it goes, and gives the rasters back.
    void Release();

private:
    struct Upload {
        ImageKey key;
        RasterResult made;
        Tex tex;
        int rowsDone = 0;
    };
    void UploadRows(Upload& u, int rows);
    Tex FinishUpload(std::deque<Upload>::iterator it);

    const TextureMaker& maker_;
    RasterWorkers& workers_;
    std::deque<Upload> uploads_;
};

}  // namespace eng::render
