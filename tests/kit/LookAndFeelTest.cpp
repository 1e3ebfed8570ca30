/*
 * Checks how vx::LookAndFeel paints knobs, buttons and toggles and how it picks popup-menu
 * options, fonts and colours. Each drawing case paints into a white in-memory canvas and samples
 * single pixels. Art cases fill a FakeArtSource table with named images and an optional "art_json"
 * manifest, build an ArtStore from it, make an ArtSet and point the look-and-feel's art at that
 * set. Vector cases use a look-and-feel with no art at all. The knob geometry helpers turn a sweep
 * proportion into a pixel on the track of a 100 x 100 knob, so probes follow the angles the
 * drawing uses. The menu tests put their components under a processor editor so there is an editor
 * to find.
 */
#include "kit/LookAndFeel.h"

#include "kit/ArtStore.h"
#include "kit/Palette.h"

#include "FakeArtSource.h"
#include "support/KitTestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
    // Reference colours for the art images. Each is opaque and differs from the white background,
    // so a probe tells which image or frame was drawn. Green is written out as full-intensity
    // opaque green.
    const auto red = juce::Colours::red;
    const auto green = juce::Colour (0xff00ff00);
    const auto blue = juce::Colours::blue;
    const auto background = juce::Colours::white;

    // An image with a Graphics that draws into it, pre-filled with the background so untouched
    // pixels read back as white. image is declared before g, so it exists when g is built on it. A
    // Canvas can't be copied or moved because Graphics can't be, which is why vectorKnob returns
    // one on the heap.
    struct Canvas
    {
        // The image starts cleared to transparent, and fillAll then makes every pixel the
        // background colour.
        Canvas (int width, int height) : image (juce::Image::ARGB, width, height, true), g (image)
        {
            g.fillAll (background);
        }

        juce::Colour at (int x, int y) const    { return image.getPixelAt (x, y); }

        juce::Image image;
        juce::Graphics g;
    };

    // A look-and-feel pointed at a store built from its own fake table.
    struct ArtLookAndFeel
    {
        // Registers the picture under its resource name, such as "knob_png" or "dial_png".
        // Returning *this lets the calls chain before build.
        ArtLookAndFeel& image (const juce::String& resource, const juce::Image& picture)
        {
            table.addImage (resource, picture);
            return *this;
        }

        // Stores the manifest under "art_json". Tests that skip this call check how the layers
        // behave with no manifest at all.
        ArtLookAndFeel& manifest (const juce::String& json)
        {
            table.addText ("art_json", json);
            return *this;
        }

        // Builds the store from the table, makes the art set and points lookAndFeel.art at the
        // member art. The returned reference and that pointer both lead into this object, so it
        // must stay alive and in place while anything is drawn.
        vx::LookAndFeel& build()
        {
            store = std::make_unique<vx::ArtStore> (table.source());
            art = store->makeArtSet();
            lookAndFeel.art = &art;
            return lookAndFeel;
        }

        // The declaration order makes the members be destroyed in reverse: lookAndFeel goes first,
        // before the art set it points to, and the store goes after the set and before the table
        // it was built from.
        FakeArtSource table;
        std::unique_ptr<vx::ArtStore> store;
        vx::ArtSet art;
        vx::LookAndFeel lookAndFeel;
    };

    //==============================================================================
    constexpr float sweepStart = -0.75f * juce::MathConstants<float>::pi;
    constexpr float sweepEnd = 0.75f * juce::MathConstants<float>::pi;

    // A 100 x 100 slider: the default margin leaves (6, 6, 88, 88), radius 44, track 6.16 thick.
    constexpr float knobCentre = 50.0f;
    // The track's mid-line is the outer radius 44 less half the thickness 0.14 x 44 = 6.16, so 44
    // - 3.08 = 40.92.
    constexpr float trackRadius = 44.0f - 0.14f * 44.0f / 2.0f;

    // Angle 0 points straight up and positive angles turn clockwise, since x uses sin and y uses
    // minus cos in screen coordinates. Subtracting 0.5 turns a continuous coordinate into the
    // index of the pixel that covers it. For example, sweepStart at radius 40.92 gives x = 50 -
    // 28.93 - 0.5 = 20.57 and y = 50 + 28.93 - 0.5 = 78.43, which is pixel (21, 78), lower left.
    juce::Point<int> arcPoint (float radians, float radius = trackRadius)
    {
        return { juce::roundToInt (knobCentre + radius * std::sin (radians) - 0.5f),
                 juce::roundToInt (knobCentre - radius * std::cos (radians) - 0.5f) };
    }

    // Samples the canvas at the pixel arcPoint picks for that angle and radius.
    juce::Colour arcPixel (const Canvas& canvas, float radians, float radius = trackRadius)
    {
        const auto point = arcPoint (radians, radius);
        return canvas.at (point.x, point.y);
    }

    // Maps a proportion from 0 to 1 linearly onto the sweep. sweepAt (0.5) is 0, straight up, and
    // sweepAt (0.1) is -0.75 pi + 0.15 pi = -0.6 pi, just clockwise of the start.
    float sweepAt (float proportion)    { return sweepStart + proportion * (sweepEnd - sweepStart); }

    // Draws across the whole canvas with the given sweep. The slider only supplies state and
    // properties, such as whether it is enabled, vxKnobArt and vxKnobMargin.
    void drawKnob (vx::LookAndFeel& lookAndFeel, Canvas& canvas, juce::Slider& slider, float position,
                   float start = sweepStart, float end = sweepEnd)
    {
        lookAndFeel.drawRotarySlider (canvas.g, 0, 0, canvas.image.getWidth(), canvas.image.getHeight(),
                                      position, start, end, slider);
    }

    // A 100 x 100 vector knob drawn by a look-and-feel without art.
    std::unique_ptr<Canvas> vectorKnob (float position, bool enabled)
    {
        vx::LookAndFeel lookAndFeel;
        juce::Slider slider;
        slider.setEnabled (enabled);
        // The look-and-feel and slider only need to outlive the draw. The canvas is returned on
        // the heap because it can't be moved out.
        auto canvas = std::make_unique<Canvas> (100, 100);
        drawKnob (lookAndFeel, *canvas, slider, position);
        return canvas;
    }

    // For size 20 the top colour fills rows 0 to 9 and the bottom colour rows 10 to 19. With an
    // odd size such as 21, both halves are 10 rows, so row 20 stays transparent.
    juce::Image halvesImage (int size, juce::Colour top, juce::Colour bottom)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        image.clear ({ 0, 0, size, size / 2 }, top);
        image.clear ({ 0, size / 2, size, size / 2 }, bottom);
        return image;
    }

    // The colour a disabled art knob is expected to show: ink at 55 % opacity laid over whatever
    // the art drew.
    juce::Colour veiled (juce::Colour colour)
    {
        return colour.overlaidWith (vx::Palette::ink.withAlpha (0.55f));
    }

    //==============================================================================
    struct TestEditor : juce::AudioProcessorEditor
    {
        // A bare editor, so the menu tests have an AudioProcessorEditor at the top of their
        // component tree.
        explicit TestEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    };
} // namespace

