// Links every library of the web prefix and uses each one for real: prints OK when all work,
// else one line per failure. Run under Node.js with a stand-in Web Audio context (fake-audio.js).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <png.h>
#include <sqlite3.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each check function exercises one library on small data it builds itself or on a file named on
// the command line. Results go through expect, which counts a failure here and carries on, so one
// run can report several broken libraries. main runs the checks in turn and makes the exit code
// from this count. SDL is initialised with audio before checkMixer opens a device, and it is shut
// down after the last check.
int failures = 0;

// Callers do real work inside the condition, such as opening a database or compressing a buffer,
// so removing an expect call also removes that step.
void expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAIL %s\n", what.c_str());
        ++failures;
    }
}

// Returns the first column of the first row. A failed prepare, no row and an SQL NULL all give an
// empty string, so comparing with a non-empty value turns each of them into a failure.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        // SQLite owns this text and releases it with the statement, so it is copied into out
        // before the finalize below.
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no branch. A statement
    // left open would make sqlite3_close refuse with SQLITE_BUSY.
    sqlite3_finalize(st);
    return out;
}

void checkSqlite() {
    sqlite3* db = nullptr;
    expect(sqlite3_open(":memory:", &db) == SQLITE_OK, "sqlite: open :memory:");
    expect(sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v TEXT); INSERT INTO t VALUES('bag','key,note');",
                        nullptr, nullptr, nullptr) == SQLITE_OK,
           "sqlite: create and insert");
    expect(queryText(db, "SELECT v FROM t WHERE k='bag'") == "key,note", "sqlite: read back");
    sqlite3_close(db);

    // The game's store on the web keeps a rollback journal in the in-memory file system (the page
    // copies the folder file by file; WAL is left out of this build): it must survive a reopen.
    const char* path = "/tmp/store.db";
    for (int round = 0; round < 2; ++round) {
        db = nullptr;
        expect(sqlite3_open(path, &db) == SQLITE_OK, "sqlite: open file");
        expect(queryText(db, "PRAGMA journal_mode=DELETE") == "delete", "sqlite: rollback journal");
        // Round 0 inserts 41 and raises it to 42. Round 1 reads through a new connection, so 42
        // proves that both writes reached the file. The path must not hold this table beforehand,
        // or CREATE TABLE fails.
        if (round == 0) {
            expect(sqlite3_exec(db, "CREATE TABLE s(n INTEGER); INSERT INTO s VALUES(41); UPDATE s SET n=n+1;", nullptr,
                                nullptr, nullptr) == SQLITE_OK,
                   "sqlite: write file");
        } else {
            expect(queryText(db, "SELECT n FROM s") == "42", "sqlite: file reopened");
        }
        sqlite3_close(db);
    }
}

void checkZstd() {
    std::string text;
    // Each piece is 31 characters, so the text is 6200 bytes and the packed form must stay under
    // 1550.
    for (int i = 0; i < 200; ++i) text += "the cat looks behind the sofa " + std::to_string(i % 7);
    // The bound covers the worst case, so a single compress call cannot run out of room.
    std::vector<char> packed(ZSTD_compressBound(text.size()));
    const size_t n = ZSTD_compress(packed.data(), packed.size(), text.data(), text.size(), 3);
    // Size and error code share one return value, so the error test comes before n is used as a
    // size.
    expect(!ZSTD_isError(n) && n < text.size() / 4, "zstd: compress");
    std::string back(text.size(), '\0');
    // Only the first n bytes of packed hold the frame, so n is passed and not the size of the
    // buffer.
    const size_t m = ZSTD_decompress(back.data(), back.size(), packed.data(), n);
    expect(!ZSTD_isError(m) && back == text, "zstd: round trip");
}

