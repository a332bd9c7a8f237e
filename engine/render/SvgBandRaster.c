// SDL2_image's SVG parser and rasteriser (nanosvg, the same source as the library's), with a band
// of rows rasterised on its own: where pictures are made on the main thread one picture may not
// take a whole frame. A band's pixels are the ones the whole picture has there: the rasteriser
// steps each edge's x in fixed point from where the edge starts, so an edge that begins above the
// band is started at the x its steps give at the band's top, not at its exact x there.
#include "engine/render/SvgBandRaster.h"

#include <SDL.h>

// The C library's functions as SDL2_image compiles the rasteriser: through SDL's (strncpy becomes
// SDL_strlcpy), so that it parses and draws exactly as the library does.
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#ifndef FLT_MAX
#define FLT_MAX 3.402823466e+38F
#endif
#undef HAVE_STDIO_H

#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"

struct EscapeSvg {
    NSVGimage* image;
    NSVGrasterizer* rasterizer;
};

EscapeSvg* escape_svg_parse(char* text) {
    EscapeSvg* svg = (EscapeSvg*)SDL_calloc(1, sizeof(EscapeSvg));
    if (!svg) return NULL;
    svg->image = nsvgParse(text, "px", 96.0f);  // as SDL2_image parses
    svg->rasterizer = nsvgCreateRasterizer();
    if (!svg->image || !svg->rasterizer || svg->image->width <= 0.0f || svg->image->height <= 0.0f) {
        escape_svg_delete(svg);
        return NULL;
    }
    return svg;
}

void escape_svg_delete(EscapeSvg* svg) {
    if (!svg) return;
    if (svg->image) nsvgDelete(svg->image);
    if (svg->rasterizer) nsvgDeleteRasterizer(svg->rasterizer);
    SDL_free(svg);
}

float escape_svg_width(const EscapeSvg* svg) { return svg->image->width; }
float escape_svg_height(const EscapeSvg* svg) { return svg->image->height; }

// The centre of subsample row k, as the rasteriser computes it.
static float ScanY(int k) { return (float)k + 0.5f; }

// The first subsample row whose centre is at or below y (never above the picture's first).
static int FirstScanAtOrBelow(float y) {
    int k = y > 0.5f ? (int)ceilf(y - 0.5f) : 0;
    while (k > 0 && ScanY(k - 1) >= y) --k;
    while (ScanY(k) < y) ++k;
    return k;
}

static void InsertActive(NSVGactiveEdge** active, NSVGactiveEdge* z) {
    if (*active == NULL) {
        *active = z;
    } else if (z->x < (*active)->x) {
        z->next = *active;
        *active = z;
    } else {
        NSVGactiveEdge* p = *active;
        while (p->next && p->next->x < z->x) p = p->next;
        z->next = p->next;
        p->next = z;
    }
}

// nsvg__rasterizeSortedEdges for the rows [top, bottom) of the picture, into r->bitmap whose first
// row is the picture's row top; edges are in the picture's subsample rows.
static void RasteriseEdgesInBand(NSVGrasterizer* r, float scale, NSVGcachedPaint* cache, char fillRule, int top,
                                 int bottom) {
    NSVGactiveEdge* active = NULL;
    int e = 0, y, s;
    const int maxWeight = (255 / NSVG__SUBSAMPLES);
    const int firstScan = top * NSVG__SUBSAMPLES;
    int xmin, xmax;

    // The edges the whole picture's pass holds after the subsample row above the band.
    if (firstScan > 0) {
        const float above = ScanY(firstScan - 1);
        for (; e < r->nedges && r->edges[e].y0 <= above; ++e) {
            NSVGedge* edge = &r->edges[e];
            const int start = FirstScanAtOrBelow(edge->y0);
            if (!(edge->y1 > ScanY(start)) || !(edge->y1 > above)) continue;
            NSVGactiveEdge* z = nsvg__addActive(r, edge, ScanY(start));
            if (z == NULL) break;
            z->x += (firstScan - 1 - start) * z->dx;
            InsertActive(&active, z);
        }
    }

    for (y = top; y < bottom; y++) {
        memset(r->scanline, 0, r->width);
        xmin = r->width;
        xmax = 0;
        for (s = 0; s < NSVG__SUBSAMPLES; ++s) {
            const float scany = ScanY(y * NSVG__SUBSAMPLES + s);
            NSVGactiveEdge** step = &active;
            while (*step) {
                NSVGactiveEdge* z = *step;
                if (z->ey <= scany) {
                    *step = z->next;
                    nsvg__freeActive(r, z);
                } else {
                    z->x += z->dx;
                    step = &((*step)->next);
                }
            }
            for (;;) {
                int changed = 0;
                step = &active;
                while (*step && (*step)->next) {
                    if ((*step)->x > (*step)->next->x) {
                        NSVGactiveEdge* t = *step;
                        NSVGactiveEdge* q = t->next;
                        t->next = q->next;
                        q->next = t;
                        *step = q;
                        changed = 1;
                    }
                    step = &(*step)->next;
                }
                if (!changed) break;
            }
            while (e < r->nedges && r->edges[e].y0 <= scany) {
                if (r->edges[e].y1 > scany) {
                    NSVGactiveEdge* z = nsvg__addActive(r, &r->edges[e], scany);
                    if (z == NULL) break;
                    InsertActive(&active, z);
                }
                e++;
            }
            if (active != NULL) nsvg__fillActiveEdges(r->scanline, r->width, active, maxWeight, &xmin, &xmax, fillRule);
        }
        if (xmin < 0) xmin = 0;
        if (xmax > r->width - 1) xmax = r->width - 1;
        if (xmin <= xmax)
            nsvg__scanlineSolid(&r->bitmap[(y - top) * r->stride] + xmin * 4, xmax - xmin + 1, &r->scanline[xmin], xmin,
                                y, 0.0f, 0.0f, scale, cache);
    }
}

