/*
 * Builds the pedal editor: an "octave" knob, a Mode toggle and a footswitch tied to the "on"
 * parameter, placed on the embedded art's layout rectangles or, when hasArt is false, by
 * vectorLayout. With art, paint draws the face around the creature pieces, then the pieces, then
 * the lever frame, lamp and pressed-footswitch layers on top. Control and parameter callbacks
 * repaint only the layer they change, and only once ready is set at the end of the constructor.
 * MotionTimer ticks advanceMotion at 15 Hz on screen and 2 Hz off it; updateMotionTimer starts or
 * stops it whenever visibility, the about panel or the motion settings change.
 */
#include "editor/ZorbelEditor.h"

#include "editor/CreatureMotion.h"
#include "editor/FocusRing.h"
#include "kit/ControlParameterIndex.h"
#include "kit/KeyboardFocus.h"
#include "kit/Palette.h"
#include "platform/Animations.h"
#include "processor/ZorbelProcessor.h"

#include <BinaryData.h>

namespace
{
// Indexed by the toggle's position, so their order must match the position order; paint and the
// toggle's onChange both rely on it.
const std::array<juce::String, ZorbelModeToggle::numPositions> toggleFrameNames { "toggleUp", "toggleFull", "toggleDown" };
const juce::String lampLayerName { "lamp" };
const juce::String footswitchDownLayerName { "footswitchDown" };

constexpr int faceWidth = 960;
constexpr int faceHeight = 854;

// The kit look-and-feel's default knob margin: growing the knob by it makes the drawn knob cover
// its layout rectangle.
constexpr int knobMargin = 6;

constexpr int footswitchBand = 48;
constexpr int minimumToggleColumn = 110;
constexpr int maximumToggleHeight = 180;
constexpr int toggleGap = 4;
constexpr int vectorFootswitchWidth = 120;
constexpr int vectorFootswitchHeight = 40;

// A parameter value strictly above 0.5 counts as on, so exactly 0.5 reads as off.
constexpr float onThreshold = 0.5f;
constexpr float footswitchInset = 2.0f;
constexpr float footswitchCorner = 6.0f;

constexpr double secondsPerMillisecond = 0.001;
// Tick rates of the motion timer: fast while the face is on screen, slow while it is minimised or
// hidden.
constexpr int fastMotionHz = 15;
constexpr int slowMotionHz = 2;
// At 15 Hz, 75 ticks put the animation-setting check about every 5 seconds, and 8 ticks put the
// minimised query about every 0.53 seconds.
constexpr int ticksPerSettingCheck = 75;
constexpr int ticksPerMinimisedCheck = 8;
// A layer resampled at a fractional position may touch the pixel beyond its rectangle.
constexpr int layerRepaintMargin = 1;

const juce::String knobHelp {
    "How much octave: at 0 only your note. Turning up keeps your note at full level and brings the octave "
    "(up, down or both, as the switch says) in under it, as loud as your note at 7; from 7 to 10 your note "
    "comes down, and at 10 there is only the octave. The level rises as you turn it up. Double-click to reset."
};
const juce::String modeHelp {
    "Which octave: Up is one octave above your note, Down one octave below, Full both at once. Click above "
    "the switch's pivot or on UP to move it up, below or on DOWN to move it down, on FULL for Full; drag it, "
    "scroll, or use the up and down keys. Double-click for Down. Every note of a chord gets its octave, not "
    "only single notes."
};
const juce::String footswitchHelp {
    "The footswitch: turns the octave on or off. The lure's light is lit while it is on; off, the sound "
    "passes through untouched."
};

// Looks up the art's named resources in the compiled-in BinaryData tables.
vx::ArtSource productArt()
{
    return { BinaryData::namedResourceList, BinaryData::namedResourceListSize, BinaryData::getNamedResource };
}

/** The footswitch as accessibility clients see it: JUCE's button reports the tooltip as its help,
    this one the component help text. Checked while on; pressing or toggling clicks it.
*/
class FootswitchAccessibility : public juce::AccessibilityHandler
{
public:
    // Both press and toggle run triggerClick, so they take the same path as a mouse click, through
    // onClick to the parameter.
    explicit FootswitchAccessibility (juce::Button& b)
        : juce::AccessibilityHandler (b, juce::AccessibilityRole::button,
                                      juce::AccessibilityActions()
                                          .addAction (juce::AccessibilityActionType::press, [&b] { b.triggerClick(); })
                                          .addAction (juce::AccessibilityActionType::toggle, [&b] { b.triggerClick(); }),
                                      { std::make_unique<State> (b) }),
          button (b)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // Always checkable; checked is added only while the button's toggle state is on, which the
        // "on" parameter's attachment keeps in step.
        const auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
        return button.getToggleState() ? state.withChecked() : state;
    }

private:
    struct State : public juce::AccessibilityTextValueInterface
    {
        explicit State (juce::Button& b) : button (b) {}

