/*
 * Keeps the game held while a lost-fight clip plays and lets go when it ends. The clip's events
 * call the hooks registered in the constructor, and holding_ remembers that a hold is open.
 * EndAnimation closes it normally, ChangeSceneGameOver ends it by leaving the room, and Update
 * steps in when the clip stops without calling either.
 */
#include "game/rooms/room7/GameOverAnimationController.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/gamescreen/GameManager.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(GameOverAnimationController);

GameOverAnimationController::GameOverAnimationController() {
    Hooks(this, {
                    {"StartAnimation", &GameOverAnimationController::StartAnimation},
                    {"EndAnimation", &GameOverAnimationController::EndAnimation},
                    {"ChangeSceneGameOver", &GameOverAnimationController::ChangeSceneGameOver},
                    {"SetSoundStupid", &GameOverAnimationController::SetSoundStupid},
                    {"ShowText", &GameOverAnimationController::ShowText},
                    {"HideText", &GameOverAnimationController::HideText},
                });
}

void GameOverAnimationController::Awake() { gameManager = GameManager::Find(); }

bool GameOverAnimationController::ClipPlays() const {
    const eng::Animator* a = Animator();
    // A missing Animator counts as not playing, so a hold cannot wait for a clip that will never
    // run.
    return a && a->IsPlaying();
}

void GameOverAnimationController::Update(float dt) {
    // The base update goes first, so a hook it runs can clear holding_ before the check below.
    AnimationHooks::Update(dt);
    if (!holding_ || ClipPlays()) return;
    SDL_Log("a game-over clip stopped without letting go of the game; letting go now");
    EndAnimation();
}

bool GameOverAnimationController::NeedsFrame() const {
    // Frames are also requested when the clip has stopped with the hold still open, since Update
    // needs one to release it.
    return AnimationHooks::NeedsFrame() || (holding_ && !ClipPlays());
}

void GameOverAnimationController::OnDestroy() {
    AnimationHooks::OnDestroy();  // gives back this clip's hold
    holding_ = false;
}

void GameOverAnimationController::StartAnimation() {
    holding_ = true;
    UserData::isAnimation.Hold(this);
}

void GameOverAnimationController::EndAnimation() {
    holding_ = false;
    UserData::isAnimation.Release(this);
}

void GameOverAnimationController::ChangeSceneGameOver() {
    // Cleared first so that Update does not take the leaving clip for one that broke off.
    holding_ = false;
    UserData::SetFlag("OnClickSwitch", false);
    UserData::SetFlag("GetItemSkull", false);
    LeaveForTheVideoGate();
}

void GameOverAnimationController::SetSoundStupid() { Sound::PlaySE("stupid", 1); }
