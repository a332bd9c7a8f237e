#pragma once
// The game's part of the play-script runner: store, rooms, bag, clips and events.
#include <string>
#include <vector>

#include "engine/app/App.h"

class GameScriptHooks : public eng::ScriptHooks {
public:
    bool Busy() override;
    std::optional<eng::ScriptResult> Command(const std::vector<std::string>& w) override;
    bool IsGameCommand(const std::vector<std::string>& w) const override;

private:
    std::vector<std::string> played_;
};
