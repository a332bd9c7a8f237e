#pragma once
// Lays a popup out as one column on its paper frame, from the top down: each row at the height its
// content needs (a text box at the height of its laid-out lines, a picture or button at its own), with
// even gaps, and the frame grown or shrunk about its centre to hold them. A popup so laid out looks
// composed whatever the line count of its text in either language.
#include <vector>

#include "engine/core/Object.h"

struct PopupRow {
    std::vector<eng::ObjRef> objects;  // side by side, sharing the row's centre line
    float gapAbove = 0;                // space above the row (below the frame's top margin for the first)
};

struct PopupMargins {
    float top = 0;     // frame top to the first row: the frame's header strip and the paper above the content
    float bottom = 0;  // the last row to the frame's bottom edge
};

// The paper note frame (thin wooden strip on top, shadow under the paper).
inline constexpr PopupMargins kPaperNoteMargins{124, 92};

// Moves the rows' objects in y only and sets the frame's height (and its hit area's, when it has
// one of its own size). A frame that must cover what lies under it keeps at least minHeight, its
// rows centred on it. Dead handles are skipped.
void StackOnFrame(const eng::ObjRef& frame, const std::vector<PopupRow>& rows, float minHeight = 0,
                  PopupMargins margins = kPaperNoteMargins);

// Draws every label at the size the most crowded of them fits at (down to its box's floor), so the
// buttons of one popup read alike.
void OneLabelSize(const std::vector<eng::ObjRef>& labels);
// The "Label" text of a button (an empty handle when it has none).
eng::ObjRef LabelOf(const eng::ObjRef& button);