// Writes a 3x2 picture with libpng (through zlib), then reads it back with SDL_image.
void checkPngRoundTrip() {
    // Partly and fully transparent pixels keep their own colours here, so premultiplying by alpha
    // or dropping hidden colours would show in the comparison.
    const uint8_t rgba[2][3][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                   {{10, 20, 30, 40}, {255, 255, 255, 0}, {1, 2, 3, 4}}};
    png_image image;
    // libpng's simplified interface needs the struct zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only stores the needed size; the second call then writes into a
    // buffer of that size. A row stride of 0 means tightly packed rows.
    expect(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) && size > 0, "libpng: size");
    std::vector<uint8_t> file(size);
    expect(png_image_write_to_memory(&image, file.data(), &size, 0, rgba, 0, nullptr) != 0, "libpng: write");
    png_image_free(&image);

    // The stream reads file in place without copying, so the vector must outlive the load. The
    // last argument makes the loader close the stream.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(size)), 1);
    expect(s != nullptr, std::string("SDL_image: PNG load: ") + IMG_GetError());
    if (!s) return;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    expect(c && c->w == 3 && c->h == 2, "SDL_image: PNG size");
    if (c) {
        bool same = true;
        // Rows are compared one by one because pitch may be larger than the 12 bytes that three
        // pixels use.
        for (int y = 0; y < 2; ++y)
            same = same && std::memcmp(static_cast<uint8_t*>(c->pixels) + y * c->pitch, rgba[y], 12) == 0;
        expect(same, "SDL_image: PNG pixels");
    }
    // SDL_FreeSurface accepts null, so a failed conversion needs no branch.
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
}

void checkZlib() {
    const char* text = "zlib zlib zlib zlib zlib zlib zlib zlib";
    // This is the buffer's capacity going into compress and the real packed length coming out,
    // which uncompress then needs.
    uLongf packedSize = compressBound(uLong(std::strlen(text)));
    std::vector<Bytef> packed(packedSize);
    expect(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text), uLong(std::strlen(text))) == Z_OK,
           "zlib: compress");
    // The extra zero byte is never offered to uncompress, so back ends as a terminated string.
    std::vector<char> back(std::strlen(text) + 1, '\0');
    uLongf backSize = uLongf(std::strlen(text));
    expect(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize) == Z_OK &&
               std::string(back.data()) == text,
           "zlib: round trip");
}

// Assumes four bytes per pixel and a position inside the surface. Callers convert to ARGB8888
// first, and rows are found by pitch, not by width.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

void checkSvg() {
    const char svg[] =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
        "<rect x='0' y='0' width='5' height='10' fill='#ff8000'/></svg>";
    // The array's closing zero byte is left out, so the loader sees only the markup.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg, int(sizeof svg - 1)), 40, 40);
    expect(s != nullptr, std::string("SDL_image: SVG load: ") + IMG_GetError());
    if (!s) return;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    expect(c && c->w == 40 && c->h == 40, "SDL_image: SVG drawn at the asked size");
    if (c && c->w == 40) {
        // Drawing at 40 pixels scales the 10-unit view box by four, so the rectangle covers x from
        // 0 to 19. Columns 5 and 35 are well away from that edge and its smoothing.
        expect(pixelAt(c, 5, 20) == 0xffff8000u, "SDL_image: SVG filled half");
        expect((pixelAt(c, 35, 20) >> 24) == 0, "SDL_image: SVG empty half");
    }
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
}