        // Read-only, so setValueAsString ignores its input; the state changes only through the
        // press and toggle actions.
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return button.getToggleState() ? "On" : "Off"; }
        void setValueAsString (const juce::String&) override {}

        juce::Button& button;
    };

    juce::Button& button;
};
} // namespace

//==============================================================================
ZorbelEditor::Footswitch::Footswitch() : juce::Button ("Footswitch")
{
    setComponentID ("footswitch");
    setTitle ("Footswitch");
    setDescription ("Turns the octave on or off");
    setToggleable (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // A mouse click leaves keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
}

ZorbelEditor::Footswitch::~Footswitch() = default;

void ZorbelEditor::Footswitch::focusGained (FocusChangeType cause)
{
    juce::Button::focusGained (cause);
    // Base handling and vx::KeyboardFocus come first, then onVisualChange, which repaints through
    // the editor.
    vx::KeyboardFocus::gained (*this, cause);
    if (onVisualChange != nullptr)
        onVisualChange();
}

void ZorbelEditor::Footswitch::focusLost (FocusChangeType cause)
{
    juce::Button::focusLost (cause);
    vx::KeyboardFocus::lost (*this);
    if (onVisualChange != nullptr)
        onVisualChange();
}

// Runs on each press, release and hover change of juce::Button's state, so the pressed-footswitch
// layer follows the mouse.
void ZorbelEditor::Footswitch::buttonStateChanged()
{
    if (onVisualChange != nullptr)
        onVisualChange();
}

std::unique_ptr<juce::AccessibilityHandler> ZorbelEditor::Footswitch::createAccessibilityHandler()
{
    return std::make_unique<FootswitchAccessibility> (*this);
}

void ZorbelEditor::Footswitch::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    // The vector face shows the state as colour and text: accent with ON, edge colour with OFF.
    if (vectorFallback)
    {
        const auto on = getToggleState();
        const auto r = bounds.reduced (footswitchInset);
        g.setColour (on ? vx::Palette::accent : vx::Palette::edge);
        g.fillRoundedRectangle (r, footswitchCorner);
        g.setColour (vx::Palette::cream);
        g.drawText (on ? "ON" : "OFF", r, juce::Justification::centred, true);
    }

    if (vx::KeyboardFocus::showsRing (*this))
        drawFocusRing (g, bounds);
}

//==============================================================================
void ZorbelEditor::MotionTimer::timerCallback()
{
    // Forwards each tick to the editor, which reads the clock itself.
    owner.advanceMotion();
}

//==============================================================================
ZorbelEditor::ZorbelEditor (ZorbelProcessor& p)
    : ZorbelEditor (p, productArt())
{
}

