// Fingers become the single pointer's presses and releases as taps on a phone do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/TouchTaps.h"

namespace {

// Plays scripted finger events into a TouchTaps and compares the pointer calls it makes, written
// as one string such as "D10 M12 U12", with the expected string. A finger that lands while the
// pointer is held makes no calls until it has lifted and the pointer is free. It then gives a
// press where it landed and a release where it lifted, so down at 50 and up at 55 reads "D50 U55".
// Waiting fingers tap in the order they lift, not the order they landed.
struct Finger {
    char what;  // 'd' down, 'm' move, 'u' up
    int id;
    float x;
};

TEST(TouchTaps, FingersBecomeTapsOfTheOnePointer) {
    struct Case {
        const char* name;
        std::vector<Finger> fingers;
        std::string pointer;  // what the pointer got: D/U/M and the x
    };
    const std::vector<Case> cases = {
        {"one finger", {{'d', 1, 10}, {'m', 1, 12}, {'u', 1, 12}}, "D10 M12 U12"},
        {"two fingers in one frame are two taps",
         {{'d', 1, 10}, {'d', 2, 50}, {'u', 1, 10}, {'u', 2, 50}},
         "D10 U10 D50 U50"},
        {"the second lifted first waits for the first",
         {{'d', 1, 10}, {'d', 2, 50}, {'u', 2, 55}, {'u', 1, 10}},
         "D10 U10 D50 U55"},
        {"three fingers lift in their order",
         {{'d', 1, 1}, {'d', 2, 2}, {'d', 3, 3}, {'u', 3, 3}, {'u', 2, 2}, {'u', 1, 1}},
         "D1 U1 D3 U3 D2 U2"},
        {"a second finger's moves do not move the pointer",
         {{'d', 1, 10}, {'d', 2, 50}, {'m', 2, 60}, {'u', 1, 10}},
         "D10 U10"},
        {"a finger still down after the pointer lifts taps when it lifts",
         {{'d', 1, 10}, {'d', 2, 50}, {'u', 1, 10}, {'u', 2, 51}},
         "D10 U10 D50 U51"},
        {"after the pointer lifts the next finger down is the pointer",
         {{'d', 1, 10}, {'d', 2, 50}, {'u', 1, 10}, {'d', 3, 70}, {'m', 3, 71}, {'u', 3, 71}, {'u', 2, 50}},
         "D10 U10 D70 M71 U71 D50 U50"},
        {"a release never pressed is dropped", {{'u', 4, 10}, {'d', 1, 20}, {'u', 1, 20}}, "D20 U20"},
    };
    for (const Case& c : cases) {
        std::string got;
        // Builds a callback for one letter. The letter is captured by value because the callback
        // outlives this call, while got is shared by reference so that the three callbacks write
        // one string in call order.
        auto note = [&](char what) {
            return [&got, what](float x, float) {
                got += (got.empty() ? "" : " ") + std::string(1, what) + std::to_string(int(x));
            };
        };
        // The callbacks go in as press, release, move, which is not the down, move, up order of
        // the events.
        eng::TouchTaps taps({note('D'), note('U'), note('M')});
        for (const Finger& f : c.fingers) {
            if (f.what == 'd') taps.FingerDown(f.id, f.x, 0);
            if (f.what == 'm') taps.FingerMove(f.id, f.x, 0);
            if (f.what == 'u') taps.FingerUp(f.id, f.x, 0);
        }
        EXPECT_EQ(got, c.pointer) << c.name;
    }
}

}  // namespace
