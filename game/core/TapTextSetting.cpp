/*
 * Copies the tap text tables into maps by key and answers a key with the row for the current
 * language. The Japanese map decides which keys exist; the overseas map only replaces some of its
 * rows. A static initialiser registers the component under its name.
 */
#include "game/core/TapTextSetting.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/core/Initializer.h"
#include "game/core/TapTextTable.h"

TapTextSetting::TapTextSetting() {
    for (const TapTextRow& r : TapTextRows()) {
        TapTextSettingBase b;
        b.roomNumber = r.room;
        b.text = r.japanese;
        b.se = r.se;
        b.continuation = r.continuation;
        tapTextSetting[r.key] = b;
        english[r.key] = r.english;
    }
    for (const TapTextRow& r : OverseasTapTextRows()) {
        TapTextSettingBase b;
        b.roomNumber = r.room;
        b.text = r.english;
        b.se = r.se;
        b.continuation = r.continuation;
        tapTextSetting_Overseas[r.key] = b;
    }
}

TapTextSettingBase TapTextSetting::GetTapTextData(const std::string& textID, bool* found) const {
    TapTextSettingBase row;
    auto ja = tapTextSetting.find(textID);
    // This check comes first in both languages, so a key present only in the overseas table counts
    // as missing.
    if (ja == tapTextSetting.end()) {
        SDL_Log("tap text not in the table: %s", textID.c_str());
        if (found) *found = false;
        row.id = textID;
        return row;
    }
    if (found) *found = true;
    if (IsJapanese()) {
        row = ja->second;
    } else {
        auto os = tapTextSetting_Overseas.find(textID);
        if (os != tapTextSetting_Overseas.end()) {
            row = os->second;
        } else {
            // Same paging, sound and icon as Japanese play; only the words are English.
            row = ja->second;
            // The constructor fills both maps from the same rows, so the key is there. Outside
            // Japanese, GetItemWater keeps room 1 and item_get but reads "Got a wet handkerchief."
            row.text = english.at(textID);
        }
    }
    row.id = textID;
    return row;
}

static const bool kTapTextSettingRegistered = [] {
    eng::Resources::RegisterComponent("TapTextSetting", [](const nlohmann::json&) {
        return std::unique_ptr<eng::Component>(new TapTextSetting());
    });
    return true;
}();
