#pragma once
// Hooks for a clip that shows a lost fight on its own: it holds the game while it plays and ends
// by leaving for the video gate, clearing the switch and skull flags as it goes. The bear's clips
// use BearAnimationController; this one is for clips that need no command window.
#include "game/rooms/AnimationHooks.h"

class GameManager;

class GameOverAnimationController : public AnimationHooks {
public:
    GameOverAnimationController();
    void Awake() override;
    // A clip that held the game and stopped, or went with its view, without letting go of it
    // (no EndAnimation or ChangeSceneGameOver) lets go all the same.
    void Update(float dt) override;
    bool NeedsFrame() const override;
    void OnDestroy() override;

    void StartAnimation();
    void EndAnimation();
    void ChangeSceneGameOver();
    void SetSoundStupid();
    void ShowText() {}
    void HideText() {}

    GameManager* gameManager = nullptr;  // found when created; nullptr off the game screen

private:
    bool ClipPlays() const;
    bool holding_ = false;  // StartAnimation ran and nothing let go since
};
