#pragma once
// The tap-text table: the short messages of the text box, with continuation pages K + "Continuation" + n.
#include <map>
#include <string>

#include "engine/core/Object.h"

struct TapTextSettingBase {
    std::string id;
    int roomNumber = 0;
    std::string text;
    std::string iconImage;
    std::string se;
    bool continuation = false;
};

class TapTextSetting : public eng::Component {
public:
    TapTextSetting();
    // A copy of the row in the current language; `found` is false (and logged) for a missing key.
    TapTextSettingBase GetTapTextData(const std::string& textID, bool* found = nullptr) const;
    bool Has(const std::string& textID) const { return tapTextSetting.count(textID) > 0; }

    std::map<std::string, TapTextSettingBase> tapTextSetting;           // Japanese
    std::map<std::string, TapTextSettingBase> tapTextSetting_Overseas;  // other languages
    std::map<std::string, std::string> english;                         // English text where no overseas row exists
};
