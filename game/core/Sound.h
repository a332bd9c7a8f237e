#pragma once
// The game's sound service: music, effects and voices, each played by its own player object under
// the kept object "Sound", and the sound switch remembered under "Sound_enable".
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class SoundPlayer;

class Sound {
public:
    static eng::ObjRef parent;
    static std::map<std::string, SoundPlayer*> BGM;
    static std::map<std::string, SoundPlayer*> SE;
    static std::map<std::string, SoundPlayer*> Voice;
    static float masterVolume;
    static bool isLipAnimation;
    static bool isInitialized;

    static void Initialize();
    static void PlayBGM(const std::string& fileName, float volume);
    static void StopBGM(float fadeTime);
    static void PlaySE(const std::string& fileName, float volume);
    static void StopSE(const std::string& fileName);
    static void StopAllSE();
    static void PlayVoice(const std::string& characterName, const std::string& fileName, float volume);
    static void StopVoice(const std::string& characterName);
    static void StopAllVoice();
    static void StopAllSound();
    static void SetSoundEnable();
    static void SetSoundDisable();
    static bool isEnable() { return _isEnable; }

    // Every clip started since the last call, in order (play scripts check them).
    static std::vector<std::string> TakeStartedClips();
    static void ResetForTests();

private:
    static bool _isEnable;
};
