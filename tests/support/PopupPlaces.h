#pragma once
// Every popup of the game, with a screen that opens it and the layer it opens in there.
#include <string>
#include <vector>

struct PopupPlace {
    const char* scene;
    const char* layer;
    const char* popup;
    bool framed;  // drawn on a paper "Frame"
    bool column;  // its rows stacked as a column on the paper
};

inline const std::vector<PopupPlace>& PopupPlaces() {
    static const std::vector<PopupPlace> places = {
        {"TitleScene", "Popup", "Popup_Continue", true, true},
        {"TitleScene", "Popup", "Popup_Review", true, true},
        {"MangaScene", "Popup", "Popup_Synopsis", true, false},
        {"GameScene", "PopupLayer", "Popup_Tutorial1", false, false},
        {"GameScene", "PopupLayer", "Popup_GetItem", true, true},
        {"GameScene", "PopupLayer", "Popup_ItemMax", true, true},
        {"HintScene", "Popup", "Popup_ShowMovie", true, true},
        {"HintScene", "Popup", "Popup_Tutorial1", false, false},
        {"MovieAdBeforeScene", "Popup", "Popup_NoMovie", true, true},
    };
    return places;
}
