/*
 * Tests vx::EditorBase through TestEditor, which records the area passed to layoutContent and
 * counts calls to artReleased. The fixture holds a FakeArtSource and a KitTestProcessor. Each test
 * builds editors with product-shaped, logo-only, backdrop or no art, resizes them, and then checks
 * geometry, rendered pixels, size limits or focus. The 960 x 854 design canvas is scaled by the
 * smaller of the two size ratios and centred, and the badge and content areas follow that mapping.
 */
#include "ControlProbes.h"
#include "EditorArt.h"
#include "kit/ArtSet.h"
#include "kit/ArtStore.h"
#include "kit/ControlParameterIndex.h"
#include "kit/EditorBase.h"
#include "kit/Knob.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "support/KitTestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace editorart;
using Rect = juce::Rectangle<int>;
using Areas = juce::Array<Rect>;

// Editors live as locals inside each test body, so they are gone before the table their art reads
// from.
class EditorBaseTest : public ::testing::Test
{
protected:
    FakeArtSource table;
    KitTestProcessor processor;
};

TEST_F (EditorBaseTest, FitsDesignCanvasAndPlacesBadgeAndContent)
{
    struct Case
    {
        int width, height;
        Rect fitted;
        float scale;
        Rect logo, content;
    };

    // 1440 x 1281 is exactly 1.5 times the design, so a logo at 910, 804, size 44 becomes 1365,
    // 1206, size 66. At 1200 x 854 the scale stays 1 and the face is centred at x (1200 - 960) / 2
    // = 120; at 960 x 1000 it is centred at y (1000 - 854) / 2 = 73.
    const Case cases[] = {
        { 960, 854, { 0, 0, 960, 854 }, 1.0f, { 910, 804, 44, 44 }, { 12, 30, 936, 812 } },
        { 1440, 1281, { 0, 0, 1440, 1281 }, 1.5f, { 1365, 1206, 66, 66 }, { 18, 45, 1404, 1218 } },
        { 1200, 854, { 120, 0, 960, 854 }, 1.0f, { 1030, 804, 44, 44 }, { 132, 30, 936, 812 } },
        { 960, 1000, { 0, 73, 960, 854 }, 1.0f, { 910, 877, 44, 44 }, { 12, 103, 936, 812 } },
    };

    TestEditor editor (processor, productArt (table), 960, 854);
    auto* badge = editor.findChild<vx::EditorBase::LogoBadge>();
    ASSERT_NE (badge, nullptr);
    EXPECT_EQ (badge->getTitle(), "Fallowmere Audio");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor.setSize (c.width, c.height);

        EXPECT_EQ (editor.fittedBounds(), c.fitted);
        EXPECT_EQ (editor.contentScale(), c.scale);
        EXPECT_EQ (editor.art.scale, c.scale);
        EXPECT_EQ (editor.logoBounds(), c.logo);
        EXPECT_EQ (editor.contentArea(), c.content);
        // Each resize hands the new content area to layoutContent.
        EXPECT_EQ (editor.laidOut, c.content);
        EXPECT_TRUE (badge->isVisible());
        EXPECT_EQ (badge->getBounds(), c.logo);

        // The rectangle and the transform are one mapping.
        const juce::Rectangle<float> design { 557.0f, 110.5f, 183.0f, 183.25f };
        const auto mapped = editor.designToComponent (design);
        const auto transformed = design.transformedBy (editor.designToComponentTransform());
        EXPECT_NEAR (mapped.getX(), transformed.getX(), 1e-3f);
        EXPECT_NEAR (mapped.getY(), transformed.getY(), 1e-3f);
        EXPECT_NEAR (mapped.getRight(), transformed.getRight(), 1e-3f);
        EXPECT_NEAR (mapped.getBottom(), transformed.getBottom(), 1e-3f);
        // At 1200 wide, x comes out as 120 + 557 = 677.
        EXPECT_EQ (mapped.getX(), (float) c.fitted.getX() + 557.0f * c.scale);
    }
}