//==============================================================================
TEST (LookAndFeel, VectorKnobColoursFollowValueAndState)
{
    struct Probe { juce::Point<int> point; juce::Colour colour; };
    struct Case { const char* name; float position; bool enabled; std::vector<Probe> probes; };

    // The body shows below the centre; the pointer runs from the centre towards the value's angle.
    const Probe body { { 50, 65 }, vx::Palette::surface };
    const Probe pointerAtHalf { { 50, 30 }, vx::Palette::cream };

    // At position 0, both ends of the track show accentDeep and the bottom gap at pi stays
    // background. The pointer at radius 20 towards sweepStart lands at 50 - 14.14 - 0.5 and 50 +
    // 14.14 - 0.5, which is pixel (35, 64). At 0.5 the value is straight up, so 0.1 and 0.4 fall
    // on the value arc and 0.6 falls on the remaining track. Disabling swaps the arc colours to
    // muted and edge but leaves the body and the pointer as they were.
    const Case cases[] {
        { "only the track at zero", 0.0f, true,
          { { arcPoint (sweepAt (0.1f)), vx::Palette::accentDeep }, { arcPoint (sweepAt (0.9f)), vx::Palette::accentDeep },
            { arcPoint (juce::MathConstants<float>::pi), background }, body,
            { arcPoint (sweepStart, 20.0f), vx::Palette::cream } } },
        { "value arc from the start to the value", 0.5f, true,
          { { arcPoint (sweepAt (0.1f)), vx::Palette::accent }, { arcPoint (sweepAt (0.4f)), vx::Palette::accent },
            { arcPoint (sweepAt (0.6f)), vx::Palette::accentDeep }, pointerAtHalf } },
        { "disabled changes only the arcs", 0.5f, false,
          { { arcPoint (sweepAt (0.1f)), vx::Palette::muted }, { arcPoint (sweepAt (0.9f)), vx::Palette::edge },
            body, pointerAtHalf } },
    };

    for (const auto& c : cases)
    {
        // Each case draws a fresh knob, so no case reads another's pixels.
        const auto knob = vectorKnob (c.position, c.enabled);

        for (const auto& probe : c.probes)
            EXPECT_TRUE (coloursClose (knob->at (probe.point.x, probe.point.y), probe.colour))
                << c.name << " at " << probe.point.toString();
    }
}

