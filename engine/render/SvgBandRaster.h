#pragma once
// A parsed SVG picture rasterised a band of rows at a time, with SDL2_image's own rasteriser: the
// bands together are the pixels the library makes of the whole picture at once. C, for the
// rasteriser's source; SvgBands.h is the engine's side.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct EscapeSvg EscapeSvg;

// Parses the picture (the text is changed); NULL when it is not one or has no size.
EscapeSvg* escape_svg_parse(char* text);
void escape_svg_delete(EscapeSvg* svg);
// The picture's size in its own pixels.
float escape_svg_width(const EscapeSvg* svg);
float escape_svg_height(const EscapeSvg* svg);

// The rows a band needs beyond its own: dst of escape_svg_rasterise_band holds the rows from
// top - above to bottom + below.
int escape_svg_band_margin_above(int top);
int escape_svg_band_margin_below(int bottom, int height);
// Rasterises the rows [top, bottom) of the width x height raster at scale as RGBA bytes, straight
// alpha, into dst (stride bytes a row), with the margin rows around them (see above).
void escape_svg_rasterise_band(EscapeSvg* svg, float scale, int width, int height, int top, int bottom,
                               unsigned char* dst, int stride);

#ifdef __cplusplus
}
#endif
