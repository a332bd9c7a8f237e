#pragma once
// An Ogg Vorbis clip decoded into the mixer's sample format, a slice at a time: the decoder and
// conversion of the mixer's own whole-clip load (the web's mixer is built on the same stb_vorbis, so
// the samples are the ones it would make), without the sound device's lock the mixer's load holds.
// Without threads it is spread over frames, so that no frame decodes a whole tune; with threads a
// tune is decoded ahead on one.
#include <SDL_audio.h>

#include <cstddef>
#include <string>
#include <vector>

struct Mix_Chunk;
struct stb_vorbis;

class TuneDecoder {
public:
    // The sound device's format (Mix_QuerySpec): the samples come out in it.
    struct Format {
        SDL_AudioFormat format = AUDIO_S16SYS;
        int channels = 2;
        int rate = 44100;
    };
    TuneDecoder(const std::string& file, Format out);
    ~TuneDecoder();
    TuneDecoder(const TuneDecoder&) = delete;
    TuneDecoder& operator=(const TuneDecoder&) = delete;

    // Decodes for about this long (one block at the least) or to the end; true when done.
    bool Step(double seconds);
    // Decodes at most this many sample frames of the clip, or to the end; true when done.
    bool StepFrames(int frames);
    bool Done() const { return done_; }
    // Done with nothing to play (missing, not Ogg Vorbis, damaged headers); Error() says why.
    bool Failed() const { return done_ && !error_.empty(); }
    const std::string& Error() const { return error_; }
    // The clip's sample frames as the file gives them (before any change of rate).
    unsigned ClipFrames() const { return clipFrames_; }

    // The decoded sound so far, in the device's format.
    const Uint8* Bytes() const { return buf_; }
    size_t Size() const { return len_; }
    // Once done: the sound as a chunk that Mix_FreeChunk frees; null when failed or taken.
    Mix_Chunk* TakeChunk();

private:
    void Fail(const std::string& why);
    bool Finish();
    bool Drain();
    bool Put();
    bool Append(const Uint8* bytes, size_t n);

    Format out_;
    std::vector<unsigned char> file_;  // stb_vorbis reads the clip from memory
    stb_vorbis* vorbis_ = nullptr;
    SDL_AudioStream* stream_ = nullptr;
    int clipChannels_ = 0;
    unsigned clipFrames_ = 0;
    std::vector<float> block_;  // the decoder's floats, converted once a block is full
    int blockFill_ = 0;         // sample frames in block_
    Uint8* buf_ = nullptr;      // SDL_malloc'd: the chunk's buffer, freed by the mixer
    size_t len_ = 0, cap_ = 0;
    bool done_ = false;
    std::string error_;
};
