#pragma once
// Press feedback of a button, set up from its view: shrink while held (type 0), or a pressed
// picture from the second room atlas (types 1 to 3). It binds its press and release handlers on
// its own object the first time it is enabled; they run whether or not the lock takes the press.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Object.h"
#include "game/framework/NameList.h"

class ButtonAction : public eng::Component, public DeclaresNames {
public:
    int actionType = 0;      // 0 scale, 1 shelf button, 2 wooden-box button buttonNumber, 3 buttonName
    float scale = 100;       // resting scale (type 0)
    std::string buttonName;  // resting sprite (type 3)
    int buttonNumber = 0;    // in the sprite name (type 2)

    static constexpr const char* kConfigKeys[] = {"actionType", "scale", "buttonName",
                                                  "buttonNumber"};  // what FromConfig reads
    static std::unique_ptr<eng::Component> FromConfig(const nlohmann::json& config);
    void OnEnable() override;
    void DeclareNames(NameList& names) override;

    void ActionType();
    void ActionType1();
    void ActionType2(int _buttonNumber);
    void ActionType3();

private:
    void BindSprites();
    std::string RestSprite() const;  // types 1 to 3
    bool bound_ = false;
};
