#pragma once
// A world on the built content with an in-memory store, stepped exactly like the headless game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "game/framework/BlackOutController.h"
#include "game/services/Analytics.h"
#include "game/gamescreen/GameManager.h"
#include "game/scripting/GameScriptHooks.h"
#include "game/startup/Initializer.h"
#include "game/services/Sound.h"
#include "game/startup/Startup.h"
#include "game/services/UserData.h"

// Only the in-memory store, for tests of saved values without a world.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = eng::MakeMemoryPrefStore();
        UserData::SetStore(store_.get());
    }
    void TearDown() override { UserData::SetStore(nullptr); }
    std::unique_ptr<eng::PrefStore> store_;
};

class GameFixture : public ::testing::Test {
public:
    void SetUp() override {
        store = eng::MakeMemoryPrefStore();
        UserData::SetStore(store.get());
        UserData::ResetRuntimeValues();
        GameManager::isPushReload = false;
        Sound::ResetForTests();
        Sound::RecordStartedClips(true);
        Analytics::RecordSentEvents(true);
        Initializer::language = "Japanese";
        resources = std::make_unique<eng::Resources>(ESCAPE_CONTENT_DIR);
        world = std::make_unique<eng::World>(resources.get());
        Startup::CreateKeptObjects(*world);
    }
    void TearDown() override {
        Sound::RecordStartedClips(false);
        Analytics::RecordSentEvents(false);
        world.reset();
        UserData::SetStore(nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0f / 60.0f);
            store->Commit();
        }
    }
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    // The play scripts' `settle`: no fade or scripted animation, every view set up and quiet.
    void Settle() {
        std::string why;
        if (!eng::Settle(
                *world, GameScriptHooks::GameBusy,
                [this] {
                    Step();
                    return true;
                },
                &why))
            ADD_FAILURE() << "the game did not settle within 60 s: " << why;
    }
    // Loads a scene and runs until it is set up and settled.
    void EnterScene(const std::string& scene) {
        world->LoadScene(scene);
        Step(3);
        Settle();
    }
    GameManager* EnterGame(bool tutorialDone = true) {
        if (tutorialDone) UserData::SetFlag("TutorialFinish", true);
        world->LoadScene("GameScene");
        Step(3);
        Settle();
        return GameManager::Find();
    }
    // A press and release at the centre of the object's hit area, delivered next frame.
    void Tap(const std::string& name) {
        eng::Object* o = nullptr;
        for (eng::Object* c : world->FindAll(name))
            if (c->ActiveInHierarchy()) o = c;
        ASSERT_NE(o, nullptr) << name;
        float x, y;
        world->HitCentre(o, &x, &y);
        world->QueuePointerDown(x, y);
        world->QueuePointerUp(x, y);
        Step();
    }
    bool Active(const std::string& name) {
        for (eng::Object* c : world->FindAll(name))
            if (c->ActiveInHierarchy()) return true;
        return false;
    }

    std::unique_ptr<eng::PrefStore> store;
    std::unique_ptr<eng::Resources> resources;
    std::unique_ptr<eng::World> world;
};
