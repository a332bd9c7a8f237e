#pragma once
// A picture with an overseas counterpart (lettering drawn into it), named in the view file.
#include <string>

#include "engine/core/Object.h"

class LocalizedSprite : public eng::Component {
public:
    LocalizedSprite(std::string atlas, std::string sprite) : atlas_(std::move(atlas)), sprite_(std::move(sprite)) {}
    // Applied as the view is built, so a view prepared before it is shown has its picture.
    void OnAttached() override;

private:
    std::string atlas_, sprite_;
};
