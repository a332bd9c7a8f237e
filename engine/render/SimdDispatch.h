#pragma once
// The one place the software blitters choose their vector instructions. x86 builds carry SSE2 loops
// and AVX2 loops (compiled for that target alone, used where the processor has it); other targets,
// the browser build among them, compile the plain per-pixel loops only. Every level draws the same
// pixels bit for bit.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define ESCAPE_SIMD_X86 1
#include <immintrin.h>
// Functions holding AVX2 instructions; they run only when SimdInUse() says Avx2.
#define ESCAPE_AVX2 [[gnu::target("avx2")]]
#else
#define ESCAPE_SIMD_X86 0
#endif

namespace eng::render {

enum class SimdLevel { Scalar, Sse2, Avx2 };
// The widest level the build and the processor allow.
SimdLevel WidestSimd();
inline SimdLevel& ChosenSimd() {
    static SimdLevel level = WidestSimd();
    return level;
}
// The level the blitters use: the widest, unless UseSimd chose another.
inline SimdLevel SimdInUse() { return ChosenSimd(); }
// Forces a level (tests compare them); one the build or the processor lacks falls back to the
// widest it has below.
void UseSimd(SimdLevel level);

}  // namespace eng::render
