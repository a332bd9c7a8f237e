#pragma once
// Where the random-tap campaign starts: saved states along the story (the flags and bag of a player
// who got that far, and the rooms open to them), and from them every screen of the game: the title,
// the story pages, the tutorial, each room and close-up, the hint screen, the video gate, game over
// and the clear screen.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/services/UserData.h"

using SavedKeys = std::vector<std::pair<std::string, int>>;

struct StoryPoint {
    const char* name;
    SavedKeys keys;
    std::vector<int> rooms;
};

inline const std::vector<StoryPoint>& StoryPoints() {
    static const std::vector<StoryPoint> points = [] {
        auto add = [](StoryPoint p, const char* name, std::initializer_list<const char*> flags, SavedKeys ints) {
            p.name = name;
            for (const char* k : flags) p.keys.push_back({k, 1});
            p.keys.insert(p.keys.end(), ints.begin(), ints.end());
            return p;
        };
        std::vector<StoryPoint> p;
        p.push_back({"a new game", {{"TutorialFinish", 1}, {"GameStart", 1}}, {1, 2, 3, 4, 5}});
        p.push_back(add(p.back(), "the garden open",
                        {"GetItemHandkerchief",    "UseItemHandkerchief", "GetItemWater",          "GetItemButtonAsh",
                         "ItemSynthesis4Get",      "UseItemButtonAsh",    "ShelfButtonQuestClear", "OnClickTeaPot",
                         "LowShelfDoorOpen",       "RaccoonAnimationEnd", "RaccoonMove",           "GetItemRod",
                         "WindowBottomQuestClear", "GetItemRamen",        "UseItemRamen",          "UseItemRod",
                         "OnClickTrapBefore",      "OnClickTrap",         "OnClickTrapEnd",        "DoorQuestClear"},
                        {{"Item1", 8}, {"Item2", 15}, {"ItemCount", 2}}));
        p.back().rooms = {1, 2, 3, 4, 5, 6, 7};
        p.push_back(add(p.back(), "the bear",
                        {"GetItemSickle", "UseItemSickle1", "UseItemSickle2", "UseItemSickle3", "UseItemSickle4",
                         "GetItemSword", "UseItemSword", "ShelfDoorQuestClear", "GetItemFishbowl", "UseItemFishbowl",
                         "GoldfishAnimationEnd", "GetItemFire", "UseItemFire", "GetItemGrilledFish", "VisitedR6"},
                        {{"useCount", 4}, {"Item1", 12}, {"Item2", 15}, {"ItemCount", 2}}));
        p.back().rooms = {4, 6, 7};
        p.push_back(add(p.back(), "the attic open",
                        {"UseItemFish", "BattleEnd", "GetItemHairRestorer", "GetItemWood", "GetItemLeaf", "UseItemLeaf",
                         "WoodBoxQuestClear", "GetItemScissors", "UseItemHairTonic", "GetItemHair",
                         "SynthesisItemBrush", "ItemSynthesis18Get", "GetItemInk", "UseItemInk", "GetItemBall",
                         "UseItemBall", "GetItemPropeller", "UseItemPropeller"},
                        {{"Item1", 23}, {"Item2", 25}, {"ItemCount", 2}}));
        p.back().rooms = {1, 2, 3, 4, 5, 6, 7, 8};
        p.push_back(add(
            p.back(), "the last lock",
            {"ToolBoxQuestClear", "OnClickToolBox", "GetItemMagnet", "UseItemMagnet", "GetItemKey", "UseItemKey",
             "GetItemBar", "UseItemBar", "GetItemGold", "UseItemGold", "GetItemDish", "UseItemDish", "OnClickShouji"},
            {{"Item1", 0},
             {"Item2", 0},
             {"ItemCount", 0},
             {"MouseBoxQuestNumber1", 6},
             {"MouseBoxQuestNumber2", 2},
             {"MouseBoxQuestNumber3", 3}}));
        p.back().rooms = {1, 2, 8};
        p.push_back(add(p.back(), "the treasure found",
                        {"MouseBoxQuestClear", "OnClickMouseBox", "OnClickBook", "GetItemBag"},
                        {{"Item1", 27}, {"ItemCount", 1}}));
        p.back().rooms = {1, 8};
        return p;
    }();
    return points;
}