static void ClearEdges(NSVGrasterizer* r) {
    nsvg__resetPool(r);
    r->freelist = NULL;
    r->nedges = 0;
}

// Edges in the picture's pixels to subsample rows, sorted as the rasteriser wants them.
static void PrepareEdges(NSVGrasterizer* r) {
    int i;
    for (i = 0; i < r->nedges; i++) {
        r->edges[i].y0 *= NSVG__SUBSAMPLES;
        r->edges[i].y1 *= NSVG__SUBSAMPLES;
    }
    if (r->nedges != 0) qsort(r->edges, r->nedges, sizeof(NSVGedge), nsvg__cmpEdge);
}

// Whether the shape can touch the rows [top, bottom): its tight bounds, widened by what a stroke
// adds beyond its path (half its width, more at miter joins and square caps) and a pixel of slack.
static int ShapeMayTouch(const NSVGshape* shape, float scale, int top, int bottom) {
    float reach = 1.0f;
    if (shape->stroke.type != NSVG_PAINT_NONE) {
        const float miter = shape->miterLimit > 1.5f ? shape->miterLimit : 1.5f;
        reach += 0.5f * shape->strokeWidth * scale * miter;
    }
    return shape->bounds[1] * scale - reach < (float)bottom && shape->bounds[3] * scale + reach > (float)top;
}

// The rows [top, bottom) of the picture at scale, premultiplied, as nsvgRasterize has them before
// it takes the alpha out.
static void RasteriseRows(EscapeSvg* svg, float scale, unsigned char* dst, int width, int stride, int top, int bottom) {
    NSVGrasterizer* r = svg->rasterizer;
    NSVGshape* shape;
    NSVGcachedPaint cache;
    int i;

    r->bitmap = dst;
    r->width = width;
    r->height = bottom;
    r->stride = stride;
    if (width > r->cscanline) {
        r->cscanline = width;
        r->scanline = (unsigned char*)realloc(r->scanline, width);
        if (r->scanline == NULL) return;
    }
    for (i = 0; i < bottom - top; i++) memset(&dst[i * stride], 0, width * 4);

    for (shape = svg->image->shapes; shape != NULL; shape = shape->next) {
        if (!(shape->flags & NSVG_FLAGS_VISIBLE) || !ShapeMayTouch(shape, scale, top, bottom)) continue;
        if (shape->fill.type != NSVG_PAINT_NONE) {
            ClearEdges(r);
            nsvg__flattenShape(r, shape, scale);
            PrepareEdges(r);
            nsvg__initPaint(&cache, &shape->fill, shape->opacity);
            RasteriseEdgesInBand(r, scale, &cache, shape->fillRule, top, bottom);
        }
        if (shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * scale) > 0.01f) {
            ClearEdges(r);
            nsvg__flattenShapeStroke(r, shape, scale);
            PrepareEdges(r);
            nsvg__initPaint(&cache, &shape->stroke, shape->opacity);
            RasteriseEdgesInBand(r, scale, &cache, NSVG_FILLRULE_NONZERO, top, bottom);
        }
    }
    r->bitmap = NULL;
    r->width = r->height = r->stride = 0;
}

int escape_svg_band_margin_above(int top) { return top < 2 ? top : 2; }
int escape_svg_band_margin_below(int bottom, int height) { return bottom < height ? 1 : 0; }

void escape_svg_rasterise_band(EscapeSvg* svg, float scale, int width, int height, int top, int bottom,
                               unsigned char* dst, int stride) {
    // The alpha is taken out and the transparent edge pixels given their neighbours' colour (the
    // defringe) over the band with two rows above it and one below: the defringe looks one row
    // up and down, and only from the picture's third row on, counted from the buffer's first.
    const int from = top - escape_svg_band_margin_above(top);
    const int to = bottom + escape_svg_band_margin_below(bottom, height);
    RasteriseRows(svg, scale, dst, width, stride, from, to);
    nsvg__unpremultiplyAlpha(dst, width, to - from, stride);
}