ZorbelEditor::ZorbelEditor (ZorbelProcessor& p, const vx::ArtSource& artSource)
    : vx::EditorBase (p, artSource, faceWidth, faceHeight),
      processor (p),
      knob (p.apvts, "octave", "Octave"),
      modeToggle (p.apvts, "mode")
{
    knob.slider.setHelpText (knobHelp);
    // The knob takes focus from the keyboard only, as the other two controls do.
    knob.slider.setWantsKeyboardFocus (true);
    knob.slider.setMouseClickGrabsKeyboardFocus (false);
    knob.drawFocusRing = [] (juce::Graphics& g, juce::Rectangle<float> bounds) { drawFocusRing (g, bounds); };
    addAndMakeVisible (knob);

    modeToggle.setHelpText (modeHelp);
    modeToggle.onChange = [this]
    {
        // The three lever frames share one rectangle.
        if (ready)
            repaint (CreatureMotion::smallestContainer (designToComponent (layoutRect (toggleFrameNames[0]))));
    };
    addAndMakeVisible (modeToggle);

    footswitch.setHelpText (footswitchHelp);
    // A click asks for the opposite of the last reported state: 1 while off, 0 while on, as one
    // complete gesture.
    footswitch.onClick = [this]
    {
        // The switch follows only what the parameter reports back.
        if (onAttachment != nullptr)
            onAttachment->setValueAsCompleteGesture (switchedOn ? 0.0f : 1.0f);
    };
    footswitch.onVisualChange = [this]
    {
        // Only the pressed picture and the switch's own focus ring change.
        if (ready)
        {
            repaintLayout (footswitchDownLayerName);
            repaint (footswitch.getBounds());
        }
    };
    addAndMakeVisible (footswitch);

    // Without an "on" parameter there is no attachment, so a footswitch click does nothing and
    // switchedOn stays at its initial true.
    if (auto* on = processor.apvts.getParameter ("on"))
    {
        onAttachment = std::make_unique<juce::ParameterAttachment> (
            *on,
            [this] (float value)
            {
                // The toggle state is set without notification so it doesn't run onClick and write
                // the parameter back.
                switchedOn = value > onThreshold;
                footswitch.setToggleState (switchedOn, juce::dontSendNotification);
                if (ready)
                {
                    repaintLayout (lampLayerName);
                    repaint (footswitch.getBounds());
                }
            },
            processor.apvts.undoManager);
        // Runs the callback once now, before ready is set, so switchedOn and the toggle state
        // start from the parameter without repainting.
        onAttachment->sendInitialUpdate();
        vx::setControlParameterIndex (footswitch, on);
    }

    if (hasArt())
    {
        knob.setArt (&art, "knob");
        knob.setLabelVisible (false);
    }

    // Motion time counts from here, in seconds from the high-resolution millisecond counter.
    startSeconds = juce::Time::getMillisecondCounterHiRes() * secondsPerMillisecond;
    // Read once here; advanceMotion re-reads it every 75 ticks.
    motionDisabled = animationsDisabled();
    // Set only now, so callbacks fired during construction skip their repaints, and
    // updateMotionTimer, which needs ready, can start the timer.
    ready = true;
    updateMotionTimer();
    applyDefaultSize();
}

ZorbelEditor::~ZorbelEditor()
{
    // Done in the body so no tick reaches advanceMotion and no parameter callback touches the
    // footswitch once members and the base class start being destroyed.
    motionTimer.stopTimer();
    onAttachment.reset();
}

bool ZorbelEditor::hasArt() const
{
    // Needs all three: the knob layout, a panel, and a panel scale above zero; otherwise paint and
    // layoutContent take the vector path.
    return art.manifest.hasLayout ("knob") && art.panel != nullptr && art.panel->maxScale > 0;
}

void ZorbelEditor::visibilityChanged()
{
    vx::EditorBase::visibilityChanged();
    // Each of these hooks re-evaluates whether the timer may run, since visibility, the peer and
    // the about panel all feed into it.
    updateMotionTimer();
}

void ZorbelEditor::aboutVisibilityChanged()
{
    updateMotionTimer();
}

void ZorbelEditor::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();
    updateMotionTimer();
}

//==============================================================================
juce::Rectangle<float> ZorbelEditor::layoutRect (const juce::String& name) const
{
    // An empty default is passed; repaintLayout and drawLayer skip any empty result.
    return art.manifest.layoutRect (name, {});
}

void ZorbelEditor::repaintLayout (const juce::String& name)
{
    const auto rect = layoutRect (name);
    if (! rect.isEmpty())
        repaint (CreatureMotion::smallestContainer (designToComponent (rect)).expanded (layerRepaintMargin));
}

void ZorbelEditor::drawLayer (juce::Graphics& g, const juce::String& name, float pixelScale)
{
    auto* layer = art.findLayer (name);
    if (layer == nullptr)
        return;

    const auto rect = layoutRect (name);
    // Drawn only when both the layer image and its layout rectangle exist.
    if (! rect.isEmpty())
        scaledLayers.draw (g, *layer, designToComponent (rect), pixelScale);
}