TEST (LookAndFeel, VectorKnobPaintsOnlyInsideItsArea)
{
    // margin matches the default knob margin, so the checked area is the slider bounds reduced by
    // 6 on each side.
    constexpr int border = 10;
    constexpr int margin = 6;
    vx::LookAndFeel lookAndFeel;
    juce::Slider slider;

    // Starting at size 0 covers the sizes where the margin swallows everything. Up to 12 pixels
    // the reduced area is empty, so the knob may paint nothing anywhere.
    for (int size = 0; size <= 48; ++size)
    {
        for (const auto position : { 0.0f, 0.5f, 1.0f })
        {
            // The image starts transparent, so any alpha outside the area means the knob drew
            // there. The 10-pixel border around the slider catches strokes that spill past its
            // bounds.
            juce::Image image (juce::Image::ARGB, size + 2 * border, size + 2 * border, true);
            juce::Graphics g (image);
            lookAndFeel.drawRotarySlider (g, border, border, size, size, position, sweepStart, sweepEnd, slider);

            const auto area = juce::Rectangle<int> (border, border, size, size).reduced (margin);

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (area.contains (x, y) ? 0 : image.getPixelAt (x, y).getAlpha(), 0) << size << " px at " << x << ", " << y;
        }
    }
}

TEST (LookAndFeel, SingleFrameKnobArtIsRotatedInACentredSquare)
{
    // Three manifests that must all give the single rotated image: no manifest, one frame, and a
    // frame count of zero.
    for (const auto* frames : { "", R"({ "frames": { "knob": 1 } })", R"({ "frames": { "knob": 0 } })" })
    {
        SCOPED_TRACE (frames);
        ArtLookAndFeel setup;
        setup.image ("knob_png", halvesImage (20, red, blue));

        // The empty entry skips the manifest entirely.
        if (*frames != 0)
            setup.manifest (frames);

        auto& lookAndFeel = setup.build();
        juce::Slider slider;

        // 100 x 60 leaves an 88 x 48 area and a 48-pixel square from x 26 to 74.
        Canvas atStart (100, 60);
        // With a sweep from 0 to pi, position 0 draws the art unturned and position 1 turns it
        // half a turn, which swaps red and blue.
        drawKnob (lookAndFeel, atStart, slider, 0.0f, 0.0f, juce::MathConstants<float>::pi);
        EXPECT_TRUE (coloursClose (atStart.at (50, 10), red));
        EXPECT_TRUE (coloursClose (atStart.at (50, 50), blue));
        // x 15 lies inside the 88 x 48 area but left of the square, so it must stay background.
        EXPECT_EQ (atStart.at (15, 30), background);

        Canvas turned (100, 60);
        drawKnob (lookAndFeel, turned, slider, 1.0f, 0.0f, juce::MathConstants<float>::pi);
        EXPECT_TRUE (coloursClose (turned.at (50, 10), blue));
        EXPECT_TRUE (coloursClose (turned.at (50, 50), red));
    }
}

