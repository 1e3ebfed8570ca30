#include "EditorTestSupport.h"

#include "editor/ZorbelEditor.h"
#include "kit/AboutPanel.h"
#include "kit/Palette.h"
#include "processor/ZorbelProcessor.h"

#include <gtest/gtest.h>

namespace
{
using IntRect = juce::Rectangle<int>;

constexpr int rattail = 0;
constexpr int jellyfish = 1;
constexpr int fastInterval = 1000 / 15;
constexpr int slowInterval = 1000 / 2;

// "pedalOpaque" at scale 1, shrunk by 2 pixels a side.
const IntRect hole { 225, 68, 511, 689 };

constexpr int resizerRows = 20;

class CreatureMotionEditorTest : public ::testing::Test
{
protected:
    int motionInterval() const
    {
        const auto& timer = editor->getMotionTimer();
        return timer.isTimerRunning() ? timer.getTimerInterval() : 0;
    }

    std::vector<IntRect> dirtyRects (double t0, double t1) const
    {
        ZorbelEditor::DirtyRects out;
        const auto n = editor->creatureDirtyRects (t0, t1, out);
        return { out.begin(), out.begin() + n };
    }

    ZorbelProcessor processor;
    std::unique_ptr<ZorbelEditor> editor = std::make_unique<ZorbelEditor> (processor);
};
} // namespace

TEST_F (CreatureMotionEditorTest, CreaturesStartOnTheirLayoutRectangles)
{
    ASSERT_TRUE (editor->hasCreatureArt());
    EXPECT_EQ (editor->creatureRect (rattail, 0.0), juce::Rectangle<float> (789, 202, 192, 51));
    EXPECT_EQ (editor->creatureRect (jellyfish, 0.0), juce::Rectangle<float> (10, 13, 200, 185));
    EXPECT_EQ (editor->getMotionSeconds(), 0.0);

    // Any index but the jellyfish's is the rattail.
    EXPECT_EQ (editor->creatureRect (7, 30.0), editor->creatureRect (rattail, 30.0));
    EXPECT_TRUE (editor->creatureRect (rattail, 70.0).isEmpty());

    // At the pulse's peak the bell is 2 % wider and 4.5 % flatter.
    const auto peak = editor->creatureRect (jellyfish, 1.26);
    EXPECT_NEAR (peak.getWidth(), 204.0f, 1e-3f);
    EXPECT_NEAR (peak.getHeight(), 176.675f, 1e-3f);
}

TEST_F (CreatureMotionEditorTest, DirtyRectanglesAtRest)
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

TEST_F (CreatureMotionEditorTest, InsideTheOpaquePedalNothingIsRepainted)
{
    // At 35 s the rattail swims wholly behind the opaque middle of the pedal.
    const auto fish = editor->creatureRect (rattail, 35.0).getUnion (editor->creatureRect (rattail, 35.1));
    ASSERT_TRUE (hole.toFloat().reduced (2.0f).contains (fish));

    const auto rects = dirtyRects (35.0, 35.1);
    ASSERT_EQ (rects.size(), 1u); // the jellyfish alone
    EXPECT_FALSE (rects[0].intersects (hole));
    EXPECT_FALSE (rects[0].toFloat().intersects (fish));
}