void ZorbelEditor::paint (juce::Graphics& g)
{
    if (! hasArt())
    {
        vx::EditorBase::paint (g);
        return;
    }

    // Saved so the clip reductions below don't outlive paint.
    juce::Graphics::ScopedSaveState state (g);
    const auto pixelScale = art.pixelScale (g);

    CreatureScene::Pieces pieces;
    const auto numPieces = creatures.place (g, motionSeconds, pixelScale, pieces);
    {
        // The pieces are composed whole, face included; the face goes everywhere else. A clip of
        // one piece at a time keeps the renderer's work to that piece.
        juce::Graphics::ScopedSaveState around (g);
        for (int i = 0; i < numPieces; ++i)
            g.excludeClipRegion (pieces[(size_t) i]);
        vx::EditorBase::paint (g);
    }

    g.reduceClipRegion (fittedBounds());
    creatures.draw (g, pieces, numPieces);
    // The position is clamped to a valid frame index, so an out-of-range position still draws a
    // lever frame.
    drawLayer (g, toggleFrameNames[(size_t) juce::jlimit (0, ZorbelModeToggle::numPositions - 1, modeToggle.position)], pixelScale);

    // These layers go on after the creatures, so the lamp and the pressed footswitch are drawn
    // over them.
    if (switchedOn)
        drawLayer (g, lampLayerName, pixelScale);

    if (footswitch.isDown())
        drawLayer (g, footswitchDownLayerName, pixelScale);
}

//==============================================================================
void ZorbelEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    creatures.clearFrames();

    if (hasArt())
    {
        layoutWithArt();
        return;
    }

    const auto layout = vectorLayout (contentArea);
    knob.setBounds (layout.knob);
    // The vector flags are set only on this path; the art path keeps their default false.
    modeToggle.vectorFallback = true;
    modeToggle.setBounds (layout.modeToggle);
    footswitch.vectorFallback = true;
    footswitch.setBounds (layout.footswitch);
}

void ZorbelEditor::layoutWithArt()
{
    const auto knobArea = layoutToBounds ("knob", {});
    // The knob grows by knobMargin on each side, e.g. a 200 by 200 area at (100, 100) becomes 212
    // by 212 at (94, 94); width and height never go below zero.
    knob.setBounds (knobArea.getX() - knobMargin,
                    knobArea.getY() - knobMargin,
                    juce::jmax (knobArea.getWidth() + 2 * knobMargin, 0),
                    juce::jmax (knobArea.getHeight() + 2 * knobMargin, 0));

    const auto toggleArea = layoutToBounds ("modeSwitch", {});
    modeToggle.setBounds (toggleArea);

    // The lever and word rectangles are moved into the toggle's local space, where hitZone and
    // mouseDrag read them.
    const auto toToggle = [this, origin = toggleArea.getPosition().toFloat()] (const char* name)
    {
        return designToComponent (layoutRect (name)) - origin;
    };
    // The Up frame's rectangle stands for the lever in every position.
    modeToggle.lever = toToggle ("toggleUp");
    modeToggle.wordUp = toToggle ("wordUp");
    modeToggle.wordFull = toToggle ("wordFull");
    modeToggle.wordDown = toToggle ("wordDown");

    footswitch.setBounds (layoutToBounds ("footswitch", {}));
}

// A 48-pixel band at the bottom holds the footswitch; above it the toggle takes a quarter of the
// width, at least 110 and at most the whole width, and the knob a centred square in the rest. For
// a 400 by 300 area at (0, 0): band 48, rest 252, toggle column 110, knob column 290, knob 252
// square at (19, 0), toggle 102 by 180 at (294, 36), footswitch 120 by 40 at (140, 256).
ZorbelEditor::VectorLayout ZorbelEditor::vectorLayout (juce::Rectangle<int> contentArea)
{
    const auto x = contentArea.getX();
    const auto y = contentArea.getY();
    const auto w = contentArea.getWidth();
    const auto h = contentArea.getHeight();

    // An area lower than 48 gives the band all of it, leaving rest, the knob side and the toggle
    // height at zero.
    const auto band = juce::jmin (h, footswitchBand);
    const auto rest = h - band;
    // Narrower than 110, the toggle column takes the whole width and the knob column is 0.
    const auto toggleColumn = juce::jmin (juce::jmax (w / 4, minimumToggleColumn), w);
    const auto knobColumn = w - toggleColumn;
    const auto side = juce::jmin (rest, knobColumn);
    const auto toggleHeight = juce::jmin (rest, maximumToggleHeight);

    VectorLayout layout;
    layout.knob = { x + (knobColumn - side) / 2, y + (rest - side) / 2, side, side };
    layout.modeToggle = { x + knobColumn + toggleGap,
                          y + (rest - toggleHeight) / 2,
                          toggleColumn - 2 * toggleGap,
                          toggleHeight };
    layout.footswitch = { x + (w - vectorFootswitchWidth) / 2,
                          y + rest + (band - vectorFootswitchHeight) / 2,
                          vectorFootswitchWidth,
                          vectorFootswitchHeight };
    return layout;
}

