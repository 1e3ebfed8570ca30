/*
 * Drives the fast engine and, optionally, the reference engine through a fixed script of segments,
 * feeding both identical generated input block by block. After each block the two outputs must
 * match bit for bit, and after each segment every channel's internal state must match too. The
 * fast engine's output bits are folded into one FNV-1a hash, and goldenLine formats that hash per
 * sample rate. The block-size index and the seed carry over from one segment to the next, so each
 * segment's result depends on every segment before it.
 */
#pragma once

#include "processor/OctaveEngine.h"
#include "harness/ReferenceOctaveEngine.h"
#include "EngineTestSignals.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

/** The long scripted run that pins the engine's output: every mode, octave sweeps, on and
    off, silence until the bank settles, tiny and non-finite input, mono and stereo, and
    block sizes from 1 to 4096 in turn. Needs no test framework, so that a plain program
    can run it on other processors too.
*/
namespace enginetest
{
// The 64-bit FNV-1a offset basis and prime; the hash starts at the basis.
constexpr std::uint64_t fnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

// Hashes each sample's raw bit pattern, so NaN payloads and the sign of zero change the hash even
// where the values compare equal.
inline void hashSamples (std::uint64_t& hash, const float* samples, int length)
{
    for (int i = 0; i < length; ++i)
    {
        std::uint32_t bits;
        // memcpy reads the float's bits without breaking aliasing rules.
        std::memcpy (&bits, samples + i, sizeof bits);

        // Feeds the four bytes lowest first, each XORed in and then multiplied by the prime.
        for (int byte = 0; byte < 4; ++byte)
            hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * fnvPrime;
    }
}

enum class Input { noise, sine, silence, tiny, faint, spiky, click };

struct Segment
{
    // The octave at a block's start is interpolated from octave to octaveEnd by the share of the
    // segment already done.
    float octave, octaveEnd; // swept block by block
    // Holds a Mode value: up, down or full.
    int mode;
    bool on;
    Input input;
    double seconds;
    int channels;
};

// Cycled with one index across the whole script, so block boundaries fall at different offsets in
// every segment; the last block of a segment is clipped to what remains.
inline constexpr int blockSizes[] = { 1, 3, 16, 17, 64, 250, 512, 4096, 31, 128 };

inline std::vector<float> makeInput (Input kind, int length, double rate, std::uint32_t seed)
{
    switch (kind)
    {
        case Input::noise: return noise (length, seed);
        // The seed sets the pitch: seed 7 gives 187 Hz, and the range is 180 to 479 Hz.
        case Input::sine:  return sine (length, 180.0 + seed % 300, rate);
        case Input::silence: return std::vector<float> ((size_t) length, 0.0f);
        // The sign and size alternate with the seed's parity, so the left and right channels of
        // one block differ.
        case Input::tiny:  return std::vector<float> ((size_t) length, (seed % 2) == 0 ? 1.0e-31f : -1.0e-30f);
        case Input::faint: return noise (length, seed, 1.0e-29f); // mixes to outputs around 1e-30
        case Input::click:
        {
            std::vector<float> samples ((size_t) length, 0.0f);
            // A single impulse at seed modulo length; with a one-sample block it lands at index 0.
            samples[(size_t) (seed % (std::uint32_t) length)] = 0.7f;
            return samples;
        }
        case Input::spiky:
        {
            auto samples = noise (length, seed);
            const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(), 1.0e-31f, 0.0f };
            // Overwrites every 37th sample, starting at seed modulo 13, cycling through the
            // specials by index: seed 20 starts at 7, giving minus infinity, then index 44 gives
            // zero.
            for (size_t i = seed % 13; i < samples.size(); i += 37)
                samples[i] = specials[i % 5];
            return samples;
        }
    }

    return {};
}

// Compares raw bytes, so identical NaN bit patterns count as equal and any difference in a stored
// double counts as a difference.
inline bool sameState (const OctaveEngine::ChannelState& a, const OctaveEngine::ChannelState& b)
{
    return std::memcmp (a.stage1Re, b.stage1Re, sizeof (double) * 9 * OctaveEngine::maxBins) == 0
        && std::memcmp (a.downLowPassState, b.downLowPassState, sizeof (a.downLowPassState)) == 0
        && std::memcmp (a.upLowPassState, b.upLowPassState, sizeof (a.upLowPassState)) == 0
        && std::memcmp (&a.upHighPassState, &b.upHighPassState, sizeof (a.upHighPassState)) == 0
        && a.settled == b.settled && a.settleCheck == b.settleCheck && a.bankCleared == b.bankCleared;
}

inline const char* laneLevelName (OctaveEngine::LaneLevel level)
{
    switch (level)
    {
        case OctaveEngine::LaneLevel::scalar:   return "scalar";
        case OctaveEngine::LaneLevel::baseline: return "baseline";
        case OctaveEngine::LaneLevel::wide:     return "wide";
    }

    // Reached only for a value outside the three named levels.
    return "?";
}

/** What one pass of the script gave. */
struct ScriptRun
{
    std::string difference;  // the first difference from the reference engine, or nothing
    std::uint64_t outputHash; // FNV-1a over the bits of every processed output sample
};

