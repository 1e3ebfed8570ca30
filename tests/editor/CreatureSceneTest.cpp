#include "EditorTestSupport.h"

#include "editor/CreatureScene.h"
#include "editor/ZorbelEditor.h"
#include "processor/ZorbelProcessor.h"

#include <gtest/gtest.h>

namespace
{
using IntRect = juce::Rectangle<int>;

constexpr int rattail = 0;
constexpr int jellyfish = 1;

// "pedalOpaque" at scale 1, shrunk by 2 pixels a side.
const IntRect hole { 225, 68, 511, 689 };

// The scene of the product's art, placed by the pedal face's layout.
class CreatureSceneTest : public ::testing::Test
{
protected:
    std::vector<IntRect> dirtyRects (double t0, double t1) const
    {
        CreatureScene::DirtyRects out;
        const auto n = scene.dirtyRects (t0, t1, out);
        return { out.begin(), out.begin() + n };
    }

    ZorbelProcessor processor;
    std::unique_ptr<ZorbelEditor> editor = std::make_unique<ZorbelEditor> (processor);
    const CreatureScene& scene = editor->getCreatures();
};
} // namespace

TEST_F (CreatureSceneTest, CreaturesStartOnTheirLayoutRectangles)
{
    ASSERT_TRUE (scene.hasArt());
    EXPECT_EQ (scene.rect (rattail, 0.0), juce::Rectangle<float> (789, 202, 192, 51));
    EXPECT_EQ (scene.rect (jellyfish, 0.0), juce::Rectangle<float> (10, 13, 200, 185));
    EXPECT_EQ (editor->getMotionSeconds(), 0.0);

    // Any index but the jellyfish's is the rattail.
    EXPECT_EQ (scene.rect (7, 30.0), scene.rect (rattail, 30.0));
    EXPECT_TRUE (scene.rect (rattail, 70.0).isEmpty());

    // At the pulse's peak the bell is 2 % wider and 4.5 % flatter.
    const auto peak = scene.rect (jellyfish, 1.26);
    EXPECT_NEAR (peak.getWidth(), 204.0f, 1e-3f);
    EXPECT_NEAR (peak.getHeight(), 176.675f, 1e-3f);
}

TEST_F (CreatureSceneTest, DirtyRectanglesAtRest)
{
    struct Case
    {
        int width, height;
        std::vector<IntRect> expected; // the rattail's first, clipped to the face
    };

    const Case cases[] = {
        { 960, 854, { { 787, 200, 173, 55 }, { 8, 11, 204, 189 } } },
        { 1440, 1281, { { 1181, 301, 259, 81 }, { 13, 17, 304, 282 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, c.height);
        EXPECT_EQ (dirtyRects (0.0, 0.0), c.expected);
    }
}

TEST_F (CreatureSceneTest, InsideTheOpaquePedalNothingIsRepainted)
{
    // At 35 s the rattail swims wholly behind the opaque middle of the pedal.
    const auto fish = scene.rect (rattail, 35.0).getUnion (scene.rect (rattail, 35.1));
    ASSERT_TRUE (hole.toFloat().reduced (2.0f).contains (fish));

    const auto rects = dirtyRects (35.0, 35.1);
    ASSERT_EQ (rects.size(), 1u); // the jellyfish alone
    EXPECT_FALSE (rects[0].intersects (hole));
    EXPECT_FALSE (rects[0].toFloat().intersects (fish));
}

TEST_F (CreatureSceneTest, StraddlingTheHoleLeavesTheBandsOutsideIt)
{
    // At 36.8 s the rattail crosses the hole's left edge, inside it vertically: a left band only.
    const auto fish = scene.rect (rattail, 36.8).getUnion (scene.rect (rattail, 36.9));
    ASSERT_LT (fish.getX(), (float) hole.getX());
    ASSERT_GT (fish.getY(), (float) hole.getY());

    const auto area = fish.getSmallestIntegerContainer().expanded (2);
    const auto rects = dirtyRects (36.8, 36.9);
    ASSERT_GE (rects.size(), 1u);
    EXPECT_EQ (rects[0], IntRect (area.getX(), area.getY(), hole.getX() - area.getX(), area.getHeight()));

    // A box reaching above the hole and across its left edge: a top band, then a left band.
    for (double t = 0.0; t < 200.0; t += 0.5)
    {
        const auto jelly = scene.rect (jellyfish, t).getSmallestIntegerContainer().expanded (2);
        if (jelly.getRight() <= hole.getX() + 4 || scene.rect (rattail, t).getX() < 760.0f)
            continue;

        SCOPED_TRACE (t);
        const auto found = dirtyRects (t, t);
        const std::vector<IntRect> bands { { jelly.getX(), jelly.getY(), jelly.getWidth(), hole.getY() - jelly.getY() },
                                           { jelly.getX(), hole.getY(), hole.getX() - jelly.getX(), jelly.getBottom() - hole.getY() } };
        ASSERT_EQ (found.size(), 3u);
        EXPECT_EQ (std::vector<IntRect> (found.begin() + 1, found.end()), bands);
        return;
    }

    FAIL() << "the jellyfish never reached the pedal";
}

TEST_F (CreatureSceneTest, TheRattailPassesBehindThePedal)
{
    editor->freezeMotion (70.0); // the rattail is off screen
    const auto without = render (*editor);

    editor->freezeMotion (5.0);
    const auto with = render (*editor);
    const auto fish = scene.rect (rattail, 5.0).getSmallestIntegerContainer();
    ASSERT_LT (fish.getX(), hole.getRight());
    ASSERT_GT (fish.getRight(), 780);

    const auto behind = fish.getIntersection (hole);
    const auto beside = fish.withLeft (762).getIntersection (editor->getLocalBounds());
    EXPECT_TRUE (samePixels (without, with, behind));
    EXPECT_FALSE (samePixels (without, with, beside));
}