//==============================================================================
bool ZorbelEditor::hasCreatureArt() const
{
    return hasArt() && creatures.hasArt();
}

void ZorbelEditor::restartMotionTimer (bool fast)
{
    fastMotion = fast;
    // fastMotion records the rate, so advanceMotion switches only when the on-screen state
    // changes.
    motionTimer.startTimerHz (fast ? fastMotionHz : slowMotionHz);
}

void ZorbelEditor::updateMotionTimer()
{
    // The about panel hides the whole face, creatures included.
    const auto mayRun = ready && ! motionFrozen && ! motionDisabled && hasCreatureArt()
                        && isVisible() && getPeer() != nullptr && ! isAboutShowing();

    if (mayRun)
    {
        // A timer already running is left at its rate; only advanceMotion moves it between fast
        // and slow.
        if (! motionTimer.isTimerRunning())
            restartMotionTimer (true);
    }
    else if (motionTimer.isTimerRunning())
    {
        motionTimer.stopTimer();
    }
}

void ZorbelEditor::advanceMotion()
{
    advanceMotion (juce::Time::getMillisecondCounterHiRes() * secondsPerMillisecond - startSeconds);
}

void ZorbelEditor::advanceMotion (double secondsSinceStart)
{
    // Counted on every tick, fast or slow, so at 2 Hz the check comes about every 37.5 seconds.
    if (++ticksSinceCheck >= ticksPerSettingCheck)
    {
        ticksSinceCheck = 0;
        if (animationsDisabled())
        {
            // The creatures rest on their layout rectangles from now on.
            motionDisabled = true;
            // motionDisabled stays true, so updateMotionTimer will not restart the timer later.
            motionTimer.stopTimer();
            motionSeconds = 0.0;
            repaint();
            return;
        }
    }

    if (! isOnScreen())
    {
        // Minimised or hidden behind an invisible parent: tick slowly and let time jump on return.
        if (fastMotion)
            restartMotionTimer (false);
        // motionSeconds is left behind, so the first on-screen tick repaints the whole jump from
        // the old time to the new.
        return;
    }

    if (! fastMotion)
        restartMotionTimer (true);

    repaintCreatureMoves (motionSeconds, secondsSinceStart);
    motionSeconds = secondsSinceStart;
}

bool ZorbelEditor::isOnScreen()
{
    // Any hidden ancestor counts as off screen, and so does having no peer.
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    auto* peer = getPeer();
    if (peer == nullptr)
        return false;

    // Asking whether the window is minimised is a round trip to the window system (on Linux, to
    // the X server), so while the creatures move the answer is kept for a few ticks.
    if (! fastMotion || ++ticksSinceMinimisedCheck >= ticksPerMinimisedCheck)
    {
        // With ! fastMotion short-circuiting, the counter only advances on fast ticks; on slow
        // ticks the window is asked every time.
        ticksSinceMinimisedCheck = 0;
        windowMinimised = peer->isMinimised();
    }

    return ! windowMinimised;
}

void ZorbelEditor::freezeMotion (double seconds)
{
    // motionFrozen keeps updateMotionTimer from restarting the timer; the whole face repaints at
    // the held time.
    motionFrozen = true;
    motionTimer.stopTimer();
    motionSeconds = seconds;
    repaint();
}

void ZorbelEditor::repaintCreatureMoves (double t0, double t1)
{
    // Without art the vector face has no creatures to repaint.
    if (! hasArt())
        return;

    CreatureScene::DirtyRects dirty;
    const auto count = creatures.dirtyRects (t0, t1, dirty);
    for (int i = 0; i < count; ++i)
        repaint (dirty[(size_t) i]);
}
