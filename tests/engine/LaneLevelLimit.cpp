#include "processor/OctaveEngine.h"
#include "LaneLevelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
/** With ZORBEL_TEST_WIDEST_LANES=baseline the engine tests run as on a processor without AVX2:
    an older processor's default path, on this one.
*/
class LaneLevelLimit : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* value = std::getenv ("ZORBEL_TEST_WIDEST_LANES");

        if (value == nullptr)
            return;

        ASSERT_EQ (std::string (value), "baseline") << "ZORBEL_TEST_WIDEST_LANES names the only level it may limit to";
        OctaveEngine::limitLaneLevels (OctaveEngine::LaneLevel::baseline);
        ASSERT_EQ (OctaveEngine::widestLaneLevel(), OctaveEngine::LaneLevel::baseline);
    }
};

[[maybe_unused]] const auto* const limit = ::testing::AddGlobalTestEnvironment (new LaneLevelLimit);
} // namespace
