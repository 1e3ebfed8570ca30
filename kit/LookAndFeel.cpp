/*
 * Draws the kit's controls, trying the art set's layer for each one first and falling back to
 * vector drawing in palette colours when there is no art, no matching layer, or the layer fails to
 * draw. The constructor maps JUCE's colour IDs onto the palette, so stock drawing code picks up
 * kit colours too. Sliders carry two properties that are read at each paint: which art layer to
 * use and how far to inset the knob. Popup menus are parented to the enclosing plug-in editor, and
 * a combo box's list opens at its first item when it fits inside that editor.
 */
#include "kit/LookAndFeel.h"

#include "kit/ArtStore.h"
#include "kit/Fonts.h"
#include "kit/GlyphText.h"
#include "kit/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vx
{

namespace
{
    // Used when a slider has no margin property: pixels trimmed from each side of its bounds
    // before the knob is drawn.
    constexpr float defaultKnobMargin = 6.0f;
    // Alpha of the ink veil laid over an art knob whose slider is disabled.
    constexpr float disabledKnobVeilAlpha = 0.55f;
    constexpr float textHeight = 14.0f;
    constexpr float buttonCorner = 6.0f;
    constexpr float buttonInset = 1.0f;
    // Amounts passed to Colour::darker and brighter for a pressed or hovered vector button.
    constexpr float pressedDarkening = 0.2f;
    constexpr float hoverBrightening = 0.08f;
    // Cell indices in a button art strip; buttonArtFrame clamps them to the strip's length.
    constexpr int buttonOnFrame = 1;
    constexpr int buttonHoverFrame = 2;

    constexpr float toggleHoverCorner = 4.0f;
    constexpr float toggleHoverAlpha = 0.08f;
    constexpr float toggleTextSideInset = 2.0f;
    // Shares of the toggle's height: the text band starts 30% down and is 40% tall, so its middle
    // sits at half the height.
    constexpr float toggleTextTop = 0.3f;
    constexpr float toggleTextHeight = 0.4f;

    constexpr float readoutBoxDarkening = 0.4f;
    constexpr float outlineThickness = 1.0f;

    // Vector knob geometry; the shares are of the knob's radius, or the body's for the pointer.
    constexpr float trackThicknessShare = 0.14f;
    constexpr float minTrackThickness = 3.0f;
    // Gap between the track's centre line and the body's edge, counted in track thicknesses.
    constexpr float bodyGapInTracks = 1.4f;
    constexpr float rimThickness = 1.5f;
    constexpr float pointerWidthShare = 0.12f;
    constexpr float minPointerWidth = 3.0f;
    constexpr float pointerLengthShare = 0.45f;

    // Room a host window keeps for its own title and borders when a combo box's list must fit.
    constexpr int popupEditorMargin = 32;
    // Slack added to the combo list's estimated height before it is compared with the editor's.
    constexpr int popupExtraHeight = 8;
} // namespace

// A function-local static, so the Identifier is built on first use rather than during static
// initialisation.
const juce::Identifier& LookAndFeel::knobArtProperty()
{
    static const juce::Identifier id { "vxKnobArt" };
    return id;
}

const juce::Identifier& LookAndFeel::knobMarginProperty()
{
    static const juce::Identifier id { "vxKnobMargin" };
    return id;
}

// Slider text box background and outline are made transparent, so readouts show whatever is drawn
// behind them.
LookAndFeel::LookAndFeel()
{
    const auto transparent = juce::Colours::transparentBlack;

    setColour (juce::ResizableWindow::backgroundColourId, Palette::ink);
    setColour (juce::Slider::rotarySliderFillColourId, Palette::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, Palette::accentDeep);
    setColour (juce::Slider::thumbColourId, Palette::cream);
    setColour (juce::Slider::textBoxTextColourId, Palette::cream);
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Label::textColourId, Palette::cream);
    setColour (juce::TextButton::buttonColourId, Palette::surface);
    setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    setColour (juce::TextButton::textColourOffId, Palette::cream);
    setColour (juce::TextButton::textColourOnId, Palette::ink);
    setColour (juce::ToggleButton::textColourId, Palette::cream);
    setColour (juce::ToggleButton::tickColourId, Palette::accent);
    setColour (juce::ComboBox::backgroundColourId, Palette::surface);
    setColour (juce::ComboBox::textColourId, Palette::cream);
    setColour (juce::ComboBox::outlineColourId, Palette::edge);
    setColour (juce::PopupMenu::backgroundColourId, Palette::surface);
    setColour (juce::PopupMenu::textColourId, Palette::cream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::ink);
}

LookAndFeel::~LookAndFeel() = default;