// With no panel, the badge is 24 square at the right of the title band, spanning x 924 to 948,
// which leaves the 12-pixel margin of 960; content starts below the band at y 42.
TEST_F (EditorBaseTest, WithoutPanelKeepsTitleBandAndSmallBadge)
{
    struct Case
    {
        int width, height;
        Rect logo, content;
    };

    // 24 x 1.5 gives 36; 3 x 1.5 = 4.5 rounds to the even 4.
    const Case cases[] = {
        { 960, 854, { 924, 3, 24, 24 }, { 12, 42, 936, 800 } },
        { 1440, 1281, { 1386, 4, 36, 36 }, { 18, 63, 1404, 1200 } },
    };

    TestEditor editor (processor, logoOnlyArt (table), 960, 854);
    auto* badge = editor.findChild<vx::EditorBase::LogoBadge>();
    ASSERT_NE (badge, nullptr);

    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        EXPECT_EQ (badge->getBounds(), c.logo);
        EXPECT_EQ (editor.contentArea(), c.content);
    }

    // The separator under the band stops 6 pixels short of the badge.
    editor.setSize (960, 854);
    const auto image = editor.render();
    // The separator's row is y 30; x 11, left of the margin, and y 31, below the row, both stay
    // ink.
    EXPECT_EQ (image.getPixelAt (11, 30), vx::Palette::ink);
    EXPECT_EQ (image.getPixelAt (12, 30), vx::Palette::edge);
    EXPECT_EQ (image.getPixelAt (917, 30), vx::Palette::edge);
    EXPECT_EQ (image.getPixelAt (918, 30), vx::Palette::ink);
    EXPECT_EQ (image.getPixelAt (500, 31), vx::Palette::ink);
}

// With no art there is no badge to show, so the separator runs across to the right margin, ending
// at x 947, and cream text appears within the first 200 pixels of the band.
TEST_F (EditorBaseTest, WithoutArtDrawsFullTitleBandAndHidesBadge)
{
    TestEditor editor (processor, 960, 854);
    editor.setSize (960, 854);

    EXPECT_FALSE (editor.findChild<vx::EditorBase::LogoBadge>()->isVisible());
    // Content sits under the title band exactly as in the logo-only case.
    EXPECT_EQ (editor.laidOut, Rect (12, 42, 936, 800));

    const auto image = editor.render();
    EXPECT_EQ (image.getPixelAt (947, 30), vx::Palette::edge);
    EXPECT_EQ (image.getPixelAt (948, 30), vx::Palette::ink);

    auto nameDrawn = false;
    for (int x = 12; x < 200 && ! nameDrawn; ++x)
        for (int y = 0; y < 30 && ! nameDrawn; ++y)
            nameDrawn = image.getPixelAt (x, y) == vx::Palette::cream;

    EXPECT_TRUE (nameDrawn);
}

TEST_F (EditorBaseTest, DesignSizeOfZeroFillsTheEditor)
{
    // A zero design size turns off fitting: the face fills whatever size the editor has, at scale
    // 1, and defaultScale gives 1 however large the display is.
    TestEditor editor (processor, 0, 0);
    editor.setSize (500, 400);

    EXPECT_EQ (editor.fittedBounds(), Rect (0, 0, 500, 400));
    EXPECT_EQ (editor.contentScale(), 1.0f);
    EXPECT_EQ (vx::EditorBase::defaultScale (0, 854, Areas (Rect (0, 0, 3840, 2100))), 1.0f);
}

TEST_F (EditorBaseTest, PaintsPanelInFittedAreaOverInk)
{
    TestEditor editor (processor, productArt (table), 960, 854);
    editor.setSize (1200, 854);
    // At 1200 wide the face spans x 120 to 1080, so x 50 and x 1150 fall in the ink bars.
    const auto image = editor.render();

    EXPECT_EQ (image.getPixelAt (50, 400), vx::Palette::ink);
    EXPECT_EQ (image.getPixelAt (600, 400), panelColour);
    EXPECT_EQ (image.getPixelAt (1150, 400), vx::Palette::ink);
}

TEST_F (EditorBaseTest, PaintsTheFaceAtEachPhysicalPixelScale)
{
    TestEditor editor (processor, productArt (table), 960, 854);
    editor.setSize (1200, 854);
    // One render at 1x comes first, so the 2x paint below follows an earlier paint at another
    // scale.
    editor.render();

    // The same editor on a display of two physical pixels per pixel: the face is painted afresh
    // at that scale, from the 2x art.
    juce::Image twice (juce::Image::RGB, 2400, 1708, true);
    {
        juce::Graphics g (twice);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        editor.paint (g);
    }

    // Device pixels halve to editor pixels: 100 and 2300 land in the bars at 50 and 1150, and 1200
    // lands on the panel at 600.
    EXPECT_EQ (twice.getPixelAt (100, 800), vx::Palette::ink);
    EXPECT_EQ (twice.getPixelAt (1200, 800), panelColour);
    EXPECT_EQ (twice.getPixelAt (2300, 1700), vx::Palette::ink);
    // Painting at scale 2 decodes the panel's 2x entry.
    EXPECT_TRUE (editor.art.panel->entries[2].image.isValid());
}

