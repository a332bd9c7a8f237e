#pragma once
// Fingers on a touch screen to the world's single pointer, as a phone's game sees taps. The first
// finger down is the pointer until it lifts. A finger that goes down while another holds the
// pointer is a tap of its own: its press (where it went down) and release (where it lifted) are
// delivered once it has lifted and the pointer is free, in the order the fingers lifted. So two
// fingers tapping in one frame are two taps in that frame, as two mouse clicks in one frame are.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class TouchTaps {
public:
    // Positions in output pixels.
    struct Sink {
        std::function<void(float, float)> down, up, move;
    };
    explicit TouchTaps(Sink sink) : sink_(std::move(sink)) {}

    void FingerDown(int64_t finger, float x, float y);
    void FingerMove(int64_t finger, float x, float y);
    void FingerUp(int64_t finger, float x, float y);

private:
    struct Finger {
        int64_t id;
        float downX, downY, upX, upY;
        bool lifted;
    };
    void DeliverLifted();

    Sink sink_;
    bool pointerHeld_ = false;
    int64_t pointer_ = 0;
    std::vector<Finger> others_;  // in the order they went down; lifted ones wait for the pointer
    std::vector<size_t> liftOrder_;
};

}  // namespace eng
