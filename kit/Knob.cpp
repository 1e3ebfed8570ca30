/*
 * Ties one AudioProcessorValueTreeState parameter to a Dial through a SliderAttachment, with a
 * title label above and a hidden value window placed low over the dial. setArt picks the look:
 * with a matching art layer the text box goes, the manifest's angle range is fitted into JUCE's
 * limits and the hover readout may run; without one the plain slider and text box return. Mouse
 * events from the slider and its children show and hide the readout, and the Dial's focus changes
 * repaint the knob so paintOverChildren can draw the ring KeyboardFocus allows. Arrow-key steps
 * and accessibility edits are each bracketed as one drag, so the host sees one gesture per change.
 */
#include "kit/Knob.h"

#include "kit/ArtSet.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Fonts.h"
#include "kit/KeyboardFocus.h"
#include "kit/LookAndFeel.h"

#include <cmath>

namespace vx
{

namespace
{
const juce::String defaultKnobLayer { "knob" };

constexpr int textBoxWidth = 72;
constexpr int textBoxHeight = 18;
constexpr int labelHeight = 18;
constexpr float labelFontHeight = 14.0f;

// The readout's box as shares of the slider's area, pushed below the knob's centre.
constexpr float readoutWidthShare = 0.62f;
constexpr float readoutHeightShare = 0.24f;
constexpr float readoutDrop = 0.22f;

constexpr float twoPi = 6.2831855f;
constexpr float fourPi = juce::MathConstants<float>::pi * 4.0f;
// The largest float below 4π, so an end angle clamped to it still stays under JUCE's upper bound.
const float largestRotaryAngle = std::nextafter (fourPi, 0.0f);

// JUCE's slider step when the range has no interval: a hundredth of the range.
constexpr double defaultStepShare = 0.01;

/** A slider's accessibility: its value as JUCE reports it, and the help text that
    juce::AccessibilityHandler reads from the component.
*/
class DialAccessibility : public juce::AccessibilityHandler
{
public:
    explicit DialAccessibility (juce::Slider& slider)
        : juce::AccessibilityHandler (slider, juce::AccessibilityRole::slider, {},
                                      { std::make_unique<Value> (slider) })
    {
    }

private:
    struct Value : public juce::AccessibilityValueInterface
    {
        explicit Value (juce::Slider& s) : slider (s) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return slider.getValue(); }

        void setValue (double newValue) override
        {
            // The drag notification brackets the change, so the attachment sees a start and an
            // end; the synchronous notification updates the parameter before the bracket closes.
            const juce::Slider::ScopedDragNotification gesture (slider);
            slider.setValue (newValue, juce::sendNotificationSync);
        }

        juce::String getCurrentValueAsString() const override { return slider.getTextFromValue (getCurrentValue()); }
        void setValueAsString (const juce::String& text) override { setValue (slider.getValueFromText (text)); }

        AccessibleValueRange getRange() const override
        {
            const auto interval = slider.getInterval();
            // A zero interval means a continuous range, and the step falls back to a hundredth of
            // it, e.g. 0.1 for a range of 0 to 10.
            return { { slider.getMinimum(), slider.getMaximum() },
                     interval != 0.0 ? interval : slider.getRange().getLength() * defaultStepShare };
        }

        juce::Slider& slider;
    };
};
} // namespace

Knob::Dial::Dial() = default;

Knob::Dial::~Dial() = default;

bool Knob::Dial::keyPressed (const juce::KeyPress& key)
{
    // Only the four arrow keys with no modifier count as a step; every other key goes to JUCE
    // unchanged, with no gesture around it.
    const auto isStep = ! key.getModifiers().isAnyModifierKeyDown()
                        && (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey
                            || key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey);
    if (! isStep)
        return juce::Slider::keyPressed (key);

    // Each step is bracketed as its own drag, so one key press is one begin and end for the host,
    // and dragging is true only for its duration.
    const ScopedDragNotification gesture (*this);
    return juce::Slider::keyPressed (key);
}

void Knob::Dial::focusGained (FocusChangeType cause)
{
    juce::Slider::focusGained (cause);
    // KeyboardFocus decides from the cause whether the ring shows; the parent repaints because the
    // Knob, not the Dial, draws the ring.
    KeyboardFocus::gained (*this, cause);
    if (auto* knob = getParentComponent())
        knob->repaint();
}

void Knob::Dial::focusLost (FocusChangeType cause)
{
    juce::Slider::focusLost (cause);
    KeyboardFocus::lost (*this);
    if (auto* knob = getParentComponent())
        knob->repaint();
}

void Knob::Dial::startedDragging()
{
    dragging = true;
}

void Knob::Dial::stoppedDragging()
{
    dragging = false;
}