TEST_F (CreatureMotionEditorTest, StraddlingTheHoleLeavesTheBandsOutsideIt)
{
    // At 36.8 s the rattail crosses the hole's left edge, inside it vertically: a left band only.
    const auto fish = editor->creatureRect (rattail, 36.8).getUnion (editor->creatureRect (rattail, 36.9));
    ASSERT_LT (fish.getX(), (float) hole.getX());
    ASSERT_GT (fish.getY(), (float) hole.getY());

    const auto area = fish.getSmallestIntegerContainer().expanded (2);
    const auto rects = dirtyRects (36.8, 36.9);
    ASSERT_GE (rects.size(), 1u);
    EXPECT_EQ (rects[0], IntRect (area.getX(), area.getY(), hole.getX() - area.getX(), area.getHeight()));

    // A box reaching above the hole and across its left edge: a top band, then a left band.
    for (double t = 0.0; t < 200.0; t += 0.5)
    {
        const auto jelly = editor->creatureRect (jellyfish, t).getSmallestIntegerContainer().expanded (2);
        if (jelly.getRight() <= hole.getX() + 4 || editor->creatureRect (rattail, t).getX() < 760.0f)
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

TEST_F (CreatureMotionEditorTest, TheTimerRunsOnlyWhileTheEditorCanBeSeen)
{
    EXPECT_EQ (motionInterval(), 0); // not on a window yet

    juce::Component holder;
    holder.setSize (editor->getWidth(), editor->getHeight());
    holder.addAndMakeVisible (*editor);
    TestWindow window { holder };
    EXPECT_EQ (motionInterval(), fastInterval);

    editor->setVisible (false);
    EXPECT_EQ (motionInterval(), 0);
    editor->setVisible (true);
    EXPECT_EQ (motionInterval(), fastInterval);

    // Visible but not showing, as in a minimised window: slow ticks and no time passes.
    auto& repaints = RepaintLog::attachTo (*editor);
    holder.setVisible (false);
    repaints.areas.clear();
    const auto before = editor->getMotionSeconds();
    editor->advanceMotion (5.0);
    EXPECT_EQ (motionInterval(), slowInterval);
    EXPECT_EQ (editor->getMotionSeconds(), before);
    editor->advanceMotion (6.0);
    EXPECT_EQ (editor->getMotionSeconds(), before);
    EXPECT_TRUE (repaints.areas.isEmpty());

    // Shown again: the next tick jumps to the current time at full rate.
    holder.setVisible (true);
    editor->advanceMotion (7.0);
    EXPECT_EQ (motionInterval(), fastInterval);
    EXPECT_EQ (editor->getMotionSeconds(), 7.0);

    holder.removeChildComponent (editor.get());
    EXPECT_EQ (motionInterval(), 0);
}

TEST_F (CreatureMotionEditorTest, TheAboutPanelStopsTheMotionWhileItCoversTheFace)
{
    TestWindow window { *editor };
    EXPECT_EQ (motionInterval(), fastInterval);

    editor->showAbout();
    EXPECT_EQ (motionInterval(), 0);

    for (auto* child : editor->getChildren())
        if (dynamic_cast<vx::EditorBase::AboutPanel*> (child) != nullptr)
            child->setVisible (false);
    EXPECT_FALSE (editor->isAboutShowing());
    EXPECT_EQ (motionInterval(), fastInterval);
}

TEST_F (CreatureMotionEditorTest, CreaturesStayOnTheFaceWhenTheWindowLetterboxes)
{
    // At rest the rattail reaches past the face's right edge, into the letterbox.
    ASSERT_GT (editor->creatureRect (rattail, 0.0).getRight(), 970.0f);
    editor->setSize (1200, 854);
    editor->freezeMotion (0.0);
    const auto face = editor->fittedBounds();
    ASSERT_EQ (face.getRight(), 1080);

    // Rows above the window's corner resizer, which draws its own grip.
    const auto image = render (*editor);
    int painted = 0;
    for (int y = 0; y < image.getHeight() - resizerRows; ++y)
        for (int x = face.getRight(); x < image.getWidth(); ++x)
            painted += image.getPixelAt (x, y) != vx::Palette::ink ? 1 : 0;
    EXPECT_EQ (painted, 0);
}

TEST_F (CreatureMotionEditorTest, ATickRepaintsOnlyWhereTheCreaturesWere)
{
    TestWindow window { *editor };
    auto& repaints = RepaintLog::attachTo (*editor);

    for (const auto t : { 0.5, 8.0, 36.8, 90.0 })
    {
        SCOPED_TRACE (t);
        const auto expected = dirtyRects (editor->getMotionSeconds(), t);
        ASSERT_FALSE (expected.empty());

        repaints.areas.clear();
        editor->advanceMotion (t);
        EXPECT_EQ (std::vector<IntRect> (repaints.areas.begin(), repaints.areas.end()), expected);
        EXPECT_EQ (editor->getMotionSeconds(), t);
    }
}

TEST_F (CreatureMotionEditorTest, RepaintingWhatTheTicksAskGivesTheWholePicture)
{
    // Over ticks and jumps that take the creatures across the pedal's edge and past each other,
    // painting only the areas asked for keeps the picture a full paint gives, at any pixel scale.
    const auto paintAt = [this] (juce::Image& image, float scale, const juce::RectangleList<int>& clip)
    {
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, clip);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, false);
    };

    for (const auto& [width, height, scale] : { std::tuple { 960, 854, 1.0f }, std::tuple { 1440, 1281, 1.0f },
                                                std::tuple { 960, 854, 1.5f }, std::tuple { 1100, 854, 1.25f } })
    {
        SCOPED_TRACE (juce::String (width) + " at " + juce::String (scale));
        editor->setSize (width, height);
        TestWindow window { *editor };
        editor->freezeMotion (0.0);
        auto& repaints = RepaintLog::attachTo (*editor);

        const auto pixels = (editor->getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
        juce::Image picture (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
        paintAt (picture, scale, pixels);

        for (const auto t : { 0.067, 0.133, 8.0, 8.067, 35.0, 35.067, 35.133, 43.0, 43.067, 90.0 })
        {
            SCOPED_TRACE (t);
            repaints.areas.clear();
            editor->advanceMotion (t);
            ASSERT_FALSE (repaints.areas.isEmpty());

            juce::RectangleList<int> asked;
            for (const auto& area : repaints.areas)
                asked.add ((area.toFloat() * scale).getSmallestIntegerContainer());
            paintAt (picture, scale, asked);

            juce::Image whole (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
            paintAt (whole, scale, pixels);
            ASSERT_TRUE (samePixels (picture, whole, pixels));
        }
    }
}

TEST_F (CreatureMotionEditorTest, TurningAnimationsOffSnapsTheCreaturesBack)
{
    const auto atRest = render (*editor);
    TestWindow window { *editor };
    ASSERT_EQ (motionInterval(), fastInterval);

    int tick = 0;
    while (tick < 10)
        editor->advanceMotion (++tick);
    EXPECT_EQ (editor->getMotionSeconds(), 10.0);

    {
        // The setting is asked again every 75 ticks, counting the timer's own.
        ScopedAnimationsDisabled off;
        int ticksUntilStill = 0;
        while (editor->getMotionSeconds() != 0.0 && ticksUntilStill <= 75)
        {
            editor->advanceMotion (++tick);
            ++ticksUntilStill;
        }

        EXPECT_LE (ticksUntilStill, 75);
        EXPECT_EQ (editor->getMotionSeconds(), 0.0);
        EXPECT_EQ (motionInterval(), 0);
        // The window manager may have focused the window, and a control with it: no focus ring here.
        juce::Component::unfocusAllComponents();
        EXPECT_TRUE (samePixels (atRest, render (*editor), editor->getLocalBounds()));
    }

    // Once off, this editor stays still.
    editor->setVisible (false);
    editor->setVisible (true);
    EXPECT_EQ (motionInterval(), 0);
}

TEST_F (CreatureMotionEditorTest, AnEditorOpenedWithAnimationsOffNeverMoves)
{
    ScopedAnimationsDisabled off;
    ZorbelEditor still { processor };
    TestWindow window { still };
    EXPECT_FALSE (still.getMotionTimer().isTimerRunning());
}

TEST_F (CreatureMotionEditorTest, FrozenMotionStaysStopped)
{
    TestWindow window { *editor };
    editor->freezeMotion (12.5);
    EXPECT_EQ (editor->getMotionSeconds(), 12.5);
    EXPECT_EQ (motionInterval(), 0);

    editor->setVisible (false);
    editor->setVisible (true);
    EXPECT_EQ (motionInterval(), 0);
}

TEST_F (CreatureMotionEditorTest, TheRattailPassesBehindThePedal)
{
    editor->freezeMotion (70.0); // the rattail is off screen
    const auto without = render (*editor);

    editor->freezeMotion (5.0);
    const auto with = render (*editor);
    const auto fish = editor->creatureRect (rattail, 5.0).getSmallestIntegerContainer();
    ASSERT_LT (fish.getX(), hole.getRight());
    ASSERT_GT (fish.getRight(), 780);

    const auto behind = fish.getIntersection (hole);
    const auto beside = fish.withLeft (762).getIntersection (editor->getLocalBounds());
    EXPECT_TRUE (samePixels (without, with, behind));
    EXPECT_FALSE (samePixels (without, with, beside));
}

TEST_F (CreatureMotionEditorTest, SnapshotsOverTime)
{
    // Written beside the test binary for a person to look at.
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getSiblingFile ("editor-shots");
    ASSERT_TRUE (folder.createDirectory());

    juce::Image previous;
    for (const auto& [width, height, t] : { std::tuple { 960, 854, 0.0 }, std::tuple { 960, 854, 8.0 },
                                            std::tuple { 960, 854, 30.0 }, std::tuple { 960, 854, 55.0 },
                                            std::tuple { 960, 854, 90.0 }, std::tuple { 1440, 1281, 20.0 } })
    {
        editor->setSize (width, height);
        editor->freezeMotion (t);
        const auto image = render (*editor);
        if (previous.isValid() && previous.getBounds() == image.getBounds())
        {
            EXPECT_FALSE (samePixels (previous, image, image.getBounds())) << t;
        }
        previous = image;

        juce::FileOutputStream out (folder.getChildFile ("editor-" + juce::String (width) + "-t"
                                                         + juce::String (t, 0) + "s.png"));
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