TEST_F (EditorBaseTest, TheLargestWindowOnADenseDisplayKeepsNoWholeWindowImage)
{
    TestEditor editor (processor, backdropArt (table), 960, 854);
    editor.setSize (960, 854);
    // At the design size, a 2x face image is cached.
    EXPECT_TRUE (editor.faceImage (2.0f).isValid());

    // The largest window at two physical pixels per pixel would be 384 MB: a paint asked for a
    // corner of it paints that corner and caches nothing.
    editor.setSize (6000, 5338);
    const juce::Rectangle<int> corner { 0, 0, 40, 30 };
    juce::Image image (juce::Image::RGB, 80, 60, true);
    {
        // The renderer's clip is the corner doubled, 80 x 60 physical pixels, which is all the
        // paint is asked for.
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, corner * 2);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        editor.paint (g);
    }

    EXPECT_TRUE (editor.faceImage (2.0f).isNull());
    // Pixels at both ends of the 80 x 60 image were painted, so the whole asked-for corner was
    // drawn without a cache.
    EXPECT_NE (image.getPixelAt (0, 0), juce::Colours::black);
    EXPECT_NE (image.getPixelAt (79, 59), juce::Colours::black);
    // At 6000 x 5338 and scale 2, the face is 12000 x 10676 physical pixels. The asked-for 20 x 20
    // area at 11990, 10666 overlaps it by only 10 each way, so a 10 x 10 piece comes back.
    EXPECT_EQ (editor.faceArea (2.0f, { 11990, 10666, 20, 20 }).getBounds(), Rect (0, 0, 10, 10));
}

// At 1200 wide the bars are 120 pixels and the vignette shows; at 970 they are 5 pixels and the
// corner is plain backdrop.
TEST_F (EditorBaseTest, PaintsBackdropWithVignetteOnlyWhenBarsAreWide)
{
    TestEditor editor (processor, backdropArt (table), 960, 854);

    editor.setSize (1200, 854);
    const auto wide = editor.render();
    // The centre shows the lettering colour, so lettering is drawn over the panel there.
    EXPECT_EQ (wide.getPixelAt (600, 427), letteringColour);
    // Inside the circle around the face the backdrop stays clear; the corners darken.
    EXPECT_EQ (wide.getPixelAt (60, 427), backdropColour);
    const auto corner = wide.getPixelAt (0, 0);
    EXPECT_LT (corner.getBrightness(), backdropColour.getBrightness() * 0.85f);
    EXPECT_EQ (corner.getAlpha(), 0xff);

    editor.setSize (970, 854);
    EXPECT_EQ (editor.render().getPixelAt (0, 0), backdropColour);
}

