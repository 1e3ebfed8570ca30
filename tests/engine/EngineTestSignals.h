/*
 * Generates the test signals and the helpers used around the engine: seeded noise, sines, a
 * single-frequency power measure, and a driver that feeds a buffer through an engine in fixed-size
 * blocks. The same seed and length always give the same samples.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace enginetest
{
constexpr double pi = 3.141592653589793;

// The values are fixed so that they can be passed as plain ints for the engine's mode.
enum Mode { up = 0, down = 1, full = 2 };

inline std::vector<float> noise (int length, std::uint32_t seed, float amplitude = 0.5f)
{
    // A fresh generator per call makes the output depend only on the seed, the length and the
    // amplitude.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples ((size_t) length);

    for (auto& sample : samples)
        sample = distribution (generator);

    return samples;
}

inline std::vector<float> sine (int length, double frequency, double sampleRate, float amplitude = 0.5f)
{
    std::vector<float> samples ((size_t) length);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * (float) std::sin (2.0 * pi * frequency * (double) i / sampleRate);

    return samples;
}

/** Signal power at one frequency (Goertzel), over samples [start, end). */
inline double powerAt (const std::vector<float>& samples, size_t start, size_t end, double frequency, double sampleRate)
{
    const double coefficient = 2.0 * std::cos (2.0 * pi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0;

    for (size_t i = start; i < end; ++i)
    {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    // Gives the squared magnitude, unnormalised, so it grows with the square of the window length.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

/** Runs a mono or stereo buffer through the engine in blocks of the given size. */
template <typename Engine>
void processInBlocks (Engine& engine, std::vector<float>& left, std::vector<float>* right, int blockSize)
{
    const int total = (int) left.size();

    for (int start = 0; start < total; start += blockSize)
    {
        // With no right buffer the second pointer is null and only one channel is passed; the last
        // block is shortened to what remains.
        float* data[] = { left.data() + start, right != nullptr ? right->data() + start : nullptr };
        engine.process (data, right != nullptr ? 2 : 1, std::min (blockSize, total - start));
    }
}
} // namespace enginetest
