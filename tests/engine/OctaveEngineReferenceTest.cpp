#include "processor/OctaveEngine.h"
#include "harness/ReferenceOctaveEngine.h"
#include "EngineScript.h"
#include "LaneLevelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace enginetest;

namespace
{
/** A sound and then silence through one channel in blocks of one size. */
struct RingOut
{
    std::vector<float> output;
    long settledAt = -1; // the sample after the block that found the channel settled
};

template <typename Engine>
RingOut ringOut (Engine& engine, int mode, int blockSize)
{
    constexpr double rate = 48000.0;
    engine.prepare (rate, 8.5f, mode, true);

    RingOut result;
    result.output = noise ((int) (0.05 * rate), 77);
    result.output.resize ((size_t) (2.0 * rate), 0.0f);
    const auto total = (long) result.output.size();

    for (long start = 0; start < total; start += blockSize)
    {
        const int length = (int) std::min<long> (blockSize, total - start);
        float* data[] = { result.output.data() + start };
        engine.process (data, 1, length);

        if (result.settledAt < 0 && engine.getChannel (0).settled)
            result.settledAt = start + length;
    }

    return result;
}
} // namespace

// The golden file holds the script's output hashes; every level must give them, and builds for
// other compilers and processors check against the same file (scripts/cross-check-engine).
using OctaveEngineGolden = LaneLevelTest;

TEST_P (OctaveEngineGolden, FastBankMatchesTheReferenceAndTheGoldenOutput)
{
    std::string hashes;

    for (double rate : scriptRates)
    {
        const auto run = runScript (rate, GetParam());
        EXPECT_EQ (run.difference, "") << rate << " Hz";
        hashes += goldenLine (rate, run.outputHash);
    }

    std::ifstream file (ZORBEL_ENGINE_GOLDEN);
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ (hashes, golden.str());
}

INSTANTIATE_TEST_SUITE_P (Lanes, OctaveEngineGolden, everyLaneLevel, laneLevelTestName);

TEST (OctaveEngineReference, OneSampleBlocksSettle)
{
    for (int mode : { full, down, up })
    {
        OctaveEngine engine;
        const auto oneByOne = ringOut (engine, mode, 1);
        const auto inSubBlocks = ringOut (engine, mode, OctaveEngine::subBlockLength);

        ASSERT_GE (inSubBlocks.settledAt, 0) << "mode " << mode;
        EXPECT_GE (oneByOne.settledAt, 0) << "mode " << mode;
        EXPECT_LT (oneByOne.settledAt, inSubBlocks.settledAt + 4800) << "mode " << mode;
    }
}

// Flushing a section's state values only as a pair changes nothing audible: at every other
// block size the output keeps its bits until the ringing is below 1e-19, and the channel
// settles at the same sample as when each value was flushed on its own, or, with blocks
// shorter than a sub-block, at most one block later.
TEST (OctaveEngineReference, PairFlushOnlyTouchesTheLastRinging)
{
    constexpr double lastRinging = 1.0e-19;

    for (int mode : { full, down, up })
    {
        for (int blockSize : { 3, 7, 16, 17, 64, 250, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", blocks of " << blockSize);
            OctaveEngine engine;
            ReferenceOctaveEngine earlier (ReferenceOctaveEngine::SectionFlush::eachValue);
            const auto now = ringOut (engine, mode, blockSize);
            const auto before = ringOut (earlier, mode, blockSize);

            ASSERT_GE (before.settledAt, 0);
            const long latest = before.settledAt + (blockSize < OctaveEngine::subBlockLength ? blockSize : 0);
            EXPECT_GE (now.settledAt, before.settledAt);
            EXPECT_LE (now.settledAt, latest);

            for (size_t i = 0; i < now.output.size(); ++i)
            {
                const float a = now.output[i], b = before.output[i];

                if (std::memcmp (&a, &b, sizeof (float)) != 0)
                {
                    ASSERT_LT (std::abs (a), lastRinging) << "sample " << i;
                    ASSERT_LT (std::abs (b), lastRinging) << "sample " << i;
                }
            }
        }
    }
}
