/*
 * Records which clips the game asks to start: music, effects and voices go into one list in call
 * order, which TakeStartedClips hands over and empties. The on/off choice is kept through
 * UserData, read by Initialize and written by the two setters.
 */
#include "game/core/Sound.h"

#include <SDL.h>

#include "game/core/UserData.h"

eng::ObjRef Sound::parent;
std::map<std::string, SoundPlayer*> Sound::BGM;
std::map<std::string, SoundPlayer*> Sound::SE;
std::map<std::string, SoundPlayer*> Sound::Voice;
float Sound::masterVolume = 1.0f;
bool Sound::isLipAnimation = false;
bool Sound::isInitialized = false;
bool Sound::_isEnable = true;

namespace {
std::vector<std::string> g_started;
std::string g_bgm;
}

void Sound::Initialize() {
    if (isInitialized) return;
    // With nothing stored the default of 1 means on; any stored value but 1 means off.
    _isEnable = UserData::GetIntDefault("Sound_enable", 1) == 1;
    isInitialized = true;
}

void Sound::PlayBGM(const std::string& fileName, float) {
    // Repeating the current track adds nothing, but after StopBGM the same name is recorded again.
    if (g_bgm == fileName) return;
    g_bgm = fileName;
    g_started.push_back(fileName);
}
void Sound::StopBGM(float) { g_bgm.clear(); }
void Sound::PlaySE(const std::string& fileName, float) { g_started.push_back(fileName); }
void Sound::StopSE(const std::string&) {}
void Sound::StopAllSE() {}
void Sound::PlayVoice(const std::string&, const std::string& fileName, float) { g_started.push_back(fileName); }
void Sound::StopVoice(const std::string&) {}
void Sound::StopAllVoice() {}
void Sound::StopAllSound() {
    StopBGM(0.5f);
    StopAllSE();
    StopAllVoice();
}
void Sound::SetSoundEnable() {
    _isEnable = true;
    SDL_Log("音出る");
    UserData::SetInt("Sound_enable", 1);
}
void Sound::SetSoundDisable() {
    _isEnable = false;
    SDL_Log("音出ない");
    UserData::SetInt("Sound_enable", 0);
}

std::vector<std::string> Sound::TakeStartedClips() {
    auto v = std::move(g_started);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    g_started.clear();
    return v;
}
void Sound::ResetForTests() {
    g_started.clear();
    g_bgm.clear();
    isInitialized = false;
    _isEnable = true;
}
