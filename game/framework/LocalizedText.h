#pragma once
// A text box whose English wording is given beside the Japanese one in the view file.
#include <string>

#include "engine/core/Object.h"

class LocalizedText : public eng::Component {
public:
    explicit LocalizedText(std::string english) : english_(std::move(english)) {}
    void Awake() override;

private:
    std::string english_;
};