// Every other flag of the saved state holds a value no flag can have, the bag and the lock panels
// hold numbers out of range: what an edited or damaged store may give the game.
inline void Damage(const SavedKeys& keys) {
    bool odd = false;
    for (auto& [key, value] : keys)
        if (value == 1 && (odd = !odd)) UserData::SetInt(key, 7);
    for (auto& [key, value] : SavedKeys{{"Item1", 99},
                                        {"Item2", -3},
                                        {"Item4", 27},
                                        {"ItemCount", 9},
                                        {"ItemMax", -1},
                                        {"MouseBoxQuestNumber2", 57},
                                        {"WindowBottomQuestNumber1", -2},
                                        {"DoorQuestNumber3", 40},
                                        {"ShelfDoorQuestNumber4", 9},
                                        {"StandQuestAnswer5", 3},
                                        {"useCount", -8}})
        UserData::SetInt(key, value);
}

// One start of the campaign: a scene loaded on a saved state, the game screen in a room, or a
// close-up opened there as its room would open it.
struct MonkeyStart {
    std::string name;
    SavedKeys keys;
    std::string scene;
    int room = 0;         // the room the game screen (or the screen it returns to) keeps
    std::string closeUp;  // "Dish" opens Prefabs/Room<room>/Detail_Dish
};

// The close-ups of the built content by room, so that a new one is tapped without being listed here.
inline std::vector<std::pair<int, std::string>> CloseUps(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::pair<int, std::string>> out;
    for (int room = 1; room <= 8; ++room) {
        fs::path dir = fs::path(contentDir) / "Prefabs" / ("Room" + std::to_string(room));
        std::error_code ec;
        for (auto& f : fs::directory_iterator(dir, ec)) {
            std::string stem = f.path().stem().string();
            if (f.path().extension() == ".json" && stem.rfind("Detail_", 0) == 0) out.push_back({room, stem.substr(7)});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The starts in a fixed order. pass picks, for each close-up, another of the story points where its
// room is open, so that repeated passes see the close-ups at different stages.
inline std::vector<MonkeyStart> MonkeyStarts(const std::string& contentDir, int pass) {
    const auto& points = StoryPoints();
    const StoryPoint &fresh = points.front(), &bear = points[2], &treasure = points.back();
    SavedKeys cleared = treasure.keys;
    cleared.push_back({"GameClear", 1});
    std::vector<MonkeyStart> s;
    s.push_back({"the title, first start", {}, "TitleScene"});
    s.push_back({"the title, a begun game", points[1].keys, "TitleScene"});
    s.push_back({"the title, third visit", {{"PlayCount", 2}}, "TitleScene"});
    s.push_back({"the opening pages", {}, "MangaScene"});
    s.push_back({"the tutorial", {}, "GameScene", 1});
    for (const StoryPoint& p : points) {
        for (int room : p.rooms)
            s.push_back({std::string(p.name) + ", room " + std::to_string(room), p.keys, "GameScene", room});
        s.push_back({std::string(p.name) + ", the hint screen", p.keys, "HintScene", p.rooms.front()});
    }
    for (auto& [room, closeUp] : CloseUps(contentDir)) {
        std::vector<const StoryPoint*> open;
        for (const StoryPoint& p : points)
            if (std::find(p.rooms.begin(), p.rooms.end(), room) != p.rooms.end()) open.push_back(&p);
        const StoryPoint& p = open.empty() ? fresh : *open[pass % open.size()];
        s.push_back({std::string(p.name) + ", close-up " + closeUp, p.keys, "GameScene", room, closeUp});
    }
    s.push_back({"the video gate", bear.keys, "MovieAdBeforeScene", 7});
    s.push_back({"game over", bear.keys, "GameOverScene", 7});
    s.push_back({"the ending pages", cleared, "MangaScene"});
    s.push_back({"the clear screen", cleared, "ClearScene"});
    return s;
}