void checkTtf(const char* fontPath) {
    expect(TTF_Init() == 0, std::string("SDL_ttf: init: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontPath, 32);
    expect(font != nullptr, std::string("SDL_ttf: open font: ") + TTF_GetError());
    if (font) {
        int w = 0, h = 0;
        // These are loose lower bounds, so the check does not depend on the font's exact metrics.
        expect(TTF_SizeUTF8(font, "Escape", &w, &h) == 0 && w > 60 && h > 20, "SDL_ttf: measure text");
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Escape", SDL_Color{255, 255, 255, 255});
        expect(s != nullptr, "SDL_ttf: render text");
        if (s) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            // Blended text carries glyph coverage in its alpha, so this counts pixels more than
            // half covered. A failed conversion skips the loop, leaves 0 and fails the check.
            int inked = 0;
            for (int y = 0; c && y < c->h; ++y)
                for (int x = 0; x < c->w; ++x) inked += (pixelAt(c, x, y) >> 24) > 128;
            expect(inked > 100, "SDL_ttf: glyphs inked");
            SDL_FreeSurface(c);
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// A mono 16-bit WAV file of a square wave, built in memory.
std::vector<uint8_t> squareWav(int frames) {
    std::vector<uint8_t> f;
    auto u32 = [&](uint32_t v) {
        // WAV numbers are stored lowest byte first; shifting gives that order on any host.
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { f.insert(f.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus the samples, so 4410
    // frames give 8856.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    // The sign flips every 25 frames, a period of 50, which is 441 Hz at 22050 Hz.
    for (int i = 0; i < frames; ++i) u16(uint16_t(int16_t((i / 25) % 2 ? 12000 : -12000)));
    return f;
}

// tone.ogg: 0.2 s of a 440 Hz sine, 22050 Hz mono, encoded with oggenc -q 0 from a generated WAV.
void checkMixer(const char* oggPath) {
    expect((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0, std::string("SDL_mixer: Ogg Vorbis: ") + Mix_GetError());
    expect(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0, std::string("SDL_mixer: open: ") + Mix_GetError());

    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may not run at the requested settings, so the length checks use what it reports.
    expect(Mix_QuerySpec(&rate, &format, &channels) == 1, "SDL_mixer: device format");
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    // Both sounds last 0.2 s; the chunks hold them converted to the device's rate and format.
    auto lengthOk = [&](const Mix_Chunk* c) {
        const int frames = frameBytes > 0 ? int(c->alen) / frameBytes : 0;
        // At 44100 Hz this expects 8820 frames and allows 441 either way, which leaves room for
        // resampling and codec padding.
        return std::abs(frames - rate / 5) <= rate / 100;
    };

    const std::vector<uint8_t> wav = squareWav(4410);
    Mix_Chunk* square = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    expect(square != nullptr, std::string("SDL_mixer: WAV load: ") + Mix_GetError());
    if (square) expect(lengthOk(square), "SDL_mixer: WAV length " + std::to_string(square->alen) + " bytes");

    Mix_Chunk* tone = Mix_LoadWAV(oggPath);
    expect(tone != nullptr, std::string("SDL_mixer: Ogg load: ") + Mix_GetError());
    if (tone) expect(lengthOk(tone), "SDL_mixer: Ogg length " + std::to_string(tone->alen) + " bytes");

    if (square) {
        // The sound must be playing before the pull below, or the mixer would hand over silence.
        expect(Mix_PlayChannel(-1, square, 0) >= 0, "SDL_mixer: play");
        // The browser would ask SDL's audio node for samples; the stand-in does it once.
        const double loud = EM_ASM_DOUBLE({ return Module.pullAudioFrame(); });
        expect(loud > 1.0, "SDL_mixer: samples reach the Web Audio node (sum " + std::to_string(loud) + ")");
    }
    // Chunks are freed while the mixer is still open; a chunk that failed to load is null, which
    // is accepted.
    Mix_FreeChunk(square);
    Mix_FreeChunk(tone);
    Mix_CloseAudio();
    Mix_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, apart from 1 for failed checks.
    if (argc != 3) {
        std::printf("usage: smoke FONT.ttf TONE.ogg (paths in the embedded file system)\n");
        return 2;
    }
    SDL_version linked;
    SDL_GetVersion(&linked);
    // The macro describes the headers compiled against and linked the library really in use, so
    // both are compared.
    expect(linked.major == 2 && SDL_MAJOR_VERSION == 2, "SDL: version 2 headers and library");
    expect(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0,
           std::string("SDL: init: ") + SDL_GetError());

    checkSqlite();
    checkZstd();
    checkZlib();
    checkPngRoundTrip();
    checkSvg();
    checkTtf(argv[1]);
    checkMixer(argv[2]);

    SDL_Quit();
    if (failures == 0) std::printf("OK\n");
    return failures == 0 ? 0 : 1;
}
