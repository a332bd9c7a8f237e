/*
 * A finger is either the pointer, passed straight to the sink, or an entry in others_, whose moves
 * are dropped and whose press is held back. FingerUp starts the delivery, whether the pointer or a
 * waiting finger lifts last.
 */
#include "engine/app/TouchTaps.h"

#include <algorithm>

namespace eng {

void TouchTaps::FingerDown(int64_t finger, float x, float y) {
    if (!pointerHeld_) {
        pointerHeld_ = true;
        pointer_ = finger;
        sink_.down(x, y);
        return;
    }
    others_.push_back({finger, x, y, x, y, false});
}

void TouchTaps::FingerMove(int64_t finger, float x, float y) {
    if (pointerHeld_ && finger == pointer_) sink_.move(x, y);
}

void TouchTaps::FingerUp(int64_t finger, float x, float y) {
    if (pointerHeld_ && finger == pointer_) {
        pointerHeld_ = false;
        sink_.up(x, y);
        DeliverLifted();
        return;
    }
    auto it =
        std::find_if(others_.begin(), others_.end(), [&](const Finger& f) { return f.id == finger && !f.lifted; });
    if (it == others_.end()) return;  // a finger this never saw go down
    it->lifted = true;
    it->upX = x;
    it->upY = y;
    // Indexes stay valid because others_ only grows until DeliverLifted has used and cleared this
    // list. With B then C waiting and C lifting first, it holds 1, 0.
    liftOrder_.push_back(size_t(it - others_.begin()));
    if (!pointerHeld_) DeliverLifted();
}

void TouchTaps::DeliverLifted() {
    for (size_t i : liftOrder_) {
        const Finger& f = others_[i];
        sink_.down(f.downX, f.downY);
        sink_.up(f.upX, f.upY);
    }
    liftOrder_.clear();
    // Fingers still down stay waiting; the indexes of the lifted ones are gone with them.
    others_.erase(std::remove_if(others_.begin(), others_.end(), [](const Finger& f) { return f.lifted; }),
                  others_.end());
}

}  // namespace eng
