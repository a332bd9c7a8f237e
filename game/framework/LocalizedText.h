#pragma once
// A text box whose English wording is given beside the Japanese one in the view file.
#include <string>

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

class LocalizedText : public eng::Component {
public:
    explicit LocalizedText(std::string english) : english_(std::move(english)) {}
    static constexpr const char* kConfigKeys[] = {"en"};  // what FromConfig reads
    static std::unique_ptr<eng::Component> FromConfig(const nlohmann::json& config);
    // Applied as the view is built, so a view prepared before it is shown has its wording.
    void OnAttached() override;

private:
    std::string english_;
};
