#include "engine/core/Components.h"

#include "engine/core/World.h"

namespace eng {

std::function<bool(Button&)> Button::globalGuard;

void HitArea::Size(float* w, float* h) const {
    *w = width;
    *h = height;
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

}  // namespace eng
