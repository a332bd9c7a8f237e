// Times the library work the game does in the page (drawing SVG pictures, text, zstd, SQLite), to
// compare the prefix's compile flags. Usage: bench FONT.ttf PICTURE.svg... (embedded paths)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sqlite3.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Milliseconds on the steady clock, which does not jump when the system time is set; only the
// difference between two readings has a meaning.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The fastest of several rounds: the machine is shared, and the fastest is the least disturbed.
template <typename F> void timed(const std::string& name, int rounds, F&& work) {
    // Starts above any real time, so the first round replaces it; rounds of 9, 7 and 8 ms print
    // 7.00.
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const double t0 = nowMs();
        work();
        best = std::min(best, nowMs() - t0);
    }
    std::printf("%-36s %9.2f ms\n", name.c_str(), best);
}

// Binary mode keeps the bytes as they are on every platform. A file that will not open gives an
// empty string, not an error.
std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: bench FONT.ttf PICTURE.svg...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string svg = readFile(argv[i]);
        bool ok = true;
        timed(std::string("svg 1080x1920 ") + (std::strrchr(argv[i], '/') + 1), 7, [&] {
            // The stream reads svg in place, so each round parses and draws the picture again but
            // no file reading is timed.
            SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), 1080, 1920);
            ok = ok && s != nullptr;
            SDL_FreeSurface(s);
        });
        if (!ok) return 1;
    }

    TTF_Init();
    // A new size each round, so the glyphs are drawn by FreeType rather than taken from a cache.
    int size = 40;
    bool fontOk = true;
    // Sizes run from 40 in the first round to 54 in the fifteenth, so the rounds are not equal
    // work. Opening the font is part of each time.
    timed("text: open a size, 40 lines", 15, [&] {
        TTF_Font* font = TTF_OpenFont(argv[1], size++);
        fontOk = fontOk && font != nullptr;
        for (int i = 0; font && i < 40; ++i) {
            const std::string line = "The cat looks under the sofa and finds key " + std::to_string(i) + ".";
            SDL_FreeSurface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{20, 20, 20, 255}));
        }
        TTF_CloseFont(font);
    });
    if (!fontOk) return 1;
    TTF_Quit();

    // The picture cache's data: a drawn picture's pixels.
    std::vector<uint32_t> pixels;
    {
        const std::string svg = readFile(argv[2]);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), 1080, 1920);
        // The copy below takes the pixels as one unbroken run of four-byte values. Padding at the
        // row ends would make pitch larger than w * 4 and shift each row after the first.
        if (!s || s->pitch != s->w * 4) return 1;
        const uint32_t* p = static_cast<const uint32_t*>(s->pixels);
        pixels.assign(p, p + size_t(s->w) * size_t(s->h));
        SDL_FreeSurface(s);
    }
    // Room for the worst case, so the output always fits. A full 1080x1920 picture is 2,073,600
    // pixels, or 8,294,400 bytes.
    std::vector<char> packed(ZSTD_compressBound(pixels.size() * 4));
    size_t packedSize = 0;
    timed("zstd compress 1080x1920 level 3", 9,
          [&] { packedSize = ZSTD_compress(packed.data(), packed.size(), pixels.data(), pixels.size() * 4, 3); });
    std::vector<uint32_t> back(pixels.size());
    timed("zstd decompress 1080x1920", 15,
          [&] { ZSTD_decompress(back.data(), back.size() * 4, packed.data(), packedSize); });
    if (back != pixels) return 1;

    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2)", -1, &put, nullptr);
    timed("sqlite 1000 upserts, 1 transaction", 15, [&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 1000; ++i) {
            // Only 300 different keys: in the first round 300 turns insert and 700 replace, and in
            // later rounds all 1000 replace.
            const std::string k = "flag." + std::to_string(i % 300);
            // SQLite must copy the key, because k is gone at the end of the turn; the literal "1"
            // outlives the statement and needs no copy.
            sqlite3_bind_text(put, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 2, "1", -1, SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The statement goes first, since sqlite3_close refuses a database that still has one open.
    sqlite3_finalize(put);
    sqlite3_close(db);
    return 0;
}
