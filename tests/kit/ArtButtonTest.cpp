/*
 * Tests vx::ArtButton by painting it into images through renderWith and comparing pixels, with art
 * built from StripArt layers. Without a usable button layer it must look like a plain TextButton.
 * With one, it picks a frame by hover, press and toggle state, then draws its caption from a word
 * frame, a glyph sheet or a plain font. The helpers paint a button in a given state, compare two
 * images pixel by pixel, and add a button layer whose manifest gives its frame count and a
 * one-letter glyph order.
 */
#include "kit/ArtButton.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

#include "StripArt.h"

#include <gtest/gtest.h>

using namespace striptest;

namespace
{
    // Calls paintButton directly with explicit highlight and press flags, so the tests set those
    // states without any mouse events.
    juce::Image paintButton (vx::ArtButton& button, bool highlighted, bool down)
    {
        return renderWith (button, [&] (juce::Graphics& g) { button.paintButton (g, highlighted, down); });
    }

    // Pixels are compared over a's area; the final bounds check is what rejects images of
    // different sizes.
    bool imagesEqual (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return a.getBounds() == b.getBounds();
    }

    // Words and glyphs use colours the button frames never do.
    const auto glyphCellColour = cyan;
    const juce::Colour lastWordColour { 0xff804020 };

    // The manifest gives the "button" frame count as the number of colours, and a glyph order of
    // only "A", the caption the frame and glyph tests use.
    void addButtonLayer (StripArt& art, std::initializer_list<juce::Colour> frames)
    {
        art.layer ("button", frames)
           .manifest (R"({ "frames": { "button": )" + juce::String ((int) frames.size())
                      + R"( }, "glyphs": { "order": "A" } })");
    }
} // namespace

TEST (ArtButton, TakesItsTextAsNameTitleAndDescription)
{
    // One constructor argument sets the name, button text, title and description alike.
    vx::ArtButton button ("Tap");

    EXPECT_EQ (button.getName(), "Tap");
    EXPECT_EQ (button.getButtonText(), "Tap");
    EXPECT_EQ (button.getTitle(), "Tap");
    EXPECT_EQ (button.getDescription(), "Tap");
}

TEST (ArtButton, WithoutAButtonLayerPaintsAsATextButton)
{
    StripArt art;
    art.layer ("panel", { red });

    // A null art pointer and an art set with no "button" layer must both render exactly like a
    // TextButton with the highlighted flag on.
    for (const vx::ArtSet* set : { static_cast<const vx::ArtSet*> (nullptr), &art.artSet() })
    {
        vx::ArtButton button ("Tap");
        juce::TextButton plain ("Tap");
        button.setSize (100, 40);
        plain.setSize (100, 40);
        button.art = set;

        EXPECT_TRUE (imagesEqual (paintButton (button, true, false),
                                  renderWith (plain, [&] (juce::Graphics& g) { plain.paintButton (g, true, false); })));
    }
}

TEST (ArtButton, ButtonArtThatFailsToDrawLeavesTheLookAndFeelsBackground)
{
    const auto whole = pngBytes (stripImage (4, 4, { red, green }));
    StripArt art;
    // Only the first half of a valid PNG's bytes is stored, so the button layer exists but its
    // image cannot be decoded.
    art.rawLayer ("button", juce::MemoryBlock (whole.getData(), whole.getSize() / 2));

    // Both buttons share one vx::LookAndFeel, so the fallback background is compared against the
    // same look.
    vx::LookAndFeel lookAndFeel;
    vx::ArtButton button ("Tap");
    juce::TextButton plain ("Tap");

    for (auto* b : { static_cast<juce::Button*> (&button), static_cast<juce::Button*> (&plain) })
    {
        b->setLookAndFeel (&lookAndFeel);
        b->setSize (100, 40);
    }

    button.art = &art.artSet();
    // The layer is present even though its data is unusable, so the fallback can only be chosen
    // when drawing.
    ASSERT_NE (button.art->button, nullptr);

    for (const auto on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        plain.setToggleState (on, juce::dontSendNotification);
        const auto drawn = paintButton (button, false, false);
        const auto expected = renderWith (plain, [&] (juce::Graphics& g) { plain.paintButton (g, false, false); });

        // Away from the caption, which the art button draws its own way.
        for (const auto point : { juce::Point<int> (8, 6), juce::Point<int> (92, 34), juce::Point<int> (0, 20) })
            EXPECT_EQ (drawn.getPixelAt (point.x, point.y), expected.getPixelAt (point.x, point.y)) << point.toString();

        // This point also pins the look and feel's fill: accent while toggled on, surface while
        // off.
        EXPECT_EQ (drawn.getPixelAt (8, 6), on ? vx::Palette::accent : vx::Palette::surface);
    }

    button.setLookAndFeel (nullptr);
    plain.setLookAndFeel (nullptr);
}

