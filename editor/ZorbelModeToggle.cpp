/*
 * A lever control with Up, Full and Down positions, bound to a choice parameter. The constructor
 * maps each position to the parameter's choice index by name; clicks, drags, the wheel, the up and
 * down keys, double-clicks and accessibility all ask for a new position through moveTo or a drag
 * gesture. Only the attachment's callback, syncFromParameter, changes position and then repaints
 * and calls onChange. With art the editor draws the lever and sets the lever and word rectangles
 * that hitZone and mouseDrag use; with vectorFallback set the toggle paints one labelled row per
 * position itself.
 */
#include "editor/ZorbelModeToggle.h"

#include "editor/FocusRing.h"
#include "kit/KeyboardFocus.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Palette.h"

namespace
{
// Drag thresholds in pixels: a drag starts after 4 pixels, and each step is a sixth of the travel
// but never under 12.
constexpr float dragStartDistance = 4.0f;
constexpr float dragStepDivisions = 6.0f;
constexpr float minimumDragStep = 12.0f;
// Smooth wheel deltas are summed until they reach this size in either direction.
constexpr float smoothWheelThreshold = 0.25f;
constexpr float rowInset = 2.0f;
constexpr float rowCorner = 6.0f;

// Keeps any position, such as -1 from a failed name lookup or one past either end, on the lever.
int clampPosition (int position)
{
    return juce::jlimit (ZorbelModeToggle::up, ZorbelModeToggle::down, position);
}
} // namespace

ZorbelModeToggle::ZorbelModeToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    setComponentID ("modeSwitch");
    setTitle ("Mode");
    setDescription ("Which octave: Up, Full (both) or Down");
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Without the parameter there is no attachment, so moveTo and drags do nothing and position
    // keeps its initial value.
    parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    const auto choices = parameter->getAllValueStrings();
    // Names are matched ignoring case; a position whose name is not among the choices keeps its
    // preset choiceIndex.
    for (int p = 0; p < numPositions; ++p)
        if (const auto index = choices.indexOf (positionNames[(size_t) p], true); index >= 0)
            choiceIndex[(size_t) p] = index;

    // The default value is turned to text and back to a position; a text that names no position
    // gives -1, which moveTo clamps to up.
    defaultPosition = positionForName (parameter->getText (parameter->getDefaultValue(), 0));

    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this] (float value) { syncFromParameter (value); },
        state.undoManager);
    // Runs syncFromParameter once so position starts from the parameter's current value.
    attachment->sendInitialUpdate();

    vx::setControlParameterIndex (*this, parameter);
}

ZorbelModeToggle::~ZorbelModeToggle()
{
    // A drag cut short by the window closing still ends its gesture for the host.
    if (dragging && attachment != nullptr)
        attachment->endGesture();

    // Dropped here so the callback, which touches this component, can't fire during the rest of
    // destruction.
    attachment.reset();
}

void ZorbelModeToggle::moveTo (int target)
{
    target = clampPosition (target);
    // Asking for the current position writes nothing, so no empty gesture reaches the host.
    if (attachment != nullptr && target != position)
        attachment->setValueAsCompleteGesture ((float) choiceIndex[(size_t) target]);
}

void ZorbelModeToggle::syncFromParameter (float value)
{
    // The attachment passes the choice index as a float, e.g. 2.0; rounding guards against a value
    // just off the integer.
    const auto index = juce::roundToInt (value);
    // An index that matches no position leaves position as it was; if two positions share an
    // index, the later one wins.
    for (int p = 0; p < numPositions; ++p)
        if (choiceIndex[(size_t) p] == index)
            position = p;

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();

    if (onChange != nullptr)
        onChange();
}

int ZorbelModeToggle::hitZone (juce::Point<float> p) const
{
    // The art path needs the lever rectangle from layoutWithArt; without it the vector rows
    // decide.
    if (! vectorFallback && ! lever.isEmpty())
    {
        // Containment is half-open: a shared edge belongs to the lower or righter rectangle.
        if (wordFull.contains (p))
            return full;

        // On the lever or a word, the click moves one step: up when above wordFull's vertical
        // centre, down otherwise.
        if (lever.contains (p) || wordUp.contains (p) || wordDown.contains (p))
            return clampPosition (p.y < wordFull.getY() + wordFull.getHeight() * 0.5f ? position - 1
                                                                                     : position + 1);

        // Elsewhere, above FULL moves up one, below moves down one, and level with FULL selects
        // it.
        if (p.y < wordFull.getY())
            return clampPosition (position - 1);
        if (p.y > wordFull.getBottom())
            return clampPosition (position + 1);
        return full;
    }

    // Limited before the cast, so that far-off points can't overflow the int.
    const auto row = p.y * (float) numPositions / (float) juce::jmax (getHeight(), 1);
    return (int) juce::jlimit ((float) up, (float) down, row);
}

int ZorbelModeToggle::positionForName (const juce::String& text) const
{
    const auto name = text.trim();
    for (int p = 0; p < numPositions; ++p)
        if (name.equalsIgnoreCase (positionNames[(size_t) p]))
            return p;
    return -1;
}

void ZorbelModeToggle::mouseDown (const juce::MouseEvent&)
{
    dragStartPosition = position;
    dragging = false;
}