TEST_F (EditorBaseTest, DefaultSizeFollowsSmallestUserArea)
{
    struct Case
    {
        Areas userAreas;
        int width, height;
        int minimumWidth = 960, minimumHeight = 854;
    };

    // On 2560 x 1400 the scale is 1.1475, taking 854 to 980 and 960 to 1101.6, rounded to 1102.
    // 1440 x 1281, at scale 1.5, is the largest size seen and is also used when no areas are
    // given. A face that can't fit shrinks to the area's height: 738 / 854 x 960 = 829.6, rounded
    // to 830.
    const Case cases[] = {
        { Areas (Rect (0, 0, 1920, 1040)), 960, 854 },
        { Areas (Rect (0, 0, 2560, 1400)), 1102, 980 },
        { Areas (Rect (0, 0, 3840, 2100)), 1440, 1281 },
        { Areas(), 1440, 1281 },
        // Width and height are each the smallest of any display; empty areas don't count.
        { Areas (Rect (0, 0, 3840, 1400), Rect (0, 0, 2560, 2100), Rect()), 1102, 980 },
        { Areas (Rect (0, 0, 0, 900)), 1440, 1281 },
        // Displays that can't hold the face: a 1366 x 768 laptop below its panel, a 1920 x 1200
        // screen at 200 % (960 x 600 logical). First and smallest size shrink to fit.
        { Areas (Rect (0, 0, 1366, 738)), 830, 738, 830, 738 },
        { Areas (Rect (0, 0, 960, 570)), 641, 570, 641, 570 },
        { Areas (Rect (0, 0, 1920, 1040), Rect (0, 0, 960, 570)), 641, 570, 641, 570 },
    };

    const auto art = productArt (table);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // Each case builds a new editor from the same art source.
        TestEditor editor (processor, art, 960, 854);
        editor.applyDefaultSize (c.userAreas);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        // applyDefaultSize also runs layout for the size it picks.
        EXPECT_EQ (editor.laidOut, editor.contentArea());

        // Asking for 100 x 100 shows the minimum: the design size, or the shrunken default when
        // the display can't hold the design.
        editor.setBoundsConstrained ({ 0, 0, 100, 100 });
        EXPECT_EQ (editor.getWidth(), c.minimumWidth);
        EXPECT_EQ (editor.getHeight(), c.minimumHeight);
    }

    EXPECT_NEAR (vx::EditorBase::defaultScale (960, 854, Areas (Rect (0, 0, 2560, 1400))), 1.1475f, 1.0e-4f);
}

// Sizes are held between 960 x 854 and 6000 x 6000 with no fixed aspect. At 2000 x 900 the scale
// is 900 / 854, giving a face 1012 wide centred at (2000 - 1012) / 2 = 494.
TEST_F (EditorBaseTest, ResizesWithinDesignSizeAndLimit)
{
    TestEditor editor (processor, productArt (table), 960, 854);
    editor.applyDefaultSize();

    EXPECT_TRUE (editor.isResizable());
    EXPECT_GE (editor.getWidth(), 960);
    EXPECT_GE (editor.getHeight(), 854);

    editor.setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_EQ (editor.getBounds().getWidth(), 960);
    EXPECT_EQ (editor.getBounds().getHeight(), 854);

    editor.setBoundsConstrained ({ 0, 0, 9000, 7000 });
    EXPECT_EQ (editor.getBounds().getWidth(), 6000);
    EXPECT_EQ (editor.getBounds().getHeight(), 6000);

    // No fixed aspect: the face letterboxes.
    editor.setBoundsConstrained ({ 0, 0, 2000, 900 });
    EXPECT_EQ (editor.getWidth(), 2000);
    EXPECT_EQ (editor.fittedBounds(), Rect (494, 0, 1012, 900));
}

// Under AAX the index comes from the nearest marked ancestor inside the editor, the component
// itself included. carrier is marked with "on", which answers 2, and the knob answers 0, its
// "octave" index, for its slider.
TEST_F (EditorBaseTest, AnswersInnermostParameterIndexInsideAax)
{
    auto aax = KitTestProcessor::createAs (juce::AudioProcessor::wrapperType_AAX);
    TestEditor editor (*aax, 960, 854);
    juce::Component carrier, child, grandchild, loose;
    vx::Knob knob (aax->apvts, "octave", "Octave");

    editor.addAndMakeVisible (carrier);
    carrier.addAndMakeVisible (child);
    child.addAndMakeVisible (grandchild);
    editor.addAndMakeVisible (loose);
    editor.addAndMakeVisible (knob);

    vx::setControlParameterIndex (carrier, aax->apvts.getParameter ("on"));
    // A mark on the editor itself is ignored, so loose and the editor still answer -1.
    editor.getProperties().set (vx::controlParameterIndexProperty(), 1);

    EXPECT_EQ (editor.getControlParameterIndex (grandchild), 2);
    EXPECT_EQ (editor.getControlParameterIndex (carrier), 2);
    EXPECT_EQ (editor.getControlParameterIndex (knob.slider), 0);
    EXPECT_EQ (editor.getControlParameterIndex (loose), -1);
    EXPECT_EQ (editor.getControlParameterIndex (editor), -1);

    vx::setControlParameterIndex (child, aax->apvts.getParameter ("mode"));
    // The nearer mark on child now wins for grandchild: mode, index 1.
    EXPECT_EQ (editor.getControlParameterIndex (grandchild), 1);
}

