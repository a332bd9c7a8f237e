/*
 * Fits popup contents into one column by measuring every row first, then placing them.
 * StackOnFrame takes the tallest live object of each row through RowHeight, sums these with gaps
 * and margins into the frame's new height, and then walks down from the top, centring the objects
 * of a row on one line. OneLabelSize and LabelOf work on button labels apart from that pass.
 */
#include "game/framework/PopupColumn.h"

#include <algorithm>

#include "engine/core/Components.h"
#include "engine/render/TextMeasure.h"

namespace {

// The height the object takes in its row; a text box is first fitted to its text.
float RowHeight(eng::Object* o) {
    if (auto* t = o->GetComponent<eng::Text>()) {
        eng::TextBox box = t->Box();
        box.height = 0;
        const eng::TextExtent e = eng::MeasureTextBox(t->text, box);
        // The shrink rules need the box to hold the lines at the size they are measured at.
        t->height = std::max(t->fontSize, e.height) + 2 * t->padY + 2;
        return t->height * o->scale.y;
    }
    if (auto* s = o->GetComponent<eng::Sprite>()) return s->height * o->scale.y;
    if (auto* r = o->GetComponent<eng::ColorRect>()) return r->height * o->scale.y;
    return 0;
}

}  // namespace

void StackOnFrame(const eng::ObjRef& frameRef, const std::vector<PopupRow>& rows, float minHeight,
                  PopupMargins margins) {
    eng::Object* frame = frameRef.Get();
    auto* sprite = frame ? frame->GetComponent<eng::Sprite>() : nullptr;
    if (!sprite) return;
    std::vector<float> heights;
    float total = margins.top + margins.bottom;
    for (const PopupRow& row : rows) {
        float h = 0;
        for (const eng::ObjRef& ref : row.objects)
            if (eng::Object* o = ref.Get()) h = std::max(h, RowHeight(o));
        heights.push_back(h);
        total += h + (&row == &rows.front() ? 0 : row.gapAbove);
    }
    const float height = std::max(total, minHeight);
    const float oldHeight = sprite->height;
    sprite->height = height;
    // A hit area follows the frame only if it matched the sprite's old height, which is why that
    // height is saved before being overwritten.
    if (auto* hit = frame->GetComponent<eng::HitArea>(); hit && hit->height == oldHeight) hit->height = height;
    // The column is centred by total, not by height, so extra height from minHeight is shared
    // above and below. With margins 124 and 92 and one row of 84, total is 300 and the row's top
    // lies at 150 - 124 = 26 above the frame's centre.
    float y = frame->position.y + total / 2 - margins.top;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) y -= rows[i].gapAbove;
        for (const eng::ObjRef& ref : rows[i].objects)
            if (eng::Object* o = ref.Get()) o->position.y = y - heights[i] / 2;
        y -= heights[i];
    }
}

void OneLabelSize(const std::vector<eng::ObjRef>& labels) {
    // A start value above real font sizes: with no live label nothing is smaller, so the second
    // loop changes nothing.
    float size = 1e9f;
    for (const eng::ObjRef& ref : labels)
        if (auto* t = ref.Component<eng::Text>()) size = std::min(size, eng::MeasureTextBox(t->text, t->Box()).size);
    for (const eng::ObjRef& ref : labels)
        if (auto* t = ref.Component<eng::Text>(); t && size < t->fontSize) t->fontSize = size;
}

eng::ObjRef LabelOf(const eng::ObjRef& button) {
    eng::Object* b = button.Get();
    return b ? eng::ObjRef(b->Find("Label")) : eng::ObjRef();
}
