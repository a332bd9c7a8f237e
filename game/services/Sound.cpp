#include "game/services/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/services/ClipLength.h"
#include "game/services/TuneDecoder.h"
#include "game/services/UserData.h"

eng::ObjRef Sound::parent;
std::map<std::string, eng::ObjRef> Sound::BGM;
std::map<std::string, eng::ObjRef> Sound::SE;
std::map<std::string, eng::ObjRef> Sound::Voice;
float Sound::masterVolume = 1.0f;
bool Sound::isLipAnimation = false;
bool Sound::isInitialized = false;
bool Sound::_isEnable = true;

namespace {
std::vector<std::string> g_started;
bool g_recordStarted = false;
void Started(const std::string& clip) {
    if (g_recordStarted) g_started.push_back(clip);
}
bool g_deviceOpen = false;

struct Clip {
    Mix_Chunk* chunk = nullptr;
    std::future<Mix_Chunk*> decoding;      // decoded ahead on a thread of its own, taken when played
    std::unique_ptr<TuneDecoder> slicing;  // without threads: decoded ahead a slice a frame
    bool prepared = false;                 // decoded ahead for a screen soon shown: kept until it is played
    float seconds = 0;
    int players = 0;              // live players started on it: its chunk is not freed under them
    unsigned long long used = 0;  // when it was last started, for freeing the longest unused first
};
std::map<std::string, Clip>& Clips() {
    static std::map<std::string, Clip> clips;
    return clips;
}
unsigned long long g_clipUses = 0;
int g_frameDecodes = 0;

// Without threads, the decodes ahead get this much of each frame (the pictures get 8 ms).
constexpr double kSliceSecondsPerFrame = 0.004;

// Decodes the rest of the tune; null when it cannot be (played through the mixer's own load then).
Mix_Chunk* FinishDecoding(TuneDecoder& tune, const std::string& file) {
    while (!tune.Step(1.0)) {}
    if (tune.Failed()) SDL_Log("sound clip %s could not be decoded: %s", file.c_str(), tune.Error().c_str());
    return tune.TakeChunk();
}

// The chunk a decode ahead made, waited for (or, sliced, finished now) if it is still being made.
void TakeDecoded(const std::string& file, Clip& c) {
    Mix_Chunk* chunk = nullptr;
    if (c.decoding.valid()) {
        chunk = c.decoding.get();
    } else if (c.slicing) {
        chunk = FinishDecoding(*c.slicing, file);
        c.slicing.reset();
    } else {
        return;
    }
    if (!chunk) return;
    if (c.chunk)
        Mix_FreeChunk(chunk);
    else
        c.chunk = chunk;
}

bool OnAnyChannel(const Mix_Chunk* chunk) {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    return false;
}

// Frees the chunks of the longest unused clips nobody plays until the idle ones fit the bound.
void TrimIdleClips() {
    size_t idle = 0;
    std::vector<std::pair<unsigned long long, Clip*>> candidates;
    for (auto& [file, clip] : Clips())
        if (clip.chunk && clip.players == 0 && !clip.prepared) {
            idle += clip.chunk->alen;
            candidates.emplace_back(clip.used, &clip);
        }
    std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [used, clip] : candidates) {
        if (idle <= Sound::kIdleClipBytes) break;
        if (OnAnyChannel(clip->chunk)) continue;
        idle -= clip->chunk->alen;
        Mix_FreeChunk(clip->chunk);
        clip->chunk = nullptr;
    }
}

// A clip shorter than its header says (a copy or download cut off) plays as far as it goes; said
// once, when it is first loaded.
// Loaded when first played; the length comes from the file itself so timing is the same with or
// without a device, and stays known when the decoded chunk is freed.
// again: a clip found missing before is looked for once more, quietly.
Clip& ClipEntry(const std::string& file, bool again) {
    auto it = Clips().find(file);
    if (again && it != Clips().end() && it->second.seconds <= 0) {
        if (const ClipLength length = OggVorbisLength(file); length.seconds > 0) it->second.seconds = length.seconds;
    }
    if (it != Clips().end()) return it->second;
    Clip& c = Clips()[file];
    const ClipLength length = OggVorbisLength(file);
    c.seconds = length.seconds;
    if (c.seconds <= 0)
        SDL_Log("sound clip missing or not Ogg Vorbis: %s", file.c_str());
    else if (length.cutShort)
        SDL_Log("sound clip %s is cut short: it plays as far as it goes", file.c_str());
    return c;
}