TEST (LookAndFeel, FramedKnobArtFillsTheWholeArea)
{
    ArtLookAndFeel setup;
    // Red and blue frames with a two-frame manifest, so the art is picked by frame and not
    // rotated.
    auto& lookAndFeel = setup.image ("knob_png", stripImage (10, 10, { red, blue }))
                             .manifest (R"({ "frames": { "knob": 2 } })")
                             .build();
    juce::Slider slider;

    // With two frames, position 0.4 still shows the first frame and 0.6 already shows the second.
    const std::pair<float, juce::Colour> cases[] = { { 0.0f, red }, { 0.4f, red }, { 0.6f, blue }, { 1.0f, blue } };

    for (const auto& [position, expected] : cases)
    {
        SCOPED_TRACE (position);
        Canvas canvas (100, 60);
        drawKnob (lookAndFeel, canvas, slider, position);
        // (8, 8) and (91, 51) sit just inside the corners of the area from (6, 6) to (93, 53),
        // outside any centred square. That shows the frame is stretched over the whole area, while
        // (3, 3) in the margin stays untouched.
        EXPECT_TRUE (coloursClose (canvas.at (8, 8), expected));
        EXPECT_TRUE (coloursClose (canvas.at (91, 51), expected));
        EXPECT_EQ (canvas.at (3, 3), background);
    }
}

TEST (LookAndFeel, DisabledArtKnobIsVeiledWhereItWasDrawn)
{
    ArtLookAndFeel rotatedSetup;
    // No manifest, so this single image is rotated in a centred square.
    auto& rotated = rotatedSetup.image ("knob_png", juce::Image (solidImage (20, 20, red))).build();
    juce::Slider slider;
    slider.setEnabled (false);

    Canvas square (100, 60);
    drawKnob (rotated, square, slider, 0.5f);
    EXPECT_TRUE (coloursClose (square.at (50, 30), veiled (red)));
    // (15, 30) is outside the square, so the veil covers only where the art was drawn, not the
    // whole slider.
    EXPECT_EQ (square.at (15, 30), background);

    ArtLookAndFeel framedSetup;
    auto& framed = framedSetup.image ("knob_png", stripImage (10, 10, { red, blue }))
                              .manifest (R"({ "frames": { "knob": 2 } })")
                              .build();
    Canvas area (100, 60);
    drawKnob (framed, area, slider, 0.0f);
    EXPECT_TRUE (coloursClose (area.at (8, 8), veiled (red)));
    // The veil also stays out of the margin when framed art fills the area.
    EXPECT_EQ (area.at (3, 3), background);
}

TEST (LookAndFeel, KnobArtPropertyNamesTheLayer)
{
    ArtLookAndFeel setup;
    auto& lookAndFeel = setup.image ("knob_png", solidImage (20, 20, red))
                             .image ("dial_png", solidImage (20, 20, blue))
                             .build();

    juce::Slider slider;
    // "dial" selects the dial_png layer in place of the default knob layer, so the centre turns
    // blue.
    slider.getProperties().set ("vxKnobArt", "dial");
    Canvas dial (100, 100);
    drawKnob (lookAndFeel, dial, slider, 0.5f);
    EXPECT_TRUE (coloursClose (dial.at (50, 50), blue));

    // A name with no matching image falls back to the vector knob, not to the default knob art.
    slider.getProperties().set ("vxKnobArt", "missing");
    Canvas vector (100, 100);
    drawKnob (lookAndFeel, vector, slider, 0.0f);
    EXPECT_TRUE (coloursClose (arcPixel (vector, sweepAt (0.1f)), vx::Palette::accentDeep));

    // vxKnobMargin 0 lets the default knob art reach the slider edge. With the default margin of 6
    // the square would start at y 6, and (50, 1) would stay background.
    slider.getProperties().set ("vxKnobMargin", 0);
    slider.getProperties().remove ("vxKnobArt");
    Canvas noMargin (100, 100);
    drawKnob (lookAndFeel, noMargin, slider, 0.0f);
    EXPECT_TRUE (coloursClose (noMargin.at (50, 1), red));
}

