#pragma once
// Drawing back end: an SDL2 window (hardware renderer where there is one, software otherwise) or a
// headless offscreen software surface. Works in output pixels, top-left origin; the engine maps its
// reference canvas onto these pixels.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

// A box of whole output pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Widths of a picture's edges, in its own units.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

enum class TextAlign { Left, Center, Right };

// Body text, or the heavier face of titles, headings and button labels.
enum class TextFace { Body, Heading };

// A text box in reference units. Its text is laid out (wrapped, and shrunk when it still does not
// fit) at these units whatever the window size, so every window shows the same lines.
struct TextBox {
    float size = 48;
    float minSize = 0;  // smallest size the text may shrink to; 0 or >= size: never shrinks
    TextFace face = TextFace::Body;
    TextAlign align = TextAlign::Center;
    float width = 0, height = 0;  // 0: no wrapping / no height limit
    float padX = 0, padY = 0;     // kept clear inside the box on each side
    auto operator<=>(const TextBox&) const = default;
};

// How a window draws: through SDL's accelerated renderer (the GPU path), or by the game's own
// software blitters straight into the window's surface. Automatic takes the software path when the
// only accelerated renderer computes on the CPU (OpenGL on a software rasteriser) or there is none.
enum class RenderPath { Automatic, Software, Gpu };

struct GraphicsConfig {
    bool headless = false;
    RenderPath renderPath = RenderPath::Automatic;  // a window's
    int width = 540;                                // window size (or offscreen surface size when headless), in pixels
    int height = 960;
    std::string title = "escape";
    std::string fontFile;  // empty: find a Japanese-capable font through fontconfig
    // Folder of rasterised pictures kept between runs; empty: none.
    std::string pictureCacheFolder;
    uint64_t pictureCacheBytes = uint64_t(64)
                                 << 20;  // on disk (every picture of the game at one size packs to about 8 MB)
};

class Graphics {
public:
    // Returns nullptr and fills *error when the back end cannot start.
    static std::unique_ptr<Graphics> Create(const GraphicsConfig& config, std::string* error);
    virtual ~Graphics() = default;

    // Size of the drawable area in pixels (window drawable size, not the monitor's).
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // Resize the headless surface; windows resize through the user.
    virtual void Resize(int width, int height) = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Begins a frame that draws only box again over the pixels of the frame before, which the
    // window keeps (its software path): what is drawn is clipped to box, and only box is cleared and
    // presented. False when the last frame's pixels are not kept: nothing is begun.
    virtual bool BeginFrameIn(Color /*clear*/, const PixelBox& /*box*/) { return false; }
    // The next frame is drawn and presented whole, whatever changed (the window was exposed).
    virtual void DrawWholeNextFrame() {}
    // The next frame is drawn to be read back by SavePng (a screenshot), not to be shown: the
    // window's GPU path draws it into a texture it keeps instead of its back buffer, whose pixels
    // are gone once presented, and presents nothing.
    virtual void KeepNextFrame() {}
    virtual void EndFrame() = 0;  // present (window) / no-op (headless)

    // Letterbox clip: drawing outside it is cut. nullopt clears the clip.
    virtual void SetClip(std::optional<RectF> clip) = 0;

