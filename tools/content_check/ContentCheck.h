#pragma once
// Checks the game's content: every view and scene loads, has no key the loader does not read
// (named with its object), every picture, component, button handler and animation it names exists, and every name a controller declares (objects of its view,
// sprites, tap-text keys, clips) is there. The clips are those the controllers declare and those
// of the tap-text table.
#include <map>
#include <set>
#include <string>
#include <vector>

std::vector<std::string> CheckContent(const std::string& contentDir);

// The tap-text keys the controllers of each view declare, by view path ("Prefabs/Room1/Room1").
std::map<std::string, std::set<std::string>> DeclaredTapTexts(const std::string& contentDir);
