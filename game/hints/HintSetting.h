#pragma once
// The hint table: for each of the 17 stages a first hint, a second hint and the answer.
#include <map>
#include <string>

#include "engine/core/Object.h"

struct HintSettingBase {
    std::string hintFirst;
    std::string hintSecond;
    std::string answer;
};

class HintSetting : public eng::Component {
public:
    static constexpr int kStageCount = 17;
    // A copy of the stage's row in the current language; English where the overseas table has none.
    HintSettingBase GetHintData(int hintID) const;

    static const std::map<int, HintSettingBase>& hintSetting();           // Japanese
    static const std::map<int, HintSettingBase>& hintSetting_Overseas();  // other languages (no rows)
    static const std::map<int, HintSettingBase>& english();
};