//==============================================================================
TEST (LookAndFeel, ButtonArtFrameFollowsState)
{
    struct Case
    {
        const char* frames;
        bool toggled, highlighted, down;
        juce::Colour expected;
    };

    // The strip holds red, green and blue. The manifest says how many frames it is cut into.
    const char* const three = R"({ "frames": { "button": 3 } })";
    const char* const two = R"({ "frames": { "button": 2 } })";

    // With three frames, a plain button shows red, a hovered one blue, and a toggled or pressed
    // one green, where toggled wins over hover. With two frames or no manifest, hover still shows
    // red.
    const Case cases[] = {
        { three, false, false, false, red },
        { three, false, true,  false, blue },
        { three, true,  false, false, green },
        { three, true,  true,  false, green },
        { three, false, true,  true,  green },
        { two,   false, true,  false, red },
        { "",    false, true,  false, red },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frames) + " " + juce::String ((int) c.toggled) + juce::String ((int) c.highlighted)
                      + juce::String ((int) c.down));
        ArtLookAndFeel setup;
        // Each case builds its own setup, so the manifest of one case can't leak into the next.
        setup.image ("button_png", stripImage (6, 2, { red, green, blue }));

        if (*c.frames != 0)
            setup.manifest (c.frames);

        auto& lookAndFeel = setup.build();
        juce::TextButton button;
        button.setSize (60, 20);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        Canvas canvas (60, 20);
        lookAndFeel.drawButtonBackground (canvas.g, button, juce::Colours::black, c.highlighted, c.down);
        EXPECT_TRUE (coloursClose (canvas.at (30, 10), c.expected));
        // The corner pixel must stay background in every state.
        EXPECT_EQ (canvas.at (0, 0), background);
    }

    // One frame: the whole strip, whatever the state.
    ArtLookAndFeel single;
    auto& lookAndFeel = single.image ("button_png", stripImage (6, 2, { red, green, blue }))
                              .manifest (R"({ "frames": { "button": 1 } })")
                              .build();
    juce::TextButton button;
    button.setSize (60, 20);
    button.setToggleState (true, juce::dontSendNotification);
    Canvas canvas (60, 20);
    lookAndFeel.drawButtonBackground (canvas.g, button, juce::Colours::black, true, true);
    // The strip is stretched over the 60-pixel width, so x 5 falls in its red third and x 54 in
    // its blue third.
    EXPECT_TRUE (coloursClose (canvas.at (5, 10), red));
    EXPECT_TRUE (coloursClose (canvas.at (54, 10), blue));
}

TEST (LookAndFeel, VectorButtonUsesThePalette)
{
    struct Case
    {
        bool toggled, highlighted, down;
        juce::Colour expected;
    };

    // Hover brightens the surface by 0.08, and pressing darkens the on colour by 0.2.
    const Case cases[] = {
        { false, false, false, vx::Palette::surface },
        { true,  false, false, vx::Palette::accent },
        { false, true,  false, vx::Palette::surface.brighter (0.08f) },
        { true,  true,  true,  vx::Palette::accent.darker (0.2f) },
    };

    vx::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setSize (60, 20);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        Canvas canvas (60, 20);
        lookAndFeel.drawButtonBackground (canvas.g, button, juce::Colours::black, c.highlighted, c.down);
        EXPECT_TRUE (coloursClose (canvas.at (30, 10), c.expected, 1));
    }
}

TEST (LookAndFeel, ArtToggleLettersItselfOnlyWithoutAPanel)
{
    // Toggle frames red (off) and blue (on); every glyph cell green.
    const auto glyphs = solidImage (14 * 4, 8, green);

    // Without a panel, the toggle letters its own text in glyphs that cover the frame at the
    // centre. With a panel, the frame shows there instead.
    for (const auto withPanel : { false, true })
    {
        SCOPED_TRACE (withPanel);
        ArtLookAndFeel setup;
        setup.image ("toggle_png", stripImage (10, 10, { red, blue })).image ("glyphs_png", glyphs);

        if (withPanel)
            setup.image ("panel_png", solidImage (4, 4, juce::Colours::grey));

        auto& lookAndFeel = setup.build();
        juce::ToggleButton toggle ("5");
        toggle.setSize (60, 40);
        toggle.setToggleState (true, juce::dontSendNotification);

        // The text takes the middle 40 % of the height: (2, 12, 56, 16), one cell 8 wide at x 26.
        Canvas canvas (60, 40);
        // The toggle is on, so the frame is blue at the corner (5, 5) and above the text at y 8.
        // Only (30, 20), inside the glyph cell from x 26 to 34, depends on the panel.
        lookAndFeel.drawToggleButton (canvas.g, toggle, false, false);
        EXPECT_TRUE (coloursClose (canvas.at (5, 5), blue));
        EXPECT_TRUE (coloursClose (canvas.at (30, 20), withPanel ? blue : green));
        EXPECT_TRUE (coloursClose (canvas.at (30, 8), blue));
    }
}