// Marks on components that contain the editor, or that sit outside it, never answer, even for
// those components themselves.
TEST_F (EditorBaseTest, NeverAnswersForAMarkOutsideTheEditor)
{
    auto aax = KitTestProcessor::createAs (juce::AudioProcessor::wrapperType_AAX);
    juce::Component wrapper, foreignControl, foreignChild;
    TestEditor editor (*aax, 960, 854);
    juce::Component loose;

    // The editor sits inside a marked host component, and a marked control lives elsewhere.
    vx::setControlParameterIndex (wrapper, aax->apvts.getParameter ("on"));
    wrapper.addAndMakeVisible (editor);
    editor.addAndMakeVisible (loose);
    vx::setControlParameterIndex (foreignControl, aax->apvts.getParameter ("mode"));
    foreignControl.addAndMakeVisible (foreignChild);

    EXPECT_EQ (editor.getControlParameterIndex (loose), -1);
    EXPECT_EQ (editor.getControlParameterIndex (editor), -1);
    EXPECT_EQ (editor.getControlParameterIndex (foreignChild), -1);
    EXPECT_EQ (editor.getControlParameterIndex (foreignControl), -1);
    EXPECT_EQ (editor.getControlParameterIndex (wrapper), -1);
}

TEST_F (EditorBaseTest, AnswersNoParameterOutsideAax)
{
    // Outside AAX, VST3 and Standalone both give -1, even for a marked knob.
    for (auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        auto other = KitTestProcessor::createAs (wrapper);
        TestEditor editor (*other, 960, 854);
        vx::Knob knob (other->apvts, "octave", "Octave");
        editor.addAndMakeVisible (knob);

        EXPECT_EQ (editor.getControlParameterIndex (knob.slider), -1);
        EXPECT_EQ (editor.getControlParameterIndex (knob), -1);
    }
}

TEST_F (EditorBaseTest, ReleasesDecodedArtAndTellsTheEditor)
{
    TestEditor editor (processor, productArt (table), 960, 854);
    editor.setSize (960, 854);
    editor.render();
    // The render at the design size decoded the 1x panel.
    ASSERT_TRUE (editor.art.panel->entries[1].image.isValid());

    editor.releaseDecodedArt();
    EXPECT_TRUE (editor.art.panel->entries[1].image.isNull());
    EXPECT_EQ (editor.releases, 1);

    // Nothing painted from the old images is kept either: the next paint decodes again.
    EXPECT_EQ (editor.render().getPixelAt (480, 400), panelColour);
    EXPECT_TRUE (editor.art.panel->entries[1].image.isValid());
}

TEST_F (EditorBaseTest, ClosingHandsTheControlsBackToTheDefaultLookAndFeel)
{
    // A control the editor doesn't own outlives it, as a host's or a derived editor's might.
    struct Watcher : juce::Component
    {
        // Records, each time the look-and-feel changes, whether the current one is the kit's.
        void lookAndFeelChanged() override { seesKitLook = dynamic_cast<vx::LookAndFeel*> (&getLookAndFeel()) != nullptr; }
        bool seesKitLook = false;
    };

    Watcher control;
    auto editor = std::make_unique<TestEditor> (processor, 960, 854);
    editor->addAndMakeVisible (control);
    ASSERT_NE (dynamic_cast<vx::LookAndFeel*> (&control.getLookAndFeel()), nullptr);
    // Set to true by hand, so only a later look-and-feel change can make it false.
    control.seesKitLook = true;

    editor.reset();
    // Destroying the editor gave the surviving control a look-and-feel change to something other
    // than the kit's.
    EXPECT_FALSE (control.seesKitLook);
}

TEST_F (EditorBaseTest, LogoBadgeIsTheMakersAndDrawsOnlyWithLogo)
{
    vx::ArtStore store (productArt (table));
    auto withLogo = store.makeArtSet();
    vx::ArtSet noArt;

    vx::EditorBase::LogoBadge badge;
    badge.setBounds (0, 0, 44, 44);
    EXPECT_EQ (badge.getName(), "Fallowmere Audio");

    // Paints the badge's button face straight into a fresh transparent image.
    const auto paint = [&badge] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 44, 44, true);
        juce::Graphics g (image);
        badge.paintButton (g, highlighted, down);
        return image;
    };

    badge.art = &noArt;
    // With no logo nothing is drawn, even when highlighted.
    EXPECT_EQ (paint (true, false).getPixelAt (22, 22), juce::Colour());

    badge.art = &withLogo;
    EXPECT_EQ (paint (false, false).getPixelAt (22, 22), logoColour);
    // Hover alters the logo; pressed and hovered shows it plain again, and pressed leaves the left
    // edge clear.
    EXPECT_NE (paint (true, false).getPixelAt (22, 22), logoColour);
    EXPECT_EQ (paint (true, true).getPixelAt (22, 22), logoColour);
    EXPECT_EQ (paint (false, true).getPixelAt (0, 22), juce::Colour());
}