Clip& LoadClip(const std::string& file, bool again = false) {
    Clip& c = ClipEntry(file, again);
    TakeDecoded(file, c);
    // The mixer decodes the whole clip (Ogg too) into a chunk, music as well as effects.
    if (!c.chunk && c.seconds > 0 && g_deviceOpen) {
        c.chunk = Mix_LoadWAV(file.c_str());
        ++g_frameDecodes;
    }
    return c;
}

// Whether the clip is being decoded ahead and is not done yet.
bool DecodingAhead(const std::string& file) {
    auto it = Clips().find(file);
    if (it == Clips().end()) return false;
    if (it->second.slicing) return !it->second.slicing->Done();
    return it->second.decoding.valid() &&
           it->second.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool AnySliced() {
    for (auto& [file, clip] : Clips())
        if (clip.slicing) return true;
    return false;
}

// Runs the sliced decodes ahead for a frame's share, oldest first; a finished one becomes the
// clip's chunk at once, for the player that waits for it.
void StepSliced(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks = seconds * double(SDL_GetPerformanceFrequency());
    for (auto& [file, clip] : Clips()) {
        if (!clip.slicing) continue;
        const double left = ticks - double(SDL_GetPerformanceCounter() - start);
        if (left <= 0) return;
        if (clip.slicing->Step(left / double(SDL_GetPerformanceFrequency()))) TakeDecoded(file, clip);
    }
}

// On the kept "Sound" object while tunes are decoded a slice a frame.
class SlicedDecodes : public eng::Component {
public:
    SlicedDecodes() { wantsUpdate_ = true; }
    void Update(float) override { StepSliced(kSliceSecondsPerFrame); }
    bool NeedsFrame() const override { return AnySliced(); }
};

// Waits for every decode ahead and keeps what it made.
void TakeAllDecoded() {
    for (auto& [file, clip] : Clips()) TakeDecoded(file, clip);
}
// Stops the player of one entry (a player that already removed itself is skipped) and forgets it.
void FadeOutEntry(std::map<std::string, eng::ObjRef>& players, const std::string& key, float fadeTime) {
    auto it = players.find(key);
    if (it == players.end()) return;
    if (eng::Object* o = it->second.Peek())
        if (auto* p = o->GetComponent<SoundPlayer>()) p->FadeOut(fadeTime);
    players.erase(it);
}

void FadeOutAll(std::map<std::string, eng::ObjRef>& players, float fadeTime) {
    while (!players.empty()) FadeOutEntry(players, players.begin()->first, fadeTime);
}

// A new player object under "Sound", entered in its dictionary, playing its clip.
SoundPlayer* StartPlayer(std::map<std::string, eng::ObjRef>& players, const std::string& key,
                         const std::string& objectName, const std::string& clipPath, float volume, bool loop) {
    eng::World* w = eng::CurrentWorld();
    eng::Object* p = Sound::parent.Peek();
    // Null tells the callers that nothing started, so they do not record the clip.
    if (!w || !p) return nullptr;
    eng::Object* o = w->CreateObject(objectName, p);
    auto* player = o->AddComponent<SoundPlayer>();
    players[key] = eng::ObjRef(o);
    player->Play(clipPath, volume, loop);
    return player;
}
}  // namespace

