/*
 * Drives a ZorbelEditor's creature animation through its test hooks. getMotionTimer tells whether
 * and how fast the motion timer runs, advanceMotion steps to an absolute time in seconds, and
 * freezeMotion pins a time and stops the timer. RepaintLog records the areas the editor asks to
 * repaint. The tests check when the timer runs fast, runs slow or stops, and that each tick
 * repaints exactly the scene's dirty rectangles. They also check that painting only those areas
 * gives the same picture as a full paint.
 */
#include "EditorTestSupport.h"

#include "editor/ZorbelEditor.h"
#include "kit/AboutPanel.h"
#include "kit/Palette.h"
#include "processor/ZorbelProcessor.h"

#include <gtest/gtest.h>

namespace
{
using IntRect = juce::Rectangle<int>;

// Index of the rattail in the scene's creature order, as passed to CreatureScene::rect.
constexpr int rattail = 0;
// Integer division gives 66 ms, about 15 ticks a second, and slowInterval is 500 ms.
constexpr int fastInterval = 1000 / 15;
constexpr int slowInterval = 1000 / 2;


// Height of the bottom strip skipped when looking for paint in the letterbox.
constexpr int resizerRows = 20;

class CreatureMotionEditorTest : public ::testing::Test
{
protected:
    // Returns zero when the timer is stopped, so a match against fastInterval or slowInterval also
    // proves that it is running.
    int motionInterval() const
    {
        const auto& timer = editor->getMotionTimer();
        return timer.isTimerRunning() ? timer.getTimerInterval() : 0;
    }

    // Asks the editor's own scene which rectangles a step from t0 to t1 should repaint. dirtyRects
    // fills a fixed buffer and returns how many entries are valid, and only those are copied.
    std::vector<IntRect> dirtyRects (double t0, double t1) const
    {
        CreatureScene::DirtyRects out;
        const auto n = editor->getCreatures().dirtyRects (t0, t1, out);
        return { out.begin(), out.begin() + n };
    }

    ZorbelProcessor processor;
    // Members are built in declaration order, so the processor exists before the editor is
    // constructed from it.
    std::unique_ptr<ZorbelEditor> editor = std::make_unique<ZorbelEditor> (processor);
};
} // namespace

TEST_F (CreatureMotionEditorTest, TheTimerRunsOnlyWhileTheEditorCanBeSeen)
{
    EXPECT_EQ (motionInterval(), 0); // not on a window yet

    juce::Component holder;
    holder.setSize (editor->getWidth(), editor->getHeight());
    holder.addAndMakeVisible (*editor);
    // Putting the holder on a window makes the editor showing, which starts the fast timer.
    TestWindow window { holder };
    EXPECT_EQ (motionInterval(), fastInterval);

    editor->setVisible (false);
    EXPECT_EQ (motionInterval(), 0);
    editor->setVisible (true);
    EXPECT_EQ (motionInterval(), fastInterval);

    // Visible but not showing, as in a minimised window: slow ticks and no time passes.
    auto& repaints = RepaintLog::attachTo (*editor);
    // The editor keeps its own visible flag but is no longer showing because its parent is hidden.
    holder.setVisible (false);
    repaints.areas.clear();
    const auto before = editor->getMotionSeconds();
    // Ticks at 5 and 6 s while hidden leave the time at its old value and ask for no repaint.
    editor->advanceMotion (5.0);
    EXPECT_EQ (motionInterval(), slowInterval);
    EXPECT_EQ (editor->getMotionSeconds(), before);
    editor->advanceMotion (6.0);
    EXPECT_EQ (editor->getMotionSeconds(), before);
    EXPECT_TRUE (repaints.areas.isEmpty());

    // Shown again: the next tick jumps to the current time at full rate.
    holder.setVisible (true);
    // The time jumps straight to 7.0 on the first tick after showing again.
    editor->advanceMotion (7.0);
    EXPECT_EQ (motionInterval(), fastInterval);
    EXPECT_EQ (editor->getMotionSeconds(), 7.0);

    // Taking the editor off its parent stops the timer outright instead of slowing it.
    holder.removeChildComponent (editor.get());
    EXPECT_EQ (motionInterval(), 0);
}

