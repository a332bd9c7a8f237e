#pragma once
// How a text lays out in its box, for views that size their frames to their texts.
#include <string>

#include "engine/render/Graphics.h"

namespace eng {

// In reference units, laid out exactly as DrawTextBox lays it out (wrapped, shrunk to fit). A box
// of height 0 gives the height the text needs at the box's width.
struct TextExtent {
    float size = 0;               // the size it is drawn at
    float width = 0, height = 0;  // of its lines, without the box's padding
    int lines = 0;
};
TextExtent MeasureTextBox(const std::string& utf8, const TextBox& box);

}  // namespace eng
