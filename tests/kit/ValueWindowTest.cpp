/*
 * Tests the value window readout: how its description and repaints follow setText and setDim,
 * whether it draws a stretched bezel, a dark box or nothing behind the text depending on the art,
 * and which palette colour its text takes.
 */
#include "kit/ArtSet.h"
#include "FakeArtSource.h"
#include "kit/ArtStore.h"
#include "kit/Palette.h"
#include "kit/ValueWindow.h"
#include "ControlProbes.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
// A match with this colour means the pixel came from the bezel image.
const juce::Colour bezelColour { 0xff30a040 };

juce::Image render (vx::ValueWindow& window)
{
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    window.paint (g);
    return image;
}

bool contains (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;

    return false;
}

TEST (ValueWindow, DescribesTitleAndValueAndRepaintsOnlyOnChange)
{
    vx::ValueWindow window ("Gain");
    window.setBounds (0, 0, 60, 20);
    window.setVisible (true);
    TestWindow onScreen (window);
    auto& repaints = RepaintCounter::attachTo (window);
    // Counting starts after attaching and showing, so only the steps below are counted.
    repaints.count = 0;

    // The handler a screen reader holds while the window is on screen: it reads each new value.
    auto* handler = window.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);

    struct Step
    {
        const char* text;
        const char* spoken;
        const char* description;
        int repaints;
    };

    // Each row sets a text and a spoken form and gives the running repaint count: repeating the
    // same pair adds nothing, a spoken form replaces the text in the description, and a new text
    // under an unchanged spoken form repaints while the description stays put.
    const Step steps[] = {
        { "3.0", "", "Gain: 3.0", 1 },
        { "3.0", "", "Gain: 3.0", 1 },
        { "3.0", "three", "Gain: three", 2 },
        { "3.0", "three", "Gain: three", 2 },
        { "4.0", "three", "Gain: three", 3 },
        { "4.0", "", "Gain: 4.0", 4 },
    };

    for (const auto& step : steps)
    {
        window.setText (step.text, step.spoken);
        EXPECT_EQ (window.getText(), step.text);
        EXPECT_EQ (window.getDescription(), step.description);
        EXPECT_EQ (window.getAccessibilityHandler(), handler);
        EXPECT_EQ (handler->getDescription(), step.description) << step.text << " / " << step.spoken;
        EXPECT_EQ (repaints.count, step.repaints) << step.text << " / " << step.spoken;
    }

    window.setDim (true);
    window.setDim (true);
    // Dimming twice repaints once, since the second call changes nothing.
    EXPECT_EQ (repaints.count, 5);
}

TEST (ValueWindow, DrawsBezelOrDarkBoxOrOnlyTextOverPanel)
{
    FakeArtSource bezelTable, panelTable;
    // A 6 x 2 bezel is stretched over the whole 60 x 20 window, so both a corner and the middle
    // take its colour.
    vx::ArtStore bezelStore (bezelTable.addImage ("bezel1x_png", solidImage (6, 2, bezelColour)).source());
    vx::ArtStore panelStore (panelTable.addImage ("panel1x_png", solidImage (8, 8, juce::Colours::grey)).source());
    auto withBezel = bezelStore.makeArtSet();
    auto withPanel = panelStore.makeArtSet();

    vx::ValueWindow window ("Gain");
    window.setBounds (0, 0, 60, 20);

    const auto box = render (window);
    // With no art: a box filled with darkened ink, with the edge colour along its top row.
    EXPECT_EQ (box.getPixelAt (30, 10), vx::Palette::ink.darker (0.4f));
    EXPECT_EQ (box.getPixelAt (30, 0), vx::Palette::edge);

    window.art = &withBezel;
    const auto bezel = render (window);
    EXPECT_EQ (bezel.getPixelAt (30, 10), bezelColour);
    EXPECT_EQ (bezel.getPixelAt (1, 1), bezelColour);

    window.art = &withPanel;
    // Panel art without a bezel leaves the window transparent behind its text.
    const auto bare = render (window);
    EXPECT_FALSE (contains (bare, vx::Palette::ink.darker (0.4f)));
    // juce::Colour() is transparent black.
    EXPECT_EQ (bare.getPixelAt (30, 10), juce::Colour());
}

TEST (ValueWindow, DrawsTextInCreamOrDimInMuted)
{
    vx::ValueWindow window ("Gain");
    window.setBounds (0, 0, 200, 100);
    window.setText ("8.8", {});

    const auto bright = render (window);
    EXPECT_TRUE (contains (bright, vx::Palette::cream));
    EXPECT_FALSE (contains (bright, vx::Palette::muted));

    // Dimming swaps the text colour fully from cream to muted.
    window.setDim (true);
    const auto dim = render (window);
    EXPECT_TRUE (contains (dim, vx::Palette::muted));
    EXPECT_FALSE (contains (dim, vx::Palette::cream));
}

} // namespace
