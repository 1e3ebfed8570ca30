#pragma once

#include "processor/OctaveEngine.h"
#include "EngineScript.h"

#include <gtest/gtest.h>

#include <ostream>

/** Names the level in test names and messages. */
inline void PrintTo (OctaveEngine::LaneLevel level, std::ostream* stream)
{
    *stream << enginetest::laneLevelName (level);
}

namespace enginetest
{
/** A test run once per lane level. A level beyond this run's widest is skipped with the reason,
    never run at a narrower level in its place.
*/
class LaneLevelTest : public ::testing::TestWithParam<OctaveEngine::LaneLevel>
{
protected:
    void SetUp() override
    {
        const auto widest = OctaveEngine::widestLaneLevel();

        if (GetParam() > widest)
            GTEST_SKIP() << "the " << laneLevelName (GetParam()) << " lanes do not run here (widest: "
                         << laneLevelName (widest) << "): no AVX2 on this processor, or the run limits the levels";
    }
};

inline const auto everyLaneLevel = ::testing::Values (OctaveEngine::LaneLevel::scalar, OctaveEngine::LaneLevel::baseline,
                                                      OctaveEngine::LaneLevel::wide);

inline std::string laneLevelTestName (const ::testing::TestParamInfo<OctaveEngine::LaneLevel>& info)
{
    return laneLevelName (info.param);
}
} // namespace enginetest