// The passed colour is ignored: the vector fallback chooses accent or surface from the toggle
// state. A button counts as on for the art while it is pressed or toggled.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = button.getLocalBounds().toFloat().reduced (buttonInset);

    if (art != nullptr && art->button != nullptr)
    {
        const auto frames = art->manifest.frameCount ("button", 2);
        const auto frame = buttonArtFrame (frames, shouldDrawButtonAsDown || button.getToggleState(),
                                           shouldDrawButtonAsHighlighted);

        // A frame the layer cannot draw falls through to the vector button instead of leaving the
        // button blank.
        if (art->button->drawFrame (g, area, art->pixelScale (g), frame, frames))
            return;
    }

    auto colour = button.getToggleState() ? Palette::accent : Palette::surface;

    // Pressed takes priority, so a button that is both pressed and hovered is darkened, not
    // brightened.
    if (shouldDrawButtonAsDown)
        colour = colour.darker (pressedDarkening);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (hoverBrightening);

    g.setColour (colour);
    g.fillRoundedRectangle (area, buttonCorner);
    g.setColour (Palette::edge);
    g.drawRoundedRectangle (area, buttonCorner, outlineThickness);
}

int LookAndFeel::buttonArtFrame (int frames, bool on, bool highlighted)
{
    auto frame = 0;

    if (on)
        frame = buttonOnFrame;
    else if (highlighted && frames > buttonHoverFrame)
        frame = buttonHoverFrame;

    // Clamped so a short strip never asks for a missing cell: with 1 frame and on, min(1, 0) gives
    // 0; with 3 frames, hovered and off, the result is 2.
    return juce::jmin (frame, frames - 1);
}

void LookAndFeel::drawReadoutBox (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize)
{
    g.setColour (Palette::ink.darker (readoutBoxDarkening));
    g.fillRoundedRectangle (bounds, cornerSize);

    // Half a pixel in, so the one-pixel outline lands on whole pixels.
    const juce::Rectangle<float> outline { bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                           juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                           juce::jmax (bounds.getHeight() - 1.0f, 0.0f) };
    g.setColour (Palette::edge);
    g.drawRoundedRectangle (outline, cornerSize, outlineThickness);
}

// With toggle art, draws cell 1 when on and cell 0 when off, then a faint hover wash, then glyph
// lettering unless a panel layer exists. Without art, it draws the vector button with ink text
// when on and cream text when off.
void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();

    if (art != nullptr && art->toggle != nullptr)
    {
        const auto frames = art->manifest.frameCount ("toggle", 2);
        const auto frame = juce::jmin (button.getToggleState() ? 1 : 0, frames - 1);
        const auto pixelScale = art->pixelScale (g);

        if (art->toggle->drawFrame (g, bounds, pixelScale, frame, frames))
        {
            // The wash is skipped while pressed, so a press shows the plain frame.
            if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
            {
                g.setColour (Palette::cream.withAlpha (toggleHoverAlpha));
                g.fillRoundedRectangle (bounds, toggleHoverCorner);
            }

            // A panel carries the lettering itself.
            if (art->panel != nullptr)
                return;

            // Example: a toggle 20 high and 60 wide gets a text band from y + 6, 8 high and 56
            // wide; the sizes never go negative.
            const juce::Rectangle<float> textArea { bounds.getX() + toggleTextSideInset,
                                                    bounds.getY() + toggleTextTop * bounds.getHeight(),
                                                    juce::jmax (bounds.getWidth() - 2.0f * toggleTextSideInset, 0.0f),
                                                    juce::jmax (toggleTextHeight * bounds.getHeight(), 0.0f) };
            drawGlyphText (g, *art, button.getButtonText(), textArea, juce::Justification::centred,
                           pixelScale, Palette::cream);
            return;
        }
    }

    // The fallback background reads the toggle state itself, so the colour argument only fills the
    // parameter.
    drawButtonBackground (g, button, juce::Colours::transparentBlack,
                          shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    g.setColour (button.getToggleState() ? Palette::ink : Palette::cream);
    g.setFont (plainFont (textHeight));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

// An explicit parent in the options wins, then the target if it is the editor, then its nearest
// editor ancestor; only when none is found does the base rule apply.
juce::Component* LookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* parent = options.getParentComponent())
        return parent;

    // Keeps menus of controls inside the plug-in's window rather than on the desktop.
    if (auto* target = options.getTargetComponent())
    {
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (target))
            return editor;

        if (auto* editor = target->findParentComponentOfClass<juce::AudioProcessorEditor>())
            return editor;
    }

    // Calls the LookAndFeel_V2 implementation directly, which V4 inherits.
    return juce::LookAndFeel_V2::getParentComponentForMenuOptions (options);
}

// Outside an editor the base options are returned unchanged.
juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    const auto options = juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label);
    const auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
        return options;

    // One label height per item, at least 1 px each, plus both borders and the slack. Example: 10
    // items, 20 px labels and a 2 px border give 212, which fits a 300 px editor because 212 <=
    // 268.
    const auto neededHeight = box.getNumItems() * juce::jmax (label.getHeight(), 1)
                            + 2 * getPopupMenuBorderSizeWithOptions (options)
                            + popupExtraHeight;

    // When the whole list fits, open from the first item instead of scrolling to the selection.
    if (neededHeight <= editor->getHeight() - popupEditorMargin)
        return options.withItemThatMustBeVisible (0);

    return options;
}