namespace {
// The audio back ends write their own complaints straight to the console while they look for a
// device; a machine without one should see a single line from the game instead.
class QuietConsole {
public:
    QuietConsole() {
        // Sends text already buffered to the real console before the switch.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        // Descriptor 2 now leads to /dev/null, so the extra one can be closed. If either call
        // failed, stderr stays as it was.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietConsole() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    // A copy would restore and close the saved descriptor a second time.
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

bool Sound::OpenDevice() {
    if (g_deviceOpen) return true;
    std::string why;
    {
        // Ends with this block, so stderr is back before the failure is logged below.
        QuietConsole quiet;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            why = SDL_GetError();
        else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
            why = Mix_GetError();
    }
    if (!why.empty()) {
        SDL_Log("sound is off: no sound device could be opened (%s)", why.c_str());
        return false;
    }
    Mix_AllocateChannels(32);
    g_deviceOpen = true;
    // The loaded clips are ours: freed with the device, at the latest when the process ends.
    static std::once_flag closeAtExit;
    // The device may be closed and opened again, but the exit handler must be registered once.
    std::call_once(closeAtExit, [] {
        Clips();  // made first, so it is still there when the device closes
        std::atexit(CloseDevice);
    });
    // Initialize may have read the sound switch before there was a device to apply it to.
    ApplyListenerVolume();
    return true;
}

int Sound::FrameDecodes() { return g_frameDecodes; }

size_t Sound::DecodedClipBytes() {
    size_t bytes = 0;
    for (auto& [file, clip] : Clips())
        if (clip.chunk) bytes += clip.chunk->alen;
    return bytes;
}

void Sound::CloseDevice() {
    if (!g_deviceOpen) return;
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : Clips()) clip.slicing.reset();  // not worth finishing
    TakeAllDecoded();                                         // no decode may outlive the device it converts for
    for (auto& [file, clip] : Clips())
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Clips().clear();
    Mix_CloseAudio();
    g_deviceOpen = false;
}

void Sound::ApplyListenerVolume() {
    // Switching sound off only mutes the output: players go on, and switching it on again lets a
    // running clip be heard from where it has got to.
    if (g_deviceOpen) Mix_MasterVolume(_isEnable ? MIX_MAX_VOLUME : 0);
}

void Sound::Initialize() {
    if (isInitialized) return;
    eng::World* w = eng::CurrentWorld();
    if (w) {
        eng::Object* p = w->CreateObject("Sound");
        p->SetKeptAcrossScenes(true);
        parent = eng::ObjRef(p);
    }
    BGM.clear();
    SE.clear();
    Voice.clear();
    _isEnable = UserData::GetIntDefault("Sound_enable", 1) == 1;
    ApplyListenerVolume();
    isInitialized = true;
}

void Sound::PlayBGM(const std::string& fileName, float volume) {
    if (BGM.count(fileName)) return;
    StopBGM(0.2f);
    if (StartPlayer(BGM, fileName, "BGM_" + fileName, "Sounds/BGM/" + fileName, volume, true)) Started(fileName);
}

void Sound::StopBGM(float fadeTime) { FadeOutAll(BGM, fadeTime); }

void Sound::PrepareBGM(const std::string& fileName) {
    eng::World* w = eng::CurrentWorld();
    if (!w || !g_deviceOpen) return;
    // Without threads the decode is run a slice a frame by the kept "Sound" object.
    eng::Object* sound = parent.Peek();
    if (!eng::HasThreads() && !sound) return;
    const std::string file = w->GetResources().SoundFile("Sounds/BGM/" + fileName);
    // Only the latest screen's tune is held against the bound.
    for (auto& [other, clip] : Clips()) clip.prepared = false;
    Clip& c = ClipEntry(file, true);
    if (c.seconds <= 0) return;
    c.prepared = true;
    if (c.chunk || c.decoding.valid() || c.slicing) return;
    TuneDecoder::Format device;
    int channels = 0;
    if (!Mix_QuerySpec(&device.rate, &device.format, &channels)) return;
    device.channels = channels;
    if (eng::HasThreads()) {
        // Not Mix_LoadWAV: the mixer decodes holding the sound device's lock, so the sound playing
        // and every mixer call of the frame would wait for the whole tune.
        c.decoding = std::async(std::launch::async, [file, device] {
            TuneDecoder tune(file, device);
            return FinishDecoding(tune, file);
        });
        return;
    }
    c.slicing = std::make_unique<TuneDecoder>(file, device);
    if (!sound->GetComponent<SlicedDecodes>()) sound->AddComponent<SlicedDecodes>();
}

void Sound::PlaySE(const std::string& fileName, float volume) {
    StopSE(fileName);
    StopAllVoice();
    if (StartPlayer(SE, fileName, "SE_" + fileName, "Sounds/SE/" + fileName, volume, false)) Started(fileName);
}

void Sound::StopSE(const std::string& fileName) { FadeOutEntry(SE, fileName, 0.5f); }
void Sound::StopAllSE() { FadeOutAll(SE, 0.5f); }

void Sound::PlayVoice(const std::string& characterName, const std::string& fileName, float volume) {
    StopAllVoice();
    // The map key is the character and not the clip, which is what lets StopVoice work from a
    // character's name.
    if (!StartPlayer(Voice, characterName, "Voice_" + fileName, "Sounds/Voise/" + fileName, volume, false)) return;
    isLipAnimation = true;
    Started(fileName);
}

void Sound::StopVoice(const std::string& characterName) { FadeOutEntry(Voice, characterName, 0); }
void Sound::StopAllVoice() { FadeOutAll(Voice, 0); }

void Sound::StopAllSound() {
    StopBGM(0.5f);
    StopAllSE();
    StopAllVoice();
}

void Sound::SetSoundEnable() {
    _isEnable = true;
    ApplyListenerVolume();
    SDL_Log("音出る");
    UserData::SetInt("Sound_enable", 1);
}

void Sound::SetSoundDisable() {
    _isEnable = false;
    ApplyListenerVolume();
    SDL_Log("音出ない");
    UserData::SetInt("Sound_enable", 0);
}

void Sound::RecordStartedClips(bool on) {
    g_recordStarted = on;
    g_started.clear();
}

std::vector<std::string> Sound::TakeStartedClips() {
    auto v = std::move(g_started);
    g_started.clear();
    return v;
}

void Sound::ResetForTests() {
    // The last test's world went with its players.
    if (g_deviceOpen) Mix_HaltChannel(-1);
    TakeAllDecoded();
    for (auto& [file, clip] : Clips()) {
        clip.players = 0;
        clip.prepared = false;
    }
    if (g_deviceOpen) TrimIdleClips();
    g_started.clear();
    BGM.clear();
    SE.clear();
    Voice.clear();
    parent = {};
    isInitialized = false;
    isLipAnimation = false;
    _isEnable = true;
}

// --- SoundPlayer ---

void SoundPlayer::Play(const std::string& clipPath, float vol, bool isLoop) {
    clip = clipPath;
    volume = Sound::masterVolume * vol;
    loop = isLoop;
    std::string file = GetWorld().GetResources().SoundFile(clipPath);
    ReleaseClip();
    const bool later = DecodingAhead(file);
    Clip& c = later ? ClipEntry(file, false) : LoadClip(file);
    c.prepared = false;  // its players hold it from now on
    ++c.players;
    c.used = ++g_clipUses;
    file_ = file;
    duration = c.seconds;
    startTime_ = GetWorld().UnscaledTime();
    if (c.chunk)
        StartChannel(c.chunk);
    else if (later)
        StartRoutine(WaitForDecode());
    if (!loop)
        StartRoutine(AutoDestroy());
    else if (duration <= 0)
        StartRoutine(WaitForClip());
}

void SoundPlayer::StartChannel(void* chunk) {
    chunk_ = chunk;
    channel_ = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (channel_ >= 0) Mix_Volume(channel_, static_cast<int>(volume * MIX_MAX_VOLUME));
}

eng::Routine SoundPlayer::WaitForDecode() {
    while (DecodingAhead(file_)) co_await eng::NextFrame{};
    if (file_.empty()) co_return;
    Mix_Chunk* chunk = LoadClip(file_).chunk;
    if (chunk) StartChannel(chunk);
}

eng::Routine SoundPlayer::WaitForClip() {
    while (loop && duration <= 0 && !file_.empty()) {
        co_await eng::Seconds{clipRetryWait};
        const Clip& c = LoadClip(file_, true);
        duration = c.seconds;
        if (c.chunk) StartChannel(c.chunk);
    }
}

bool SoundPlayer::IsPlaying() const {
    // Comes before the loop test, so a missing clip counts as finished even when looped.
    if (duration <= 0) return false;
    return loop || GetWorld().UnscaledTime() - startTime_ < duration;
}

// Looks every half second, so a player can outlive its clip a little: one of 1.2 s is still
// playing at the check at 1.0 s and is removed at about 1.5 s.
eng::Routine SoundPlayer::AutoDestroy() {
    while (IsPlaying()) co_await eng::Seconds{autoDestroyWait};
    Sound::isLipAnimation = false;
    GetWorld().Destroy(GetObject());
}

void SoundPlayer::FadeOut(float) { Stop(); }

void SoundPlayer::HaltChannel() {
    // A finished clip's channel may already play another clip: halt only our own.
    if (channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_) Mix_HaltChannel(channel_);
    // Makes a second call harmless: Stop halts the channel, and OnDestroy then calls this again.
    channel_ = -1;
}

void SoundPlayer::Stop() {
    // Without this, IsPlaying would stay true for a stopped looping clip as long as the player
    // exists.
    loop = false;
    HaltChannel();
    GetWorld().Destroy(GetObject());
}

void SoundPlayer::OnDestroy() {
    HaltChannel();
    ReleaseClip();
}

void SoundPlayer::ReleaseClip() {
    if (file_.empty()) return;
    // The clips are gone with the device.
    if (auto it = Clips().find(file_); it != Clips().end() && it->second.players > 0) --it->second.players;
    file_.clear();
    if (g_deviceOpen) TrimIdleClips();
}
