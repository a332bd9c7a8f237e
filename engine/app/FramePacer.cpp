#include "engine/app/FramePacer.h"

#include <algorithm>

namespace eng {

double FramePacer::Due(double idleNow) const {
    if (!Asleep()) return last_ + kFrame;
    // Woken by input (idle 0) the frame runs at once, though never sooner than the usual pace.
    return last_ + std::max(kFrame, idleNow - kFrame);
}

FramePacer::Step FramePacer::Start(double now) {
    const double elapsed = std::max(0.0, now - last_);
    Step s{};
    if (Asleep()) {
        s.dt = static_cast<float>(kFrame);
        s.idlePassed = std::max(0.0, elapsed - kFrame);
    } else {
        s.dt = static_cast<float>(std::min(elapsed, kMaxStep));
        s.idlePassed = 0;
    }
    last_ = now;
    idleAfter_ = 0;
    return s;
}

}  // namespace eng
