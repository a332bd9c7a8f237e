#pragma once
// Receives the advertising events of rewarded videos and interstitials on the main thread.
#include "engine/core/Object.h"

class VideoScript : public eng::Component {
public:
    void OnEnable() override;
};
