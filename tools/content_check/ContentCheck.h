#pragma once
// Checks the game's content: every view and scene loads, every picture, component, button handler
// and clip it names exists, and every object a controller looks up is in its view.
#include <string>
#include <vector>

std::vector<std::string> CheckContent(const std::string& contentDir, const std::vector<std::string>& clipNames);