TEST (LookAndFeel, ArtToggleFrameAndHover)
{
    ArtLookAndFeel setup;
    auto& lookAndFeel = setup.image ("toggle_png", stripImage (10, 10, { red, blue }))
                             .image ("panel_png", solidImage (4, 4, juce::Colours::grey))
                             .build();
    juce::ToggleButton toggle ("x");
    toggle.setSize (60, 40);

    Canvas off (60, 40);
    lookAndFeel.drawToggleButton (off.g, toggle, false, false);
    // The toggle is off, so the red frame shows.
    EXPECT_TRUE (coloursClose (off.at (30, 20), red));

    Canvas hovered (60, 40);
    lookAndFeel.drawToggleButton (hovered.g, toggle, true, false);
    // Hover without a press lays cream at 8 % over the frame.
    EXPECT_TRUE (coloursClose (hovered.at (30, 20), red.overlaidWith (vx::Palette::cream.withAlpha (0.08f))));

    Canvas pressed (60, 40);
    lookAndFeel.drawToggleButton (pressed.g, toggle, true, true);
    // Pressing drops the hover wash again, leaving the plain frame.
    EXPECT_TRUE (coloursClose (pressed.at (30, 20), red));
}

TEST (LookAndFeel, ToggleWithoutToggleArtLooksLikeAButton)
{
    vx::LookAndFeel plain;
    juce::ToggleButton toggle;
    toggle.setSize (60, 20);

    Canvas off (60, 20);
    plain.drawToggleButton (off.g, toggle, false, false);
    // Without any art, a toggle is painted like a vector button from the palette.
    EXPECT_TRUE (coloursClose (off.at (30, 10), vx::Palette::surface, 1));

    toggle.setToggleState (true, juce::dontSendNotification);
    Canvas on (60, 20);
    plain.drawToggleButton (on.g, toggle, false, false);
    EXPECT_TRUE (coloursClose (on.at (30, 10), vx::Palette::accent, 1));

    // Without a toggle layer, a button layer draws the background.
    ArtLookAndFeel setup;
    // The toggle is still on from above, so the green frame of the button strip is expected.
    auto& withButtonArt = setup.image ("button_png", stripImage (6, 2, { red, green })).build();
    Canvas art (60, 20);
    withButtonArt.drawToggleButton (art.g, toggle, false, false);
    EXPECT_TRUE (coloursClose (art.at (30, 10), green));
}

//==============================================================================
TEST (LookAndFeel, ComboBoxListOpensFromTheTopWhenItFits)
{
    KitTestProcessor processor;
    TestEditor editor (processor);
    juce::Component holder;
    juce::ComboBox box;
    // The box sits under holder inside the editor, so the editor height decides whether the list
    // fits.
    editor.addAndMakeVisible (holder);
    holder.addAndMakeVisible (box);
    box.setSize (80, 20);

    for (int id = 1; id <= 5; ++id)
        box.addItem ("Item " + juce::String (id), id);

    box.setSelectedId (3, juce::dontSendNotification);

    juce::Label label;
    label.setSize (80, 20);

    vx::LookAndFeel lookAndFeel;
    const auto border = lookAndFeel.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options());
    // needed adds up five 20-pixel items, the popup border on both sides and 8 pixels more.
    const auto needed = 5 * 20 + 2 * border + 8;

    // Editor heights of needed + 32 or more ask for no item to be kept visible (0), so the list
    // opens from its top. One pixel less, and the selected id 3 must be visible.
    const std::pair<int, int> cases[] = { { needed + 32, 0 }, { needed + 40, 0 }, { needed + 31, 3 } };

    for (const auto& [editorHeight, expectedItem] : cases)
    {
        SCOPED_TRACE (editorHeight);
        editor.setSize (300, editorHeight);
        const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getItemThatMustBeVisible(), expectedItem);
        // Whatever the height, the popup targets the box, is at least the box's 80 pixels wide and
        // uses 20-pixel items.
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getMinimumWidth(), 80);
        EXPECT_EQ (options.getStandardItemHeight(), 20);
    }

    juce::ComboBox loose;
    loose.addItem ("One", 1);
    loose.setSelectedId (1, juce::dontSendNotification);
    // A box in no editor still asks for its selected item, here id 1.
    EXPECT_EQ (lookAndFeel.getOptionsForComboBoxPopupMenu (loose, label).getItemThatMustBeVisible(), 1);
}