std::unique_ptr<juce::AccessibilityHandler> Knob::Dial::createAccessibilityHandler()
{
    return std::make_unique<DialAccessibility> (*this);
}

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& title)
    : parameter (state.getParameter (parameterID))
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, slider);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    slider.setTitle (title);
    slider.setDescription (title);
    addAndMakeVisible (slider);

    // On the knob rather than the slider, so the slider and its children resolve to it.
    setControlParameterIndex (*this, state.getParameter (parameterID));

    label.setText (title, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (plainFont (labelFontHeight));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    valueWindow.setTitle (title);
    valueWindow.setInterceptsMouseClicks (false, false);
    valueWindow.setVisible (false);
    addChildComponent (valueWindow);

    // Including nested children routes enter and exit from the slider and its text box to this
    // knob's mouseEnter and mouseExit.
    slider.addMouseListener (this, true);
    slider.onValueChange = [this] { updateReadout(); };
}

Knob::~Knob()
{
    // A drag cut short by the window closing still ends the gesture it began with the host.
    if (slider.dragging && parameter != nullptr)
        parameter->endChangeGesture();
}

void Knob::setArt (ArtSet* newArt, const juce::String& layerName)
{
    art = newArt;
    // The layer name lives on the slider, where hasArtLayer reads it back.
    slider.getProperties().set (LookAndFeel::knobArtProperty(), layerName);
    valueWindow.art = newArt;
    valueWindow.repaint();

    if (hasArtLayer())
    {
        // Over a painted panel the title belongs to the art, so the label hides; the manifest's
        // rotary range is applied only in this branch.
        label.setVisible (art->panel == nullptr);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        hoverReadoutActive = hoverReadoutAllowed;
        applyRotaryRange();
    }
    else
    {
        label.setVisible (true);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
        hoverReadoutActive = false;
        valueWindow.setVisible (false);
    }

    resized();
    repaint();
}

void Knob::applyRotaryRange()
{
    const auto current = slider.getRotaryParameters();
    // The slider's angles go in with end raised to at least start; a returned pair of -2.5 and 2.5
    // becomes 3.78 and 8.78, and 7 and 13 becomes 0.72 and 6.72.
    auto [start, end] = art->manifest.knobRange ({ current.startAngleRadians,
                                                   juce::jmax (current.endAngleRadians, current.startAngleRadians) });

    if (! std::isfinite (start) || ! std::isfinite (end))
        return;

    // JUCE wants both angles in [0, 4π); whole turns move them there without changing the sweep.
    // A start so far out that a turn no longer moves it in single precision can't be brought
    // there; the current range then stays.
    while (start < 0.0f && start + twoPi != start)
    {
        start += twoPi;
        end += twoPi;
    }

    while (end >= fourPi && start >= twoPi && start - twoPi != start)
    {
        start -= twoPi;
        end -= twoPi;
    }

    // Only a sweep of more than a full turn still reaches 4π; it stops just short of it.
    end = juce::jmin (end, largestRotaryAngle);

    // Skips an empty or reversed sweep and any start the loops could not bring into range, leaving
    // the old angles.
    if (start >= 0.0f && start < fourPi && end > start)
        slider.setRotaryParameters (start, end, true);
}

void Knob::setLabelVisible (bool shouldBeVisible)
{
    label.setVisible (shouldBeVisible);
    resized();
}

void Knob::setHoverReadout (bool allowed)
{
    hoverReadoutAllowed = allowed;

    if (allowed && hasArtLayer())
    {
        hoverReadoutActive = true;
        return;
    }

    hoverReadoutActive = false;
    valueWindow.setVisible (false);
}

bool Knob::hasArtLayer() const
{
    if (art == nullptr)
        return false;

    const auto layerName = slider.getProperties().getWithDefault (LookAndFeel::knobArtProperty(), defaultKnobLayer).toString();
    return art->findLayer (layerName) != nullptr;
}

void Knob::updateReadout()
{
    // Uses the slider's own text conversion, so the readout matches the text box; while inactive
    // the window keeps its old text.
    if (hoverReadoutActive)
        valueWindow.setText (slider.getTextFromValue (slider.getValue()), {});
}

void Knob::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children so the slider and label can't cover it; showsRing is asked about the
    // slider, which is what holds the focus.
    if (drawFocusRing != nullptr && KeyboardFocus::showsRing (slider))
        drawFocusRing (g, getLocalBounds().toFloat());
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    if (! hoverReadoutActive)
        return;

    updateReadout();
    valueWindow.setVisible (true);
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    // Moving from the slider onto the knob's margin, or dragging past the knob, keeps it up.
    if (! isMouseOverOrDragging (true))
        valueWindow.setVisible (false);
}

void Knob::resized()
{
    auto area = getLocalBounds();

    if (label.isVisible())
        label.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), labelHeight)));

    slider.setBounds (area);

    const auto sliderArea = area.toFloat();
    const auto width = readoutWidthShare * sliderArea.getWidth();
    const auto height = readoutHeightShare * sliderArea.getHeight();
    const auto x = sliderArea.getX() + (sliderArea.getWidth() - width) / 2.0f;
    // For a slider area of 100 by 80 at (0, 18) the readout is 62 by 19.2, rounded to 19, at x 19
    // and y 18 + 30.4 + 17.6 = 66.
    const auto y = sliderArea.getY() + (sliderArea.getHeight() - height) / 2.0f + readoutDrop * sliderArea.getHeight();

    valueWindow.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (width), juce::roundToInt (height));
}

} // namespace vx
