#include "game/services/ClipLength.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr std::size_t kPageHeader = 27;  // "OggS", version, flags, position, serial, sequence, CRC, segments

std::uint64_t Le(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

ClipLength OggVorbisLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // The first page holds only the identification header: its sample rate.
    unsigned char head[kPageHeader + 1 + 30];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    if (std::memcmp(head, "OggS", 4) != 0 || head[26] != 1) return {};
    const unsigned char* id = head + kPageHeader + 1;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return {};
    const std::uint64_t rate = Le(id + 12, 4);
    if (rate == 0) return {};

    // The last page (flag 4) carries the position of the stream's last sample; pages are at most 64 kB.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65307 + 1024);
    std::vector<unsigned char> buf(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(buf.data()), tail)) return {};
    auto seconds = [rate](std::uint64_t end) {
        return static_cast<float>(static_cast<double>(end) / static_cast<double>(rate));
    };
    // A page is whole when its segments fit in the file; "OggS" may also occur inside a page's data,
    // so a candidate counts only where it ends at the file's end or at the next page.
    auto wholePageLength = [&buf](std::size_t at) -> std::size_t {
        const unsigned char* p = buf.data() + at;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
        const std::size_t segments = p[26];
        if (at + kPageHeader + segments > buf.size()) return 0;
        std::size_t length = kPageHeader + segments;
        for (std::size_t i = 0; i < segments; ++i) length += p[kPageHeader + i];
        if (at + length > buf.size()) return 0;
        if (at + length != buf.size() && (at + length + 4 > buf.size() || std::memcmp(p + length, "OggS", 4) != 0))
            return 0;
        return length;
    };
    for (std::size_t at = buf.size() >= kPageHeader ? buf.size() - kPageHeader + 1 : 0; at-- > 0;) {
        const unsigned char* p = buf.data() + at;
        // The stream's last page (flag 4) ends where the file does.
        if (!(p[5] & 4) || at + wholePageLength(at) != buf.size()) continue;
        const std::uint64_t end = Le(p + 6, 8);
        if (end == ~std::uint64_t(0)) return {};  // no packet ends on the page: not a clip's end
        return {seconds(end), false};
    }
    // No last page: the file was cut short. It plays as far as its last whole page.
    for (std::size_t at = buf.size() >= kPageHeader ? buf.size() - kPageHeader + 1 : 0; at-- > 0;) {
        if (wholePageLength(at) == 0) continue;
        const std::uint64_t end = Le(buf.data() + at + 6, 8);
        if (end == ~std::uint64_t(0) || end == 0) continue;
        return {seconds(end), true};
    }
    return {};
}