TEST (LookAndFeel, MenusOpenInsideTheEditor)
{
    KitTestProcessor processor;
    TestEditor editor (processor);
    juce::Component holder, inner, elsewhere, chosenParent;
    editor.addAndMakeVisible (holder);
    holder.addAndMakeVisible (inner);

    vx::LookAndFeel lookAndFeel;
    const juce::PopupMenu::Options options;

    // The parent is the editor that encloses the target, reached through holder. A target that is
    // itself the editor gives the editor.
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options.withTargetComponent (&inner)), &editor);
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options.withTargetComponent (&editor)), &editor);
    // A target outside any editor, or no target, gives nullptr.
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options.withTargetComponent (&elsewhere)), nullptr);
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options), nullptr);
    // A parent already set on the options is kept, even though the target lies inside the editor.
    EXPECT_EQ (lookAndFeel.getParentComponentForMenuOptions (options.withTargetComponent (&inner)
                                                                    .withParentComponent (&chosenParent)),
               &chosenParent);
}

TEST (LookAndFeel, TextBoxesAndLabelsKeepTheirFonts)
{
    vx::LookAndFeel lookAndFeel;
    juce::Slider slider;
    // The caller owns the label made for the slider, so the unique_ptr deletes it.
    std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (slider));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f);
    EXPECT_EQ (box->getJustificationType(), juce::Justification (juce::Justification::centred));

    juce::Label label;
    label.setFont (juce::Font (31.0f, juce::Font::bold));
    // A label's own font comes back unchanged, so 31-point bold isn't replaced by the
    // look-and-feel's font.
    EXPECT_EQ (lookAndFeel.getLabelFont (label), label.getFont());
}

TEST (LookAndFeel, ControlColoursComeFromThePalette)
{
    const auto transparent = juce::Colours::transparentBlack;
    struct Case { const char* name; int id; juce::Colour colour; };
    const Case cases[] {
        { "window background", juce::ResizableWindow::backgroundColourId, vx::Palette::ink },
        { "rotary fill", juce::Slider::rotarySliderFillColourId, vx::Palette::accent },
        { "rotary outline", juce::Slider::rotarySliderOutlineColourId, vx::Palette::accentDeep },
        { "slider thumb", juce::Slider::thumbColourId, vx::Palette::cream },
        { "text box text", juce::Slider::textBoxTextColourId, vx::Palette::cream },
        { "text box background", juce::Slider::textBoxBackgroundColourId, transparent },
        { "text box outline", juce::Slider::textBoxOutlineColourId, transparent },
        { "label text", juce::Label::textColourId, vx::Palette::cream },
        { "button", juce::TextButton::buttonColourId, vx::Palette::surface },
        { "button on", juce::TextButton::buttonOnColourId, vx::Palette::accent },
        { "button text off", juce::TextButton::textColourOffId, vx::Palette::cream },
        { "button text on", juce::TextButton::textColourOnId, vx::Palette::ink },
        { "toggle text", juce::ToggleButton::textColourId, vx::Palette::cream },
        { "toggle tick", juce::ToggleButton::tickColourId, vx::Palette::accent },
        { "combo box background", juce::ComboBox::backgroundColourId, vx::Palette::surface },
        { "combo box text", juce::ComboBox::textColourId, vx::Palette::cream },
        { "combo box outline", juce::ComboBox::outlineColourId, vx::Palette::edge },
        { "menu background", juce::PopupMenu::backgroundColourId, vx::Palette::surface },
        { "menu text", juce::PopupMenu::textColourId, vx::Palette::cream },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, vx::Palette::accent },
        { "menu highlighted text", juce::PopupMenu::highlightedTextColourId, vx::Palette::ink },
    };

    vx::LookAndFeel lookAndFeel;

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id), c.colour) << c.name;
}
