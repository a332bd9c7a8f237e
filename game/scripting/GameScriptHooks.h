#pragma once
// The game's part of the play-script runner: store, rooms, bag, clips and events.
#include <string>
#include <vector>

#include "engine/app/ScriptRunner.h"

class GameScriptHooks : public eng::ScriptHooks {
public:
    // A fade runs or a scripted animation plays: what `settle` waits for, in scripts and unit tests.
    static bool GameBusy();

    // The clips and events a script checks are recorded only while its hooks exist.
    GameScriptHooks();
    ~GameScriptHooks() override;

    bool Busy() override { return GameBusy(); }
    std::optional<eng::ScriptResult> Command(const std::vector<std::string>& w) override;
    bool IsGameCommand(const std::vector<std::string>& w) const override;
    std::string Usage() const override;

private:
    std::vector<std::string> played_;
};