TEST_F (EditorBaseTest, LogoBadgeShowsAFocusRingWhileItHasTheKeyboard)
{
    vx::ArtStore store (productArt (table));
    auto withLogo = store.makeArtSet();
    vx::EditorBase::LogoBadge badge;
    badge.art = &withLogo;
    badge.setBounds (0, 0, 44, 44);

    const auto ringPixel = [&badge]
    {
        juce::Image image (juce::Image::ARGB, 44, 44, true);
        juce::Graphics g (image);
        badge.paintButton (g, false, false);
        // Samples the top edge, where a ring would cover the logo.
        return image.getPixelAt (22, 1);
    };

    EXPECT_EQ (ringPixel(), logoColour);

    // Focus given directly, or by a click, shows no ring; Tab brings one.
    juce::Component face;
    face.setBounds (badge.getBounds());
    juce::TextButton before;
    face.addAndMakeVisible (before);
    face.addAndMakeVisible (badge);
    // TestWindow gives the face a window so that focus and key presses can reach the badge.
    TestWindow window (face);
    ASSERT_TRUE (window.focus (badge));
    EXPECT_EQ (ringPixel(), logoColour);

    ASSERT_TRUE (window.focus (before));
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (badge.hasKeyboardFocus (false));

    // Mostly the accent over the blue logo: the ring is 1.5 px wide around the badge's edge.
    const auto ring = ringPixel();
    // The ring's red rises above 150 where the logo alone shows pure blue.
    EXPECT_GT (ring.getRed(), 150) << ring.toString();
}

// Tab order follows the face's reading order, rows top to bottom and left to right within a row:
// left, right, low, with the badge last although it sits highest. Both directions wrap around.
TEST_F (EditorBaseTest, TheKeyboardWalksTheControlsAsTheFaceReadsWithTheBadgeLast)
{
    TestEditor editor (processor, logoOnlyArt (table), 960, 854);
    editor.setSize (960, 854);
    auto* badge = editor.findChild<vx::EditorBase::LogoBadge>();
    ASSERT_NE (badge, nullptr);
    ASSERT_TRUE (badge->isVisible());

    // Added out of reading order; the badge sits in the title band above them all.
    juce::TextButton low ("low"), right ("right"), left ("left");
    const std::pair<juce::TextButton*, juce::Rectangle<int>> places[] = {
        { &low, { 300, 500, 80, 30 } }, { &right, { 600, 100, 80, 30 } }, { &left, { 100, 100, 80, 30 } },
    };
    for (const auto& [button, bounds] : places)
    {
        button->setBounds (bounds);
        editor.addAndMakeVisible (*button);
    }
    ASSERT_LT (badge->getY(), left.getY());

    TestWindow window (editor);
    const std::vector<juce::Component*> walk { &left, &right, &low, badge };
    const auto focusedStop = [&walk]
    {
        for (size_t i = 0; i < walk.size(); ++i)
            if (walk[i]->hasKeyboardFocus (false))
                return (int) i;
        return -1;
    };

    // From the editor itself (where a window's focus lands), round the face and back again.
    ASSERT_TRUE (window.focus (editor));
    // Tab from the editor lands on the first stop and wraps from the badge back to left.
    for (const auto expected : { 0, 1, 2, 3, 0 })
    {
        window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        EXPECT_EQ (focusedStop(), expected) << "Tab";
    }
    ASSERT_TRUE (window.focus (editor));
    // Shift-Tab from the editor starts at the badge and wraps from left back to it.
    for (const auto expected : { 3, 2, 1, 0, 3 })
    {
        window.pressKey (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
        EXPECT_EQ (focusedStop(), expected) << "Shift-Tab";
    }
}

} // namespace
