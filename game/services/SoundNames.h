#pragma once
#include <string>
#include <vector>

// Every clip the game plays by name: music, the tap-text sounds and the effects of rooms and screens.
std::vector<std::string> GameClipNames();