/** Runs the fast engine at one lane level through the script and, unless told not to, the
    reference engine beside it, block by block, comparing their outputs and states.
*/
inline ScriptRun runScript (double rate, OctaveEngine::LaneLevel level, bool withReference = true)
{
    const Segment script[] = {
        { 8.0f, 8.0f, full, true, Input::noise, 0.15, 2 },
        { 0.0f, 10.0f, full, true, Input::sine, 0.3, 2 },
        { 5.0f, 5.0f, down, true, Input::noise, 0.1, 1 },
        { 9.5f, 9.5f, up, true, Input::spiky, 0.1, 2 },
        { 9.5f, 2.0f, down, true, Input::sine, 0.1, 2 },
        { 7.0f, 7.0f, up, true, Input::noise, 0.05, 2 },
        { 7.0f, 7.0f, full, true, Input::noise, 0.05, 2 },
        { 8.0f, 8.0f, full, false, Input::noise, 0.05, 2 },
        { 8.0f, 8.0f, full, false, Input::spiky, 0.05, 2 },
        { 8.0f, 8.0f, down, true, Input::noise, 0.05, 2 },
        { 8.0f, 8.0f, full, true, Input::silence, 2.5, 2 }, // long enough to settle
        { 9.9f, 9.9f, down, true, Input::faint, 0.05, 2 },
        { 9.9f, 9.9f, full, true, Input::faint, 0.05, 2 },
        { 8.0f, 8.0f, full, true, Input::click, 0.01, 2 },
        { 8.0f, 8.0f, full, true, Input::tiny, 0.2, 2 },
        { 0.0f, 0.0f, up, true, Input::noise, 0.05, 2 },
        { 0.0f, 0.0f, up, true, Input::silence, 0.05, 2 },
        { 10.0f, 10.0f, up, true, Input::noise, 0.05, 2 },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, full, true, Input::noise, 0.02, 2 },
        { 6.0f, 6.0f, down, true, Input::spiky, 0.1, 2 },
    };

    OctaveEngine fast;
    fast.setLaneLevel (level);
    ReferenceOctaveEngine reference;
    // Both engines start from the same octave, mode and on state before the script sets targets.
    fast.prepare (rate, 8.0f, full, true);
    reference.prepare (rate, 8.0f, full, true);

    ScriptRun run { {}, fnvOffsetBasis };

    // setLaneLevel may leave a different level in place, so the run stops rather than hash output
    // from the wrong lanes.
    if (fast.getLaneLevel() != level)
    {
        run.difference = std::string ("the ") + laneLevelName (level) + " lanes do not run here";
        return run;
    }

    std::uint32_t seed = 1;
    size_t blockIndex = 0;
    long position = 0;

    for (size_t s = 0; s < std::size (script); ++s)
    {
        const auto& segment = script[s];
        // Truncates: 0.15 seconds at 44100 Hz gives 6615 samples.
        const int total = (int) (segment.seconds * rate);
        int done = 0;

        while (done < total)
        {
            const int length = std::min (blockSizes[blockIndex++ % std::size (blockSizes)], total - done);
            const float octave = segment.octave + (segment.octaveEnd - segment.octave) * (float) done / (float) total;
            // Targets are set before every block, so a sweep moves in steps that follow the block
            // sizes; the NaN segment passes NaN on every block.
            fast.setTargets (octave, segment.mode, segment.on);
            reference.setTargets (octave, segment.mode, segment.on);

            // Two seeds per block keep the left and right inputs distinct, and the seed never
            // repeats across the run.
            auto left = makeInput (segment.input, length, rate, seed++);
            auto right = makeInput (segment.input, length, rate, seed++);
            // Copies are taken before processing, because process works in place.
            auto leftReference = left, rightReference = right;

            float* fastData[] = { left.data(), right.data() };
            float* referenceData[] = { leftReference.data(), rightReference.data() };
            // With one channel only left is processed, and the untouched right copies still
            // compare equal.
            fast.process (fastData, segment.channels, length);

            if (withReference)
                reference.process (referenceData, segment.channels, length);

            if (withReference && (std::memcmp (left.data(), leftReference.data(), sizeof (float) * (size_t) length) != 0
                || std::memcmp (right.data(), rightReference.data(), sizeof (float) * (size_t) length) != 0))
            {
                // position is the first sample of the differing block, counted from the script's
                // start.
                run.difference = "output differs in segment " + std::to_string (s) + " at sample " + std::to_string (position);
                return run;
            }

            // The hash covers only the fast engine's output, so a run with withReference false
            // gives the same hash.
            hashSamples (run.outputHash, left.data(), length);

            if (segment.channels > 1)
                hashSamples (run.outputHash, right.data(), length);

            done += length;
            position += length;
        }

        // Only the long silent segment qualifies, and only channel 0's settled flag is checked.
        if (segment.input == Input::silence && segment.seconds > 1.0 && ! fast.getChannel (0).settled)
        {
            run.difference = "the script's silence did not settle the bank";
            return run;
        }

        // Compares every channel, including ones the last segment left idle.
        for (int c = 0; c < OctaveEngine::maxChannels; ++c)
            if (withReference && ! sameState (fast.getChannel (c), reference.getChannel (c)))
            {
                run.difference = "channel " + std::to_string (c) + " state differs after segment " + std::to_string (s);
                return run;
            }
    }

    return run;
}

inline constexpr double scriptRates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

/** One line of the golden file: the rate and the script's output hash at that rate. */
inline std::string goldenLine (double rate, std::uint64_t hash)
{
    char line[64];
    // For example, 44100 prints as "44100 " followed by sixteen zero-padded lowercase hex digits.
    std::snprintf (line, sizeof line, "%.0f %016" PRIx64 "\n", rate, hash);
    return line;
}
} // namespace enginetest
