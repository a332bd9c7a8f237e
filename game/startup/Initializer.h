#pragma once
// The one-time set-up of a run, on the boot scene: time scale, language, push registration, the
// objects kept across scenes (advertising, rewarded video, fade overlay, sound).
#include <string>

#include "engine/core/Object.h"

class Initializer : public eng::Component {
public:
    static bool isInitialized;
    // The text language: exactly "Japanese" selects the Japanese tables.
    static std::string language;
    // "ja" or "en" from the command line or the settings; empty: the system's preferred locale.
    static std::string languageOption;

    void Awake() override;
};

inline bool IsJapanese() { return Initializer::language == "Japanese"; }

// Waits for the set-up and then loads the first scene ("TitleScene" unless told otherwise).
class BootManager : public eng::Component {
public:
    static std::string firstScene;
    void Awake() override;

private:
    eng::Routine WaitForSetUp();
};