// Returns the label's own font, so a font set on a label is drawn as set instead of being replaced
// by a look-and-feel default.
juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // The property is a var converted through double, so an int or a double both work; when it is
    // absent the margin is 6.
    const auto margin = (float) static_cast<double> (slider.getProperties().getWithDefault (knobMarginProperty(),
                                                                                           defaultKnobMargin));
    // Example: a slider 10 px wide with a 6 px margin gets an area of width 0, not -2.
    const juce::Rectangle<float> area { (float) x + margin,
                                        (float) y + margin,
                                        juce::jmax ((float) width - 2.0f * margin, 0.0f),
                                        juce::jmax ((float) height - 2.0f * margin, 0.0f) };
    // Linear between the two angles: at 0.25 with a start of -2.5 and an end of 2.5, the angle is
    // -1.25 radians.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // Any art failure, whether a missing layer or a failed draw, falls through to the vector knob.
    if (art != nullptr && drawArtKnob (g, area, sliderPosProportional, angle, slider))
        return;

    drawVectorKnob (g, area, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, angle, slider.isEnabled());
}

bool LookAndFeel::drawArtKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPosProportional,
                               float angle, juce::Slider& slider)
{
    // Each slider can name its own layer; the default key is "knob".
    const auto key = slider.getProperties().getWithDefault (knobArtProperty(), "knob").toString();
    auto* layer = art->findLayer (key);

    if (layer == nullptr)
        return false;

    // A strip of several frames is indexed by position, while a single image is rotated instead.
    const auto frames = art->manifest.frameCount (key, 1);
    auto drawnArea = area;

    if (frames > 1)
    {
        // Example: 64 frames at position 0.3 gives 63 * 0.3 = 18.9, which rounds to frame 19;
        // position 1 gives the last frame.
        const auto index = juce::roundToInt ((float) (frames - 1) * sliderPosProportional);

        if (! layer->drawFrame (g, area, art->pixelScale (g), index, frames))
            return false;
    }
    else
    {
        // Rotated art goes into the largest centred square, so it keeps its aspect while it turns.
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        drawnArea = area.withSizeKeepingCentre (side, side);

        if (! layer->drawRotated (g, drawnArea, art->pixelScale (g), angle))
            return false;
    }

    // For a strip the veil covers the whole area; for rotated art it covers only the square.
    if (! slider.isEnabled())
    {
        g.setColour (Palette::ink.withAlpha (disabledKnobVeilAlpha));
        g.fillRect (drawnArea);
    }

    return true;
}

void LookAndFeel::drawVectorKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPosProportional,
                                  float rotaryStartAngle, float rotaryEndAngle, float angle, bool enabled)
{
    const auto centre = area.getCentre();
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;

    if (radius <= 0.0f)
        return;

    // The minimum thickness must not push a small knob's track out of its area.
    const auto thickness = juce::jmin (juce::jmax (trackThicknessShare * radius, minTrackThickness), radius);
    // The arc follows the track's centre line, so the stroke's outer edge lands exactly on the
    // radius.
    const auto arcRadius = radius - thickness / 2.0f;
    const juce::PathStrokeType stroke { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (enabled ? Palette::accentDeep : Palette::edge);
    g.strokePath (track, stroke);

    if (sliderPosProportional > 0.0f)
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
        g.setColour (enabled ? Palette::accent : Palette::muted);
        g.strokePath (value, stroke);
    }

    // A knob too small for a body inside its track shows the arcs alone.
    const auto bodyRadius = arcRadius - bodyGapInTracks * thickness;

    if (bodyRadius <= 0.0f)
        return;

    const auto body = juce::Rectangle<float> (2.0f * bodyRadius, 2.0f * bodyRadius).withCentre (centre);
    g.setColour (Palette::surface);
    g.fillEllipse (body);
    g.setColour (Palette::edge);
    g.drawEllipse (body, rimThickness);

    // The pointer's outer end sits this far inside the body's rim, and it never reaches past the
    // centre, where it would point the wrong way.
    constexpr float pointerInset = 4.0f;
    // Example: a body radius of 22.02 gives min(9.9, 18.02) = 9.9; a body radius of 6 gives
    // min(2.7, 2) = 2; a body radius of 3 gives a negative length, so no pointer is drawn.
    const auto pointerLength = juce::jmin (pointerLengthShare * bodyRadius, bodyRadius - pointerInset);

    if (pointerLength <= 0.0f)
        return;

    const auto pointerWidth = juce::jmax (pointerWidthShare * bodyRadius, minPointerWidth);
    juce::Path pointer;
    // The pointer is built pointing straight up from the origin, with its tip 4 px below the rim;
    // it is then rotated by the angle and moved to the centre, so angle 0 points to twelve
    // o'clock.
    pointer.addRoundedRectangle (-pointerWidth / 2.0f, pointerInset - bodyRadius,
                                 pointerWidth, pointerLength, pointerWidth / 2.0f);
    g.setColour (Palette::cream);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // Keeps the base label and its setup, and changes only the font and the centring.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (plainFont (textHeight));
    label->setJustificationType (juce::Justification::centred);
    return label;
}

} // namespace vx
