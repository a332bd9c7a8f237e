#pragma once
// A text box whose English wording is given beside the Japanese one in the view file.
#include <string>

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

class LocalizedText : public eng::Component {
public:
    explicit LocalizedText(std::string english) : english_(std::move(english)) {}
    static std::unique_ptr<eng::Component> FromConfig(const nlohmann::json& config);
    void Awake() override;

private:
    std::string english_;
};