    // An SVG file rasterised for the size it is drawn at (cached by file and size bucket), stretched to
    // dst, rotated by angleDeg clockwise about the centre of dst, tinted by tint (alpha multiplies).
    // A file that cannot be loaded draws nothing and is logged once, naming the file.
    // flipX / flipY mirror the picture (an object turned round by a negative scale).
    virtual void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX = false,
                           bool flipY = false) = 0;

    // A frame by nine slices: the corners of the picture (slices, in its own units) drawn unscaled
    // at cornerScale pixels per unit, its edges stretched along their length and its middle both
    // ways to fill dst. Corners that do not fit dst shrink together.
    virtual void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                                 Color tint) = 0;

    virtual void FillRect(const RectF& dst, Color color) = 0;

    // Pixels that DrawImage with these arguments would wholly overwrite with opaque ones, so that
    // nothing drawn before shows there (the clip aside); empty when unknown. May rasterise the picture.
    virtual PixelBox OpaqueCover(const std::string& /*svgFile*/, const RectF& /*dst*/, float /*angleDeg*/,
                                 Color /*tint*/, bool /*flipX*/, bool /*flipY*/) {
        return {};
    }

    // Starts rasterising the picture for drawing at drawW x drawH pixels on worker threads, so that
    // drawing it later is a copy. What is drawn never depends on it: a picture not ready when it is
    // drawn is waited for or made then. Pictures already at hand are left alone.
    virtual void Prepare(const std::string& /*svgFile*/, float /*drawW*/, float /*drawH*/) {}
    // The same for text as DrawTextBox would draw it at scale pixels per unit: laid out and
    // rendered a few a frame as frames begin, so the frame that first shows it only copies it.
    virtual void PrepareText(const std::string& /*utf8*/, const TextBox& /*box*/, float /*scale*/) {}

    // UTF-8 text laid out in the reference box (see TextBox) and drawn scale pixels per unit into the
    // pixel box dst: aligned horizontally, centred vertically, rotated like DrawImage. Characters the
    // game's face lacks come from the next face of the font chain. Cached by text, box and pixel size;
    // colour is applied when drawn.
    virtual void DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF& dst,
                             float angleDeg) = 0;

    // Body text at pixelSize, wrapped at the pixel box width (and at '\n'), never shrunk.
    void DrawText(const std::string& utf8, float pixelSize, Color color, TextAlign align, const RectF& box,
                  float angleDeg) {
        DrawTextBox(utf8, TextBox{pixelSize, 0, TextFace::Body, align, box.w >= 1 ? box.w : 0, 0, 0, 0}, 1, color, box,
                    angleDeg);
    }

    // Writes what was drawn in the last frame (BeginFrame..EndFrame) as PNG.
    virtual bool SavePng(const std::string& file) = 0;

    // Diagnostics for benchmarks and tests.
    virtual size_t CachedTextureCount() const = 0;
    // Pictures and texts that were not ready when first drawn, so that the drawing frame made them
    // (rasterised, waited for, rendered or turned into a texture), counted since the start.
    struct MadeWhenDrawn {
        size_t pictures = 0, texts = 0;
    };
    virtual MadeWhenDrawn MadeWhenDrawnCount() const { return {}; }
    // Waits for every picture being prepared and makes it and every prepared text ready now.
    virtual void FinishPreparing() {}
    // Whether pictures are being prepared where only frames move them on (no worker threads: a
    // slice of them runs as each frame begins), so that a still screen still wants frames.
    virtual bool PreparingNeedsFrames() const { return false; }
    // That slice, in a frame that draws nothing new.
    virtual void AdvancePreparing() {}
    // Pixel bytes of the cached picture and text textures.
    virtual size_t CachedImageBytes() const { return 0; }
    virtual size_t CachedTextBytes() const { return 0; }
    // Whether frames are drawn by the game's own software blitters (headless, or a window on its
    // software path).
    virtual bool DrawsInSoftware() const { return false; }
    // Seconds the last EndFrame spent handing the frame to the window; 0 headless.
    virtual double PresentSeconds() const { return 0; }
};

// A Graphics that draws nothing and prepares on target (Graphics::Prepare, PrepareText) every
// picture and text drawn through it, at the size it is drawn: a tree drawn through it has what it
// shows made ahead.
std::unique_ptr<Graphics> MakePreparingGraphics(Graphics& target);

// A Graphics that holds a frame's drawing until it ends and then passes it to target, leaving out
// what a later opaque picture or fill wholly covers: the pixels are the same, the copying less.
std::unique_ptr<Graphics> MakeOccludingGraphics(std::unique_ptr<Graphics> target);

// The size an SVG file declares (width/height attributes, else its viewBox), in its own units.
// Parses the file once and caches the answer. Returns false when the file cannot be read.
bool SvgNativeSize(const std::string& svgFile, float* width, float* height);

// The nine-slice edges an SVG file declares on its root element (data-slice="left top right
// bottom", in its own units); none when it declares none.
Insets SvgSlices(const std::string& svgFile);

}  // namespace eng