TEST (ArtButton, ShowsTheFrameForItsState)
{
    StripArt oneFrame, twoFrames, threeFrames;
    addButtonLayer (oneFrame, { red });
    addButtonLayer (twoFrames, { red, green });
    addButtonLayer (threeFrames, { red, green, blue });

    // Frame 0 is red, 1 green, 2 blue.
    struct Case { StripArt& art; bool highlighted, down, toggled; juce::Colour shown; };
    // With two frames, pressed or toggled selects frame 1 and hover is ignored. With three, hover
    // alone selects frame 2, while pressed or toggled still selects frame 1. A single frame is
    // used for every state.
    const Case cases[] {
        { twoFrames,   false, false, false, red },
        { twoFrames,   true,  false, false, red },  // no hover frame in a two-frame layer
        { twoFrames,   false, true,  false, green },
        { twoFrames,   false, false, true,  green },
        { threeFrames, false, false, false, red },
        { threeFrames, true,  false, false, blue },
        { threeFrames, true,  true,  false, green },
        { threeFrames, true,  false, true,  green },
        { oneFrame,    true,  true,  true,  red },
    };

    for (const auto& c : cases)
    {
        vx::ArtButton button ("A");
        button.setSize (100, 40);
        // Points into the case's StripArt, which outlives the button.
        button.art = &c.art.artSet();
        button.setToggleState (c.toggled, juce::dontSendNotification);

        SCOPED_TRACE (juce::String ("highlighted ") + (c.highlighted ? "1" : "0") + " down " + (c.down ? "1" : "0")
                      + " toggled " + (c.toggled ? "1" : "0"));
        // Left of the caption, so only the button frame shows there.
        EXPECT_TRUE (coloursClose (paintButton (button, c.highlighted, c.down).getPixelAt (5, 20), c.shown));
    }
}

TEST (ArtButton, GlyphCaptionSitsInTheMiddleFortyPercent)
{
    // One square glyph scaled to the caption's height of 16, centred in (10, 12, 80, 16): (42, 12, 16, 16).
    StripArt art;
    addButtonLayer (art, { red, green });
    art.layer ("glyphs", { glyphCellColour });

    vx::ArtButton button ("A");
    // Forty percent of the 40-pixel height is 16, and (40 - 16) / 2 = 12 gives the caption's top.
    button.setSize (100, 40);
    button.art = &art.artSet();

    const auto image = paintButton (button, false, false);

    // Columns 42 and 57 and rows 12 and 27 are the square's edge pixels. Each outside point sits
    // one pixel past an edge, where the red frame shows instead.
    const juce::Point<int> inside[] { { 42, 12 }, { 57, 12 }, { 42, 27 }, { 57, 27 }, { 50, 20 } };
    const juce::Point<int> outside[] { { 41, 20 }, { 58, 20 }, { 50, 11 }, { 50, 28 } };

    for (auto p : inside)
        EXPECT_TRUE (coloursClose (image.getPixelAt (p.x, p.y), glyphCellColour)) << p.toString();

    for (auto p : outside)
        EXPECT_TRUE (coloursClose (image.getPixelAt (p.x, p.y), red)) << p.toString();
}

TEST (ArtButton, WordFrameReplacesTheCaptionWhenTheLayerExists)
{
    StripArt withWords;
    addButtonLayer (withWords, { red, green });
    withWords.layer ("glyphs", { glyphCellColour }).layer ("words", { yellow, magenta, lastWordColour });
    StripArt withoutWords;
    addButtonLayer (withoutWords, { red, green });
    withoutWords.layer ("glyphs", { glyphCellColour });

    struct Case { StripArt& art; int index, frames; juce::Colour centre; };
    // A word frame needs both a words layer and a positive frame count. A negative index or a
    // count of zero keeps the glyph caption.
    const Case cases[] {
        { withWords,    0, 3, yellow },
        { withWords,    5, 3, lastWordColour },  // past the end: the last word
        { withWords,   -1, 3, glyphCellColour },
        { withWords,    1, 0, glyphCellColour },
        { withoutWords, 1, 3, glyphCellColour },
    };

    for (const auto& c : cases)
    {
        vx::ArtButton button ("A");
        button.setSize (100, 40);
        button.art = &c.art.artSet();
        button.setWordFrame (c.index, c.frames);

        SCOPED_TRACE ("word " + juce::String (c.index) + " of " + juce::String (c.frames));
        // The centre pixel lies inside the caption, so it shows either the word frame's colour or
        // the glyph's.
        EXPECT_TRUE (coloursClose (paintButton (button, false, false).getPixelAt (50, 20), c.centre));
    }
}

TEST (ArtButton, PlainCaptionIsInkOnlyWhileToggledOn)
{
    // Without a glyph sheet the caption falls back to the plain font in the caption colour.
    StripArt art;
    addButtonLayer (art, { red, green });

    // Counts pixels within a tolerance of 40 of a colour, only over the caption area (10, 12, 80,
    // 16).
    const auto countNear = [] (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 12; y < 28; ++y)
            for (int x = 10; x < 90; ++x)
                count += coloursClose (image.getPixelAt (x, y), colour, 40) ? 1 : 0;

        return count;
    };

    struct Case { bool toggled, down; juce::Colour caption, other; };
    // The caption is cream when not toggled, whether pressed or not, and ink only when toggled on.
    // The other colour must not appear at all.
    const Case cases[] {
        { false, false, vx::Palette::cream, vx::Palette::ink },
        { false, true,  vx::Palette::cream, vx::Palette::ink },
        { true,  false, vx::Palette::ink,   vx::Palette::cream },
    };

    for (const auto& c : cases)
    {
        vx::ArtButton button ("WWW");
        button.setSize (100, 40);
        button.art = &art.artSet();
        button.setToggleState (c.toggled, juce::dontSendNotification);

        const auto image = paintButton (button, false, c.down);
        SCOPED_TRACE (juce::String ("toggled ") + (c.toggled ? "1" : "0") + " down " + (c.down ? "1" : "0"));
        EXPECT_GT (countNear (image, c.caption), 0);
        EXPECT_EQ (countNear (image, c.other), 0);
    }
}
