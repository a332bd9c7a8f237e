/*
 * Turns the rows of HintTable into one map per language, keyed by stage and built on first use,
 * and looks up a stage's texts there for HintManager.
 */
#include "game/hints/HintSetting.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/framework/Language.h"
#include "game/hints/HintTable.h"

namespace {
std::map<int, HintSettingBase> Build(bool japanese) {
    std::map<int, HintSettingBase> table;
    // A stage listed twice would keep its later row.
    for (const HintRow& r : HintRows())
        table[r.stage] = japanese ? HintSettingBase{r.firstJa, r.secondJa, r.answerJa}
                                  : HintSettingBase{r.firstEn, r.secondEn, r.answerEn};
    return table;
}
}  // namespace

const std::map<int, HintSettingBase>& HintSetting::hintSetting() {
    static const auto table = Build(true);
    return table;
}

const std::map<int, HintSettingBase>& HintSetting::hintSetting_Overseas() {
    static const std::map<int, HintSettingBase> table;
    return table;
}

const std::map<int, HintSettingBase>& HintSetting::english() {
    static const auto table = Build(false);
    return table;
}

// Outside Japanese the empty overseas map misses first, then the English one answers. Stage 18
// misses in both, is logged and yields three empty strings, so callers need no null check.
HintSettingBase HintSetting::GetHintData(int hintID) const {
    const auto& table = IsJapanese() ? hintSetting() : hintSetting_Overseas();
    auto it = table.find(hintID);
    if (it != table.end()) return it->second;
    if (!IsJapanese()) {
        auto en = english().find(hintID);
        if (en != english().end()) return en->second;
    }
    SDL_Log("no hint for stage %d", hintID);
    return {};
}

REGISTER_COMPONENT(HintSetting);
