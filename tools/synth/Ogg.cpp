/*
 * Encodes interleaved samples to an Ogg Vorbis stream held in memory. The three header packets go
 * out first on flushed pages, then the clip is fed to libvorbis in chunks. After each chunk the
 * finished blocks become packets, the packets fill pages, and the pages are appended to the
 * result. A write of zero frames marks the end, and a last flush brings out what is still held
 * back.
 */
#include "Ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

// The page only points into the stream's own buffers, so its bytes must be copied before the
// stream is used again.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbis's state, released on every way out.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once dsp, block and stream are initialised. If the encoder setup throws before that, the
    // destructor must not clear them.
    bool analysing = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Releases in the reverse order of setup; info goes last because dsp refers to it.
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would free the same libvorbis memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const Audio& audio, float quality) {
    if (audio.channels < 1 || audio.channels > 2)
        throw std::runtime_error("Ogg: 1 or 2 channels, not " + std::to_string(audio.channels));
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, audio.channels, audio.sampleRate, quality) != 0)
        throw std::runtime_error("Ogg: the Vorbis encoder refused " + std::to_string(audio.sampleRate) +
                                 " Hz at quality " + std::to_string(quality));
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);
    e.analysing = true;

    std::vector<std::uint8_t> out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers on pages of their own, as decoders expect before the first sound.
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);

    const std::size_t frames = audio.Frames();
    constexpr std::size_t kChunk = 4096;
    // One write may complete no block or several, so this runs until libvorbis has none left.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page)) Append(out, page);
            }
        }
    };
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        // libvorbis owns this buffer, with one array per channel; it learns how many frames were
        // filled from the wrote call below.
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        // Splits interleaved samples by channel: in stereo, at = 4096, i = 0 and c = 1 reads
        // samples[8193].
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < audio.channels; ++c) buffer[c][i] = audio.samples[(at + i) * audio.channels + c];
        vorbis_analysis_wrote(&e.dsp, int(n));
        drain();
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // the end: the last page carries the exact length
    drain();
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);
    return out;
}

}  // namespace synth
