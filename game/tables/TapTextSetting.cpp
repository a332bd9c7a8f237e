/*
 * Loads the tap-text rows into maps and answers lookups by key in the current language. The
 * constructor files each main row under its Japanese text with the English words in a map beside
 * it, and the overseas rows in a map of their own. GetTapTextData copies the chosen row and stamps
 * the key on it as its id.
 */
#include "game/tables/TapTextSetting.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/framework/Language.h"
#include "game/tables/TapTextTable.h"

namespace {
TapTextSettingBase RowOf(const TapTextRow& r, const char* text) {
    TapTextSettingBase b;
    b.roomNumber = r.room;
    b.text = text;
    b.se = r.se;
    b.continuation = r.continuation;
    return b;
}
}  // namespace

TapTextSetting::TapTextSetting() {
    for (const TapTextRow& r : TapTextRows()) {
        tapTextSetting[r.key] = RowOf(r, r.japanese);
        english[r.key] = r.english;
    }
    for (const TapTextRow& r : OverseasTapTextRows()) tapTextSetting_Overseas[r.key] = RowOf(r, r.english);
}

TapTextSettingBase TapTextSetting::GetTapTextData(const std::string& textID, bool* found) const {
    TapTextSettingBase row;
    auto ja = tapTextSetting.find(textID);
    if (ja == tapTextSetting.end()) {
        SDL_Log("tap text not in the table: %s", textID.c_str());
        if (found) *found = false;
        // A miss still carries the key asked for. Its room is 0, which the lock results use too,
        // so found is what tells a miss apart.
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
            row.text = english.at(textID);
        }
    }
    row.id = textID;
    return row;
}

REGISTER_COMPONENT(TapTextSetting);
