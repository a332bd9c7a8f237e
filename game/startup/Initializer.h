#pragma once
// The one-time set-up of a run, on the boot scene: time scale, language, push registration, the
// objects kept across scenes (advertising, rewarded video, fade overlay, sound).
#include <string>

#include "engine/core/Object.h"
#include "game/framework/Language.h"

class Initializer : public eng::Component {
public:
    static bool isInitialized;
    // The text language, which start-up decides; it lives with the localized texts (Language).
    static inline std::string& language = Language::current;
    // "ja" or "en" from the command line or the settings; empty: the system's preferred locale.
    static std::string languageOption;

    void Awake() override;
};

// Waits for the set-up and then loads the first scene ("TitleScene" unless told otherwise).
class BootManager : public eng::Component {
public:
    static std::string firstScene;
    void Awake() override;

private:
    eng::Routine WaitForSetUp();
};
