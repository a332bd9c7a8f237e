#pragma once
// Drawing back end: an SDL2 window (hardware renderer where there is one, software otherwise) or a
// headless offscreen software surface. Works in output pixels, top-left origin; the engine maps its
// reference canvas onto these pixels.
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

enum class TextAlign { Left, Center, Right };

struct GraphicsConfig {
    bool headless = false;
    int width = 540;    // window size (or offscreen surface size when headless), in pixels
    int height = 960;
    std::string title = "escape";
    std::string fontFile;   // empty: find a Japanese-capable font through fontconfig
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
    virtual void EndFrame() = 0;  // present (window) / no-op (headless)

    // Letterbox clip: drawing outside it is cut. nullopt clears the clip.
    virtual void SetClip(std::optional<RectF> clip) = 0;

    // An SVG file rasterised for the size it is drawn at (cached by file and size bucket), stretched to
    // dst, rotated by angleDeg clockwise about the centre of dst, tinted by tint (alpha multiplies).
    // A file that cannot be loaded draws nothing and is logged once, naming the file.
    // flipX / flipY mirror the picture (an object turned round by a negative scale).
    virtual void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint,
                           bool flipX = false, bool flipY = false) = 0;

    virtual void FillRect(const RectF& dst, Color color) = 0;

    // UTF-8 text in the box: wrapped at the box width (and at '\n'), aligned horizontally,
    // centred vertically, rotated like DrawImage. Cached by (text, pixel size, colour, wrap width).
    virtual void DrawText(const std::string& utf8, float pixelSize, Color color, TextAlign align,
                          const RectF& box, float angleDeg) = 0;

    // Writes what was drawn in the last frame (BeginFrame..EndFrame) as PNG.
    virtual bool SavePng(const std::string& file) = 0;

    // Diagnostics for benchmarks and tests.
    virtual size_t CachedTextureCount() const = 0;
};

// The size an SVG file declares (width/height attributes, else its viewBox), in its own units.
// Parses the file once and caches the answer. Returns false when the file cannot be read.
bool SvgNativeSize(const std::string& svgFile, float* width, float* height);

}  // namespace eng
