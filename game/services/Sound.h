#pragma once
// The game's sound service: music, effects and voices, each played by its own player object under
// the kept object "Sound", and the sound switch remembered under "Sound_enable".
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class SoundPlayer : public eng::Component {
public:
    static constexpr float autoDestroyWait = 0.5f;
    static constexpr float clipRetryWait = 0.5f;
    // Starts the clip (a missing clip plays nothing and the player removes itself at its first check).
    void Play(const std::string& clipPath, float volume, bool isLoop);
    void FadeOut(float fadeTime);
    void Stop();
    bool IsPlaying() const;
    void OnDestroy() override;

    std::string clip;
    float volume = 1;
    bool loop = false;
    float duration = 0;  // seconds; 0 for a missing clip

private:
    eng::Routine AutoDestroy();
    // A tune whose clip is not there yet (the web page fetches the clips after the title is shown)
    // starts when it arrives.
    eng::Routine WaitForClip();
    // A tune whose decode ahead is not done yet (a slow machine, a short fade) starts when it is,
    // a few frames late, rather than holding up the frame that plays it.
    eng::Routine WaitForDecode();
    void StartChannel(void* chunk);
    void HaltChannel();
    // Lets go of the clip it started, whose decoded sound may then be freed.
    void ReleaseClip();
    std::string file_;  // of the clip started
    int channel_ = -1;
    void* chunk_ = nullptr;  // the Mix_Chunk playing on channel_
    double startTime_ = 0;
};

class Sound {
public:
    static eng::ObjRef parent;
    static std::map<std::string, eng::ObjRef> BGM;
    static std::map<std::string, eng::ObjRef> SE;
    static std::map<std::string, eng::ObjRef> Voice;
    static float masterVolume;
    static bool isLipAnimation;
    static bool isInitialized;

    static void Initialize();
    static void PlayBGM(const std::string& fileName, float volume);
    static void StopBGM(float fadeTime);
    // Starts decoding a tune ahead, so the screen that plays it next does not decode it in its
    // first frame (35-45 ms, 36-72 ms in a browser); kept until played. On a thread of its own, or
    // where there are no threads a few milliseconds of each frame (TuneDecoder). A tune played
    // before its decode is done starts when it is.
    static void PrepareBGM(const std::string& fileName);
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

    // Opens the audio device (a silent one when headless); false when there is none (sound then
    // keeps its players and timing but is not heard).
    static bool OpenDevice();
    static void CloseDevice();
    // Every clip started since the last call, in order, while recording is on: play scripts and
    // tests check them. Off by default, so a played game keeps no such list.
    static std::vector<std::string> TakeStartedClips();
    // Decoded clips no player holds are kept up to this many bytes (a piece of music is about
    // 5 MB); one freed is decoded again when next played.
    static constexpr size_t kIdleClipBytes = size_t(2) << 20;
    // Bytes of decoded sound held now (tests and benchmarks).
    static size_t DecodedClipBytes();
    // Clips decoded so far where they were played, in the frame that started them (tests).
    static int FrameDecodes();
    static void RecordStartedClips(bool on);
    static void ResetForTests();

private:
    static void ApplyListenerVolume();
    static bool _isEnable;
};
