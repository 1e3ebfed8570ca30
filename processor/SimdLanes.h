#pragma once

#include <cmath>

/** Lanes of doubles for code written once and run at several widths.

    Each lane type offers the same operations as named functions over intrinsics, so that
    GCC, Clang and MSVC all compile it. Every lane performs exactly the IEEE operation a
    scalar double would, in the order the caller writes, so results agree bit for bit
    whatever the width and the processor. Nothing here fuses a multiply into an add.

    The x86-64 baseline is SSE2, which every such processor has; AVX2 is compiled only in
    a translation unit built for it (ZORBEL_AVX2_LANES) and chosen at run time. On arm64
    the baseline is NEON with two doubles a lane.

    Everything below the includes has internal linkage: each translation unit keeps its own
    copy, compiled for its own instruction set, so the linker can never let the AVX2 file's
    copy of a shared function stand in for the baseline one.
*/

#if defined(_MSC_VER) && ! defined(__clang__)
 #define ZORBEL_LANE_INLINE __forceinline
#else
 #define ZORBEL_LANE_INLINE inline __attribute__ ((always_inline))
#endif

#if defined(__x86_64__) || defined(_M_X64)
 #include <immintrin.h>
 #if defined(_MSC_VER)
  #include <intrin.h>
 #endif
 #define ZORBEL_SSE2_LANES 1
#else
 #define ZORBEL_SSE2_LANES 0
#endif

#if defined(__aarch64__) || defined(_M_ARM64)
 #include <arm_neon.h>
 #define ZORBEL_NEON_LANES 1
#else
 #define ZORBEL_NEON_LANES 0
#endif

#if ZORBEL_SSE2_LANES && defined(__AVX2__)
 #define ZORBEL_AVX2_LANES 1
#else
 #define ZORBEL_AVX2_LANES 0
#endif

namespace
{
struct ScalarLanes
{
    using Vector = double;
    using Mask = bool;
    static constexpr int width = 1;

    static ZORBEL_LANE_INLINE Vector load (const double* source) noexcept          { return *source; }
    static ZORBEL_LANE_INLINE void store (double* destination, Vector v) noexcept  { *destination = v; }
    static ZORBEL_LANE_INLINE Vector broadcast (double value) noexcept             { return value; }
    static ZORBEL_LANE_INLINE Vector add (Vector a, Vector b) noexcept             { return a + b; }
    static ZORBEL_LANE_INLINE Vector sub (Vector a, Vector b) noexcept             { return a - b; }
    static ZORBEL_LANE_INLINE Vector mul (Vector a, Vector b) noexcept             { return a * b; }
    static ZORBEL_LANE_INLINE Vector div (Vector a, Vector b) noexcept             { return a / b; }
    static ZORBEL_LANE_INLINE Vector sqrt (Vector v) noexcept                      { return std::sqrt (v); }
    static ZORBEL_LANE_INLINE Vector abs (Vector v) noexcept                       { return std::abs (v); }
    static ZORBEL_LANE_INLINE Mask greater (Vector a, Vector b) noexcept           { return a > b; }
    static ZORBEL_LANE_INLINE Mask both (Mask a, Mask b) noexcept                  { return a && b; }
    static ZORBEL_LANE_INLINE Vector select (Mask m, Vector a, Vector b) noexcept  { return m ? a : b; }
};

#if ZORBEL_SSE2_LANES
struct Sse2Lanes
{
    using Vector = __m128d;
    using Mask = __m128d;
    static constexpr int width = 2;

