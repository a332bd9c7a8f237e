/*
 * Asks the processor about AVX2 on each call, and caps a forced level at that answer.
 */
#include "engine/render/SimdDispatch.h"

namespace eng::render {

SimdLevel WidestSimd() {
#if ESCAPE_SIMD_X86
    return __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
#else
    return SimdLevel::Scalar;
#endif
}

void UseSimd(SimdLevel level) { ChosenSimd() = level < WidestSimd() ? level : WidestSimd(); }

}  // namespace eng::render
