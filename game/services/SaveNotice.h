#pragma once
// Tells the player, once, when progress cannot be saved and why, and again when it is saved again:
// a strip across the top of the screen for a few seconds, over every scene, and a log line. It
// watches the save store's status once a frame; it never blocks a tap.
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/PrefStore.h"

class SaveNotice : public eng::Component {
public:
    static constexpr float kShowSeconds = 6;

    // The kept notice object "SaveNotice" with its strip "SaveNoticeBox" and text "SaveNoticeText".
    static void Create(eng::World& world);
    // What the player reads about a status (None: saving works again), in the game's language.
    static std::string Message(eng::SaveProblem problem, bool japanese);
    // The store's status, or the platform storage's when the store itself saves.
    static eng::SaveStatus Status(const eng::PrefStore& store);

    SaveNotice() { wantsUpdate_ = true; }
    void Update(float dt) override;
    // While the strip is up (it goes at a time), or the save status has news to tell.
    bool NeedsFrame() const override;

private:
    void Show(const std::string& text);
    eng::SaveProblem told_ = eng::SaveProblem::None;
    double hideAt_ = -1;
};
