/*
 * Draws sprites, plain rectangles and text through Graphics, sizes hit areas and turns pointer
 * events into button clicks. The Draw methods share one scheme: size times absolute scale times
 * toPixels gives a rectangle centred on the context's px and py. A button carries its pressed
 * state and last click time from one pointer event to the next.
 */
#include "engine/core/Components.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

std::function<bool(Button&)> Button::globalGuard;

void HitArea::Size(float* w, float* h) const {
    *w = width;
    *h = height;
    // Unless both sides are positive, both are replaced: 80 by 0 on a 50 by 40 sprite gives 50 by
    // 40.
    if (*w > 0 && *h > 0) return;
    if (auto* s = GetObject()->GetComponent<Sprite>()) {
        *w = s->width;
        *h = s->height;
    } else if (auto* r = GetObject()->GetComponent<ColorRect>()) {
        *w = r->width;
        *h = r->height;
    } else if (auto* t = GetObject()->GetComponent<Text>()) {
        *w = t->width;
        *h = t->height;
    } else {
        *w = *h = 100;
    }
}

void Button::OnPointer(PointerKind k) {
    switch (k) {
        case PointerKind::Down: pressed_ = interactable; break;
        case PointerKind::Up:
        case PointerKind::Exit: pressed_ = false; break;
        case PointerKind::Click: {
            if (!interactable) return;
            if (guarded) {
                if (globalGuard && !globalGuard(*this)) return;
                double now = GetWorld().UnscaledTime();
                // Neither a click refused by the global guard nor one ignored here moves
                // lastClick_, so rapid tapping does not prolong the wait.
                if (now - lastClick_ < kRepeatGuard) return;
                lastClick_ = now;
            }
            // Listeners may rebind or destroy this button: run a copy.
            auto listeners = onClick;
            for (auto& fn : listeners) fn();
            break;
        }
        default: break;
    }
}

void Sprite::Draw(const DrawContext& c) const {
    if (!asset || color.a <= 0) return;
    float w = width * std::fabs(c.sx) * c.toPixels, h = height * std::fabs(c.sy) * c.toPixels;
    Color tint = color;
    if (c.pressed) tint = {tint.r * 0.82f, tint.g * 0.82f, tint.b * 0.82f, tint.a};
    // A frame keeps its corners at their own size and stretches only its edges and middle.
    if (asset->slices.Any() && c.angle == 0) {
        c.g.DrawImageSliced(asset->file, {c.px - w / 2, c.py - h / 2, w, h}, asset->slices,
                            std::min(std::fabs(c.sx), std::fabs(c.sy)) * c.toPixels, tint);
        return;
    }
    // The size above uses absolute scales, so a negative scale reaches the picture only through
    // these flip flags.
    c.g.DrawImage(asset->file, {c.px - w / 2, c.py - h / 2, w, h}, c.angle, tint, c.sx < 0, c.sy < 0);
}

void ColorRect::Draw(const DrawContext& c) const {
    if (color.a <= 0) return;
    float w = width * std::fabs(c.sx) * c.toPixels, h = height * std::fabs(c.sy) * c.toPixels;
    c.g.FillRect({c.px - w / 2, c.py - h / 2, w, h}, color);
}

void Text::Draw(const DrawContext& c) const {
    // A zero sy must leave here, since the box below divides by it.
    if (text.empty() || c.sy == 0) return;
    float w = width * std::fabs(c.sx) * c.toPixels, h = height * std::fabs(c.sy) * c.toPixels;
    // Laid out in the object's own units, so every window size shows the same lines.
    TextBox box = Box();
    // The text is scaled by sy alone, so the width makes up the difference: width 100 with sx 2
    // and sy 1 lays out in 200 units, matching w.
    box.width *= std::fabs(c.sx / c.sy);
    box.padX *= std::fabs(c.sx / c.sy);
    c.g.DrawTextBox(text, box, std::fabs(c.sy) * c.toPixels, color, {c.px - w / 2, c.py - h / 2, w, h}, c.angle);
}

}  // namespace eng