void ZorbelModeToggle::mouseDrag (const juce::MouseEvent& event)
{
    const auto travel = lever.isEmpty() ? (float) getHeight() : lever.getHeight();
    const auto step = juce::jmax (travel / dragStepDivisions, minimumDragStep);
    // Travel is the lever's height with art, the whole height without; e.g. a 60-pixel lever gives
    // a step of max(10, 12) = 12, so 30 pixels down gives 2 steps and 13 pixels up gives -1, as
    // the cast truncates toward zero.
    const auto steps = (int) ((float) event.getDistanceFromDragStartY() / step);

    if (! dragging)
    {
        if ((float) event.getDistanceFromDragStart() < dragStartDistance)
            return;

        // A gesture begins only with an attachment, so dragging is true only when there is one;
        // mouseUp relies on that.
        if (attachment != nullptr)
        {
            dragging = true;
            attachment->beginGesture();
        }
    }

    // Targets are measured from the position at mouse-down, so dragging back toward the start
    // steps back within the same gesture.
    const auto target = clampPosition (dragStartPosition + steps);
    if (attachment != nullptr && target != position)
        attachment->setValueAsPartOfGesture ((float) choiceIndex[(size_t) target]);
}

void ZorbelModeToggle::mouseUp (const juce::MouseEvent& event)
{
    // A finished drag ends its gesture and is not also treated as a click.
    if (dragging)
    {
        dragging = false;
        attachment->endGesture();
        return;
    }

    // A click with no drag, or a movement under 4 pixels, jumps by hitZone.
    moveTo (hitZone (event.position));
}

void ZorbelModeToggle::mouseDoubleClick (const juce::MouseEvent&)
{
    moveTo (defaultPosition);
}

void ZorbelModeToggle::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The reversed flag is undone first, so a positive delta always means a move up, toward lower
    // positions.
    const auto delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;

    if (wheel.isSmooth)
    {
        wheelAccumulator += delta;
        // E.g. smooth deltas 0.1, 0.1, 0.1 sum to 0.3, which moves one step and resets the sum;
        // whatever lies beyond the threshold is dropped.
        if (std::abs (wheelAccumulator) >= smoothWheelThreshold)
        {
            const auto sum = wheelAccumulator;
            wheelAccumulator = 0.0f;
            moveTo (sum > 0.0f ? position - 1 : position + 1);
        }
        return;
    }

    // A discrete wheel notch moves one step whatever its size.
    if (delta != 0.0f)
        moveTo (delta > 0.0f ? position - 1 : position + 1);
}

bool ZorbelModeToggle::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Any Shift, Ctrl or Alt leaves the key unhandled, returning false so it passes on to other
    // key handlers.
    const auto plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());

    if (plain && key.getKeyCode() == juce::KeyPress::upKey)
    {
        moveTo (position - 1);
        return true;
    }

    if (plain && key.getKeyCode() == juce::KeyPress::downKey)
    {
        moveTo (position + 1);
        return true;
    }

    return false;
}

void ZorbelModeToggle::focusGained (FocusChangeType cause)
{
    vx::KeyboardFocus::gained (*this, cause);
    repaint();
}

void ZorbelModeToggle::focusLost (FocusChangeType)
{
    vx::KeyboardFocus::lost (*this);
    repaint();
}

void ZorbelModeToggle::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (vectorFallback)
    {
        const auto rowHeight = bounds.getHeight() / (float) numPositions;
        for (int p = 0; p < numPositions; ++p)
        {
            // Each row is an equal share of the height, inset by 2 on every side; width and height
            // never go below zero on a tiny toggle.
            const juce::Rectangle<float> row { bounds.getX() + rowInset,
                                               bounds.getY() + (float) p * rowHeight + rowInset,
                                               juce::jmax (bounds.getWidth() - 2.0f * rowInset, 0.0f),
                                               juce::jmax (juce::jmax (rowHeight, 0.0f) - 2.0f * rowInset, 0.0f) };
            g.setColour (p == position ? vx::Palette::accent : vx::Palette::edge);
            g.fillRoundedRectangle (row, rowCorner);
            g.setColour (vx::Palette::cream);
            g.drawText (positionNames[(size_t) p].toUpperCase(), row, juce::Justification::centred, true);
        }
    }

    if (vx::KeyboardFocus::showsRing (*this))
        drawFocusRing (g, bounds);
}

std::unique_ptr<juce::AccessibilityHandler> ZorbelModeToggle::createAccessibilityHandler()
{
    struct Value : public juce::AccessibilityValueInterface
    {
        explicit Value (ZorbelModeToggle& toggle) : owner (toggle) {}

        bool isReadOnly() const override { return false; }

        // Up is the top of the range, as the lever stands.
        double getCurrentValue() const override { return (double) (down - owner.position); }

        juce::String getCurrentValueAsString() const override
        {
            return owner.positionNames[(size_t) clampPosition (owner.position)];
        }

        void setValue (double newValue) override
        {
            // Mirrored like getCurrentValue: 0 asks for down and the value of down asks for up,
            // each after rounding and clamping.
            owner.moveTo (down - clampPosition (juce::roundToInt (newValue)));
        }

        void setValueAsString (const juce::String& newValue) override
        {
            // Unknown names are ignored; known ones match ignoring case and surrounding spaces.
            if (const auto p = owner.positionForName (newValue); p >= 0)
                owner.moveTo (p);
        }

        AccessibleValueRange getRange() const override
        {
            return { { 0.0, (double) down }, 1.0 };
        }

        ZorbelModeToggle& owner;
    };

    struct Handler : public juce::AccessibilityHandler
    {
        explicit Handler (ZorbelModeToggle& toggle)
            : juce::AccessibilityHandler (toggle,
                                          juce::AccessibilityRole::slider,
                                          {},
                                          Interfaces { std::make_unique<Value> (toggle) }),
              owner (toggle)
        {
        }

        // Help comes from the component's help text, which the editor sets from its own help
        // strings.
        juce::String getHelp() const override { return owner.getHelpText(); }

        ZorbelModeToggle& owner;
    };

    return std::make_unique<Handler> (*this);
}
