#pragma once

#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
 #include <immintrin.h>
 #define ZORBEL_X86_LANES 1
#else
 #define ZORBEL_X86_LANES 0
#endif

/** Lanes of doubles for code written once and run at several widths.

    Each type offers the same operations; with GCC's vector extensions the arithmetic
    operators, comparisons and the ?: select work on the lane types directly. Every lane
    performs exactly the IEEE operation a scalar double would, so results agree bit for bit
    whatever the width.
*/
struct ScalarLanes
{
    using Vector = double;
    static constexpr int width = 1;

    static Vector load (const double* source) noexcept           { return *source; }
    static void store (double* destination, Vector v) noexcept   { *destination = v; }
    static Vector broadcast (double value) noexcept              { return value; }
    static Vector sqrt (Vector v) noexcept                       { return std::sqrt (v); }
    static double lane (Vector v, int) noexcept                  { return v; }
};

#if ZORBEL_X86_LANES
struct Sse2Lanes
{
    using Vector = __m128d;
    static constexpr int width = 2;

    static Vector load (const double* source) noexcept           { return _mm_loadu_pd (source); }
    static void store (double* destination, Vector v) noexcept   { _mm_storeu_pd (destination, v); }
    static Vector broadcast (double value) noexcept              { return _mm_set1_pd (value); }
    static Vector sqrt (Vector v) noexcept                       { return _mm_sqrt_pd (v); }
    static double lane (Vector v, int index) noexcept            { return v[index]; }
};

/** Only for code compiled with target("avx2"), on a processor that has it. */
struct Avx2Lanes
{
    using Vector = __m256d;
    static constexpr int width = 4;

    __attribute__ ((target ("avx2"))) static Vector load (const double* source) noexcept          { return _mm256_loadu_pd (source); }
    __attribute__ ((target ("avx2"))) static void store (double* destination, Vector v) noexcept  { _mm256_storeu_pd (destination, v); }
    __attribute__ ((target ("avx2"))) static Vector broadcast (double value) noexcept             { return _mm256_set1_pd (value); }
    __attribute__ ((target ("avx2"))) static Vector sqrt (Vector v) noexcept                      { return _mm256_sqrt_pd (v); }
    __attribute__ ((target ("avx2"))) static double lane (Vector v, int index) noexcept           { return v[index]; }
};

inline bool cpuHasAvx2() noexcept
{
    return __builtin_cpu_supports ("avx2");
}
#else
inline bool cpuHasAvx2() noexcept
{
    return false;
}
#endif
