/*
 * Sizes SVG pictures, reads the stretch borders they carry, and rasterises them through SDL_image.
 * Size and borders come from a small scan of the root start tag rather than a full XML parse:
 * RootSvgAttributes gathers the attributes, and ParseSvgSize and ParseSvgSlices interpret them.
 * File-based queries pass through Info, which parses a file on first request and then answers from
 * a map shared under a mutex. Choosing a raster size is pure arithmetic and touches neither the
 * files nor that map.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/render/Graphics.h"
#include "engine/render/RenderDetail.h"

namespace eng {
namespace render {

// Shrinks the corner scale when opposite borders would overlap in dst, and never enlarges it. With
// left + right = 40, cornerScale 1 and dst.w = 30, fit is 0.75, provided the height allows as
// much. The 1e-3 floor avoids dividing by zero when a picture has no borders.
float SlicedPictureScale(const RectF& dst, const Insets& slices, float cornerScale) {
    const float fit = std::min({1.0f, dst.w / std::max(1e-3f, (slices.left + slices.right) * cornerScale),
                                dst.h / std::max(1e-3f, (slices.top + slices.bottom) * cornerScale)});
    return cornerScale * fit;
}

// Sizes are the native size times whole powers of kSvgSizeStep, so nearby draw sizes share a
// raster. The larger of the two ratios decides: 100 x 100 drawn at 150 x 50 needs scale 1.5.
SvgRaster PickSvgRaster(float nativeW, float nativeH, float drawW, float drawH, int maxSide, int64_t maxPixels) {
    SvgRaster r;
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    if (!(nativeW > 0) || !(nativeH > 0) || !(drawW > 0) || !(drawH > 0)) return r;
    const double scale = std::max(double(drawW) / nativeW, double(drawH) / nativeH);
    const double logStep = std::log(double(kSvgSizeStep));
    // The epsilon keeps float noise on an exact step (such as the native size) on that step.
    int step = int(std::ceil(std::log(scale) / logStep - 1e-4));
    step = std::clamp(step, -200, 200);
    // Rounds up, but forgives float noise: 100.0004 gives 100, not 101. A very thin picture keeps
    // at least one pixel each way.
    auto dims = [&](int k, int* w, int* h) {
        const double s = std::pow(double(kSvgSizeStep), k);
        *w = std::max(1, int(std::ceil(nativeW * s - 1e-3)));
        *h = std::max(1, int(std::ceil(nativeH * s - 1e-3)));
    };
    int w, h;
    // Both sides are recomputed from one step, so lowering it to meet the limits keeps the
    // proportions. The area is multiplied in 64 bits to avoid overflow. At step -200 the search
    // ends even if a limit is still exceeded.
    dims(step, &w, &h);
    while (step > -200 && (w > maxSide || h > maxSide || int64_t(w) * h > maxPixels)) dims(--step, &w, &h);
    r.step = step;
    r.width = w;
    r.height = h;
    return r;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A number in decimal notation at p (an optional minus, digits, a point, an exponent), as
// std::from_chars reads one; through strtof, since the web build's standard library has no
// floating-point from_chars (the game never changes the C locale). The end of the number, or null.
const char* ReadFloat(const char* p, const char* end, float* out) {
    const char* q = p;
    if (q < end && *q == '-') ++q;
    // A sign inside the number counts only right after an exponent letter, so "10-5" ends after
    // "10".
    while (q < end && (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == 'e' || *q == 'E' ||
                       ((*q == '-' || *q == '+') && q > p && (q[-1] == 'e' || q[-1] == 'E'))))
        ++q;
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(p, q);
    char* stop = nullptr;
    const float v = std::strtof(text.c_str(), &stop);
    if (stop == text.c_str()) return nullptr;
    *out = v;
    // strtof may use less than was gathered: for "2em" the scan takes "2e", strtof reads 2, and
    // the returned end leaves "em" for the caller to see as the unit.
    return p + (stop - text.c_str());
}

// A positive length in px or without a unit; other units and percentages do not count.
std::optional<float> ParseLength(std::string_view s) {
    s = Trim(s);
    float v = 0;
    const char* end = ReadFloat(s.data(), s.data() + s.size(), &v);
    if (!end || !(v > 0) || !std::isfinite(v)) return std::nullopt;
    std::string_view unit = Trim(std::string_view(end, s.data() + s.size() - end));
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// Takes four numbers separated by spaces or commas; "0 0 24,12" gives 24 x 12. The origin is read
// only to get past it, and w and h are written only on success.
bool ParseViewBox(std::string_view s, float* w, float* h) {
    float v[4];
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (float& x : v) {
        while (p < end && (IsSpace(*p) || *p == ',')) ++p;
        const char* next = ReadFloat(p, end, &x);
        if (!next) return false;
        p = next;
    }
    if (!(v[2] > 0) || !(v[3] > 0) || !std::isfinite(v[2]) || !std::isfinite(v[3])) return false;
    *w = v[2];
    *h = v[3];
    return true;
}

// Skips the prolog (declaration, comments, doctype) and returns the root start tag's attributes.
bool RootSvgAttributes(const std::string& text, std::map<std::string, std::string>* attrs) {
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        i = text.find('<', i);
        if (i == std::string::npos) return false;
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i + 4);
            if (i == std::string::npos) return false;
            i += 3;
        } else if (text.compare(i, 2, "<?") == 0) {
            i = text.find("?>", i + 2);
            if (i == std::string::npos) return false;
            i += 2;
        } else if (text.compare(i, 2, "<!") == 0) {
            size_t close = text.find('>', i);
            // A doctype with an internal subset has '>' inside its declarations, so its end is
            // sought at "]>". A '[' beyond the first '>' belongs to later text and is ignored.
            size_t subset = text.find('[', i);
            if (subset != std::string::npos && subset < close) close = text.find("]>", subset);
            if (close == std::string::npos) return false;
            i = close + 1;
        } else {
            break;
        }
    }
    ++i;
    size_t nameEnd = i;
    while (nameEnd < n && !IsSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/') ++nameEnd;
    std::string name = text.substr(i, nameEnd - i);
    // Accepts a namespace prefix, as in "x:svg", but not an empty one.
    if (name != "svg" && !(name.size() > 4 && name.compare(name.size() - 4, 4, ":svg") == 0)) return false;
    i = nameEnd;
    for (;;) {
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n) return false;
        if (text[i] == '>' || text[i] == '/') return true;
        size_t a = i;
        while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
        std::string key = text.substr(a, i - a);
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n || text[i] != '=') continue;  // an attribute without a value
        ++i;
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n || (text[i] != '"' && text[i] != '\'')) return false;
        const char quote = text[i++];
        // Searching for the same quote lets a value contain '>', '/' or the other kind of quote.
        // Entities are left undecoded, and a repeated attribute keeps its last value.
        size_t close = text.find(quote, i);
        if (close == std::string::npos) return false;
        (*attrs)[key] = text.substr(i, close - i);
        i = close + 1;
    }
}

}  // namespace

bool ParseSvgSize(const std::string& text, float* width, float* height) {
    std::map<std::string, std::string> attrs;
    if (!RootSvgAttributes(text, &attrs)) return false;
    std::optional<float> w, h;
    if (auto it = attrs.find("width"); it != attrs.end()) w = ParseLength(it->second);
    if (auto it = attrs.find("height"); it != attrs.end()) h = ParseLength(it->second);
    if (w && h) {
        *width = *w;
        *height = *h;
        return true;
    }
    // The viewBox supplies whatever is missing, including lengths rejected for their unit, such as
    // "100%". Width 48 alone with a 24 x 12 viewBox gives height 48 * 12 / 24 = 24.
    float vw, vh;
    auto vb = attrs.find("viewBox");
    if (vb == attrs.end() || !ParseViewBox(vb->second, &vw, &vh)) return false;
    if (w) {
        *width = *w;
        *height = *w * vh / vw;
    } else if (h) {
        *width = *h * vw / vh;
        *height = *h;
    } else {
        *width = vw;
        *height = vh;
    }
    return true;
}

// The order is left, top, right, bottom, separated by white space. Fewer than four numbers or a
// negative one fails and leaves slices untouched.
bool ParseSvgSlices(const std::string& text, Insets* slices) {
    std::map<std::string, std::string> attrs;
    if (!RootSvgAttributes(text, &attrs)) return false;
    auto it = attrs.find("data-slice");
    if (it == attrs.end()) return false;
    Insets in;
    if (std::sscanf(it->second.c_str(), "%f %f %f %f", &in.left, &in.top, &in.right, &in.bottom) != 4) return false;
    if (in.left < 0 || in.top < 0 || in.right < 0 || in.bottom < 0) return false;
    *slices = in;
    return true;
}

// The caller owns the returned surface; null means failure, with the reason in error if given.
SDL_Surface* RasteriseSvg(const std::string& file, int width, int height, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    // The sized SVG loader does not close its stream, so it is closed here on success and failure
    // alike.
    SDL_RWclose(rw);
    if (!s && error) *error = IMG_GetError();
    return s;
}

}  // namespace render

namespace {
struct SvgInfo {
    std::optional<std::pair<float, float>> size;
    Insets slices;
};

// The root element's facts of a file, parsed once.
const SvgInfo& Info(const std::string& svgFile) {
    static std::mutex mutex;
    static std::map<std::string, SvgInfo> cache;
    // Held through reading and parsing too, so a file is parsed once even when threads ask
    // together; the others wait meanwhile.
    std::lock_guard lock(mutex);
    auto it = cache.find(svgFile);
    if (it == cache.end()) {
        SvgInfo info;
        std::ifstream in(svgFile, std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            float w, h;
            if (render::ParseSvgSize(text, &w, &h)) info.size = std::pair{w, h};
            render::ParseSvgSlices(text, &info.slices);
        }
        // Failures are stored as well: a file that could not be opened keeps an empty size, and
        // later changes on disk go unnoticed.
        it = cache.emplace(svgFile, info).first;
    }
    return it->second;  // map nodes stay put
}
}  // namespace

bool SvgNativeSize(const std::string& svgFile, float* width, float* height) {
    const SvgInfo& info = Info(svgFile);
    if (!info.size) return false;
    *width = info.size->first;
    *height = info.size->second;
    return true;
}

Insets SvgSlices(const std::string& svgFile) { return Info(svgFile).slices; }

}  // namespace eng