    static ZORBEL_LANE_INLINE Vector load (const double* source) noexcept          { return _mm_loadu_pd (source); }
    static ZORBEL_LANE_INLINE void store (double* destination, Vector v) noexcept  { _mm_storeu_pd (destination, v); }
    static ZORBEL_LANE_INLINE Vector broadcast (double value) noexcept             { return _mm_set1_pd (value); }
    static ZORBEL_LANE_INLINE Vector add (Vector a, Vector b) noexcept             { return _mm_add_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector sub (Vector a, Vector b) noexcept             { return _mm_sub_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector mul (Vector a, Vector b) noexcept             { return _mm_mul_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector div (Vector a, Vector b) noexcept             { return _mm_div_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector sqrt (Vector v) noexcept                      { return _mm_sqrt_pd (v); }
    static ZORBEL_LANE_INLINE Vector abs (Vector v) noexcept                       { return _mm_andnot_pd (_mm_set1_pd (-0.0), v); }
    static ZORBEL_LANE_INLINE Mask greater (Vector a, Vector b) noexcept           { return _mm_cmpgt_pd (a, b); }
    static ZORBEL_LANE_INLINE Mask both (Mask a, Mask b) noexcept                  { return _mm_and_pd (a, b); }

    // SSE2 has no blend: the mask's bits pick a's or b's.
    static ZORBEL_LANE_INLINE Vector select (Mask m, Vector a, Vector b) noexcept
    {
        return _mm_or_pd (_mm_and_pd (m, a), _mm_andnot_pd (m, b));
    }
};
#endif

#if ZORBEL_AVX2_LANES
struct Avx2Lanes
{
    using Vector = __m256d;
    using Mask = __m256d;
    static constexpr int width = 4;

    static ZORBEL_LANE_INLINE Vector load (const double* source) noexcept          { return _mm256_loadu_pd (source); }
    static ZORBEL_LANE_INLINE void store (double* destination, Vector v) noexcept  { _mm256_storeu_pd (destination, v); }
    static ZORBEL_LANE_INLINE Vector broadcast (double value) noexcept             { return _mm256_set1_pd (value); }
    static ZORBEL_LANE_INLINE Vector add (Vector a, Vector b) noexcept             { return _mm256_add_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector sub (Vector a, Vector b) noexcept             { return _mm256_sub_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector mul (Vector a, Vector b) noexcept             { return _mm256_mul_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector div (Vector a, Vector b) noexcept             { return _mm256_div_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector sqrt (Vector v) noexcept                      { return _mm256_sqrt_pd (v); }
    static ZORBEL_LANE_INLINE Vector abs (Vector v) noexcept                       { return _mm256_andnot_pd (_mm256_set1_pd (-0.0), v); }
    static ZORBEL_LANE_INLINE Mask greater (Vector a, Vector b) noexcept           { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
    static ZORBEL_LANE_INLINE Mask both (Mask a, Mask b) noexcept                  { return _mm256_and_pd (a, b); }
    static ZORBEL_LANE_INLINE Vector select (Mask m, Vector a, Vector b) noexcept  { return _mm256_blendv_pd (b, a, m); }
};
#endif

#if ZORBEL_NEON_LANES
struct NeonLanes
{
    using Vector = float64x2_t;
    using Mask = uint64x2_t;
    static constexpr int width = 2;

    static ZORBEL_LANE_INLINE Vector load (const double* source) noexcept          { return vld1q_f64 (source); }
    static ZORBEL_LANE_INLINE void store (double* destination, Vector v) noexcept  { vst1q_f64 (destination, v); }
    static ZORBEL_LANE_INLINE Vector broadcast (double value) noexcept             { return vdupq_n_f64 (value); }
    static ZORBEL_LANE_INLINE Vector add (Vector a, Vector b) noexcept             { return vaddq_f64 (a, b); }
    static ZORBEL_LANE_INLINE Vector sub (Vector a, Vector b) noexcept             { return vsubq_f64 (a, b); }
    static ZORBEL_LANE_INLINE Vector mul (Vector a, Vector b) noexcept             { return vmulq_f64 (a, b); }
    static ZORBEL_LANE_INLINE Vector div (Vector a, Vector b) noexcept             { return vdivq_f64 (a, b); }
    static ZORBEL_LANE_INLINE Vector sqrt (Vector v) noexcept                      { return vsqrtq_f64 (v); }
    static ZORBEL_LANE_INLINE Vector abs (Vector v) noexcept                       { return vabsq_f64 (v); }
    static ZORBEL_LANE_INLINE Mask greater (Vector a, Vector b) noexcept           { return vcgtq_f64 (a, b); }
    static ZORBEL_LANE_INLINE Mask both (Mask a, Mask b) noexcept                  { return vandq_u64 (a, b); }
    static ZORBEL_LANE_INLINE Vector select (Mask m, Vector a, Vector b) noexcept  { return vbslq_f64 (m, a, b); }
};
#endif

/** Whether the processor and the operating system run AVX2 code. */
inline bool cpuHasAvx2() noexcept
{
   #if ! ZORBEL_SSE2_LANES
    return false;
   #elif defined(_MSC_VER) && ! defined(__clang__)
    int registers[4] {};
    __cpuid (registers, 1);
    const bool osSavesAvx = (registers[2] & (1 << 27)) != 0 && (registers[2] & (1 << 28)) != 0
                         && (_xgetbv (0) & 6) == 6;
    __cpuidex (registers, 7, 0);
    return osSavesAvx && (registers[1] & (1 << 5)) != 0;
   #else
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
   #endif
}
} // namespace