TEST_F (CreatureMotionEditorTest, TheAboutPanelStopsTheMotionWhileItCoversTheFace)
{
    TestWindow window { *editor };
    EXPECT_EQ (motionInterval(), fastInterval);

    editor->showAbout();
    EXPECT_EQ (motionInterval(), 0);

    // Hiding the panel directly, without an editor call, must be enough for the editor to restart
    // the timer.
    for (auto* child : editor->getChildren())
        if (dynamic_cast<vx::EditorBase::AboutPanel*> (child) != nullptr)
            child->setVisible (false);
    EXPECT_FALSE (editor->isAboutShowing());
    EXPECT_EQ (motionInterval(), fastInterval);
}

TEST_F (CreatureMotionEditorTest, CreaturesStayOnTheFaceWhenTheWindowLetterboxes)
{
    // At rest the rattail reaches past the face's right edge, into the letterbox.
    ASSERT_GT (editor->getCreatures().rect (rattail, 0.0).getRight(), 970.0f);
    // The face is fitted inside 1200 x 854, and the assertion puts its right edge at 1080, which
    // leaves 120 columns of letterbox on the right.
    editor->setSize (1200, 854);
    // Time 0 is the rest pose checked above, where the rattail reaches past 970 design pixels.
    editor->freezeMotion (0.0);
    const auto face = editor->fittedBounds();
    ASSERT_EQ (face.getRight(), 1080);

    // Rows above the window's corner resizer, which draws its own grip.
    const auto image = render (*editor);
    // Counts letterbox pixels that differ from the ink colour. Zero means the rattail is clipped
    // at the face's edge.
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
        // The expected areas run from the editor's current time, the previous t, to the new one,
        // and are computed before advancing.
        const auto expected = dirtyRects (editor->getMotionSeconds(), t);
        ASSERT_FALSE (expected.empty());

        repaints.areas.clear();
        editor->advanceMotion (t);
        // Order and content must match exactly, so the editor asks for nothing beyond the scene's
        // rectangles and merges none of them.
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
        // Paints only inside clip, so pixels outside it keep what the image already held from
        // earlier paints.
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, clip);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, false);
    };

    // Covers the design size, a larger window, the fractional scales 1.5 and 1.25, and a 1100-wide
    // window that letterboxes.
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
        // A full paint at time 0 is the starting picture that the partial repaints then update.
        paintAt (picture, scale, pixels);

        // Pairs about one tick (0.067 s) apart, plus longer jumps to 8, 35, 43 and 90 s.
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

            // A fresh full paint at the same time is the reference for the updated picture.
            juce::Image whole (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
            paintAt (whole, scale, pixels);
            ASSERT_TRUE (samePixels (picture, whole, pixels));
        }
    }
}

TEST_F (CreatureMotionEditorTest, TurningAnimationsOffSnapsTheCreaturesBack)
{
    // Rendered before the window is opened, at time 0, as the rest picture the snap-back must
    // reproduce.
    const auto atRest = render (*editor);
    TestWindow window { *editor };
    ASSERT_EQ (motionInterval(), fastInterval);

    int tick = 0;
    // Advances through whole seconds 1 to 10, so the time is 10 when animations are turned off.
    while (tick < 10)
        editor->advanceMotion (++tick);
    EXPECT_EQ (editor->getMotionSeconds(), 10.0);

    {
        // The setting is asked again every 75 ticks, counting the timer's own.
        ScopedAnimationsDisabled off;
        int ticksUntilStill = 0;
        // The bound of 75 caps the loop one tick past the expected limit if the editor never
        // stops.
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
    // Built while animations are off, so the timer never starts even once the editor is showing.
    ZorbelEditor still { processor };
    TestWindow window { still };
    EXPECT_FALSE (still.getMotionTimer().isTimerRunning());
}

TEST_F (CreatureMotionEditorTest, FrozenMotionStaysStopped)
{
    TestWindow window { *editor };
    // Freezing both sets the time and stops the timer, and a later hide and show does not restart
    // it.
    editor->freezeMotion (12.5);
    EXPECT_EQ (editor->getMotionSeconds(), 12.5);
    EXPECT_EQ (motionInterval(), 0);

    editor->setVisible (false);
    editor->setVisible (true);
    EXPECT_EQ (motionInterval(), 0);
}
