#include "editor/ZorbelEditor.h"

#include "editor/CreatureMotion.h"
#include "editor/FocusRing.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Palette.h"
#include "platform/Animations.h"
#include "processor/ZorbelProcessor.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
const std::array<juce::String, ZorbelEditor::numCreatures> creatureNames { "rattail", "jellyfish" };
const juce::String pedalLayerName { "pedal" };
const juce::String pedalOpaqueName { "pedalOpaque" };
const std::array<juce::String, ZorbelModeToggle::numPositions> toggleFrameNames { "toggleUp", "toggleFull", "toggleDown" };
const juce::String lampLayerName { "lamp" };
const juce::String footswitchDownLayerName { "footswitchDown" };

constexpr int rattailIndex = 0;
constexpr int jellyfishIndex = 1;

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

constexpr float onThreshold = 0.5f;
constexpr float footswitchInset = 2.0f;
constexpr float footswitchCorner = 6.0f;

constexpr double secondsPerMillisecond = 0.001;
constexpr int fastMotionHz = 15;
constexpr int slowMotionHz = 2;
constexpr int ticksPerSettingCheck = 75;
constexpr int ticksPerMinimisedCheck = 8;
constexpr int dirtyMargin = 2;
// A tick moves a creature by about a design pixel.
constexpr float pieceReach = 4.0f;
constexpr int holeInset = 2;
// A creature's frame sits within a pixel of its exact place, so the pedal is drawn again one
// pixel further than the overlap's own edge pixel.
constexpr int pedalRedrawMargin = 2;
// A layer resampled at a fractional position may touch the pixel beyond its rectangle.
constexpr int layerRepaintMargin = 1;

constexpr int focusOrderToggle = 1;
constexpr int focusOrderKnob = 2;
constexpr int focusOrderFootswitch = 3;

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
        const auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
        return button.getToggleState() ? state.withChecked() : state;
    }

private:
    struct State : public juce::AccessibilityTextValueInterface
    {
        explicit State (juce::Button& b) : button (b) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return button.getToggleState() ? "On" : "Off"; }
        void setValueAsString (const juce::String&) override {}

        juce::Button& button;
    };

    juce::Button& button;
};

const juce::String& creatureName (int index)
{
    return creatureNames[(size_t) (index == jellyfishIndex ? jellyfishIndex : rattailIndex)];
}
} // namespace

//==============================================================================
ZorbelEditor::Footswitch::Footswitch() : juce::Button ("Footswitch")
{
    setComponentID ("footswitch");
    setTitle ("Footswitch");
    setDescription ("Turns the octave on or off");
    setToggleable (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setMouseClickGrabsKeyboardFocus (false);
}

ZorbelEditor::Footswitch::~Footswitch() = default;

void ZorbelEditor::Footswitch::focusGained (FocusChangeType cause)
{
    juce::Button::focusGained (cause);
    if (onVisualChange != nullptr)
        onVisualChange();
}

void ZorbelEditor::Footswitch::focusLost (FocusChangeType cause)
{
    juce::Button::focusLost (cause);
    if (onVisualChange != nullptr)
        onVisualChange();
}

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

    if (vectorFallback)
    {
        const auto on = getToggleState();
        const auto r = bounds.reduced (footswitchInset);
        g.setColour (on ? vx::Palette::accent : vx::Palette::edge);
        g.fillRoundedRectangle (r, footswitchCorner);
        g.setColour (vx::Palette::cream);
        g.drawText (on ? "ON" : "OFF", r, juce::Justification::centred, true);
    }

    if (hasKeyboardFocus (false))
        drawFocusRing (g, bounds);
}

//==============================================================================
void ZorbelEditor::MotionTimer::timerCallback()
{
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
    knob.slider.setWantsKeyboardFocus (true);
    knob.slider.setMouseClickGrabsKeyboardFocus (false);
    knob.drawFocusRing = [] (juce::Graphics& g, juce::Rectangle<float> bounds) { drawFocusRing (g, bounds); };
    addAndMakeVisible (knob);

    // The keyboard reaches the controls down the face: toggle, knob, footswitch, then the badge.
    modeToggle.setExplicitFocusOrder (focusOrderToggle);
    knob.setExplicitFocusOrder (focusOrderKnob);
    footswitch.setExplicitFocusOrder (focusOrderFootswitch);

    modeToggle.setHelpText (modeHelp);
    modeToggle.onChange = [this]
    {
        // The three lever frames share one rectangle.
        if (ready)
            repaint (CreatureMotion::smallestContainer (designToComponent (layoutRect (toggleFrameNames[0]))));
    };
    addAndMakeVisible (modeToggle);

    footswitch.setHelpText (footswitchHelp);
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

    if (auto* on = processor.apvts.getParameter ("on"))
    {
        onAttachment = std::make_unique<juce::ParameterAttachment> (
            *on,
            [this] (float value)
            {
                switchedOn = value > onThreshold;
                footswitch.setToggleState (switchedOn, juce::dontSendNotification);
                if (ready)
                {
                    repaintLayout (lampLayerName);
                    repaint (footswitch.getBounds());
                }
            },
            processor.apvts.undoManager);
        onAttachment->sendInitialUpdate();
        vx::setControlParameterIndex (footswitch, on);
    }

    if (hasArt())
    {
        knob.setArt (&art, "knob");
        knob.setLabelVisible (false);
    }

    startSeconds = juce::Time::getMillisecondCounterHiRes() * secondsPerMillisecond;
    motionDisabled = animationsDisabled();
    ready = true;
    updateMotionTimer();
    applyDefaultSize();
}

ZorbelEditor::~ZorbelEditor()
{
    motionTimer.stopTimer();
    onAttachment.reset();
}

bool ZorbelEditor::hasArt() const
{
    return art.manifest.hasLayout ("knob") && art.panel != nullptr && art.panel->maxScale > 0;
}

void ZorbelEditor::visibilityChanged()
{
    vx::EditorBase::visibilityChanged();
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
    return art.manifest.layoutRect (name, {});
}

juce::Rectangle<float> ZorbelEditor::designToComponent (juce::Rectangle<float> design) const
{
    const auto fitted = fittedBounds();
    const auto s = contentScale();
    return { (float) fitted.getX() + design.getX() * s,
             (float) fitted.getY() + design.getY() * s,
             design.getWidth() * s,
             design.getHeight() * s };
}

juce::Rectangle<int> ZorbelEditor::layoutToComponent (const juce::String& name) const
{
    return designToComponent (layoutRect (name)).toNearestInt();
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

    juce::Graphics::ScopedSaveState state (g);
    const auto pixelScale = art.pixelScale (g);

    CreaturePieces pieces;
    const auto numPieces = placeCreatures (g, pixelScale, pieces);
    {
        // The pieces are composed whole, face included; the face goes everywhere else. A clip of
        // one piece at a time keeps the renderer's work to that piece.
        juce::Graphics::ScopedSaveState around (g);
        for (int i = 0; i < numPieces; ++i)
            g.excludeClipRegion (pieces[(size_t) i]);
        vx::EditorBase::paint (g);
    }

    g.reduceClipRegion (fittedBounds());
    drawCreatures (g, pieces, numPieces);
    drawLayer (g, toggleFrameNames[(size_t) juce::jlimit (0, ZorbelModeToggle::numPositions - 1, modeToggle.position)], pixelScale);

    if (switchedOn)
        drawLayer (g, lampLayerName, pixelScale);

    if (footswitch.isDown())
        drawLayer (g, footswitchDownLayerName, pixelScale);
}

//==============================================================================
void ZorbelEditor::layoutContent (juce::Rectangle<int> contentArea)
{
    creatureFrames.clear();

    if (hasArt())
    {
        layoutWithArt();
        return;
    }

    const auto layout = vectorLayout (contentArea);
    knob.setBounds (layout.knob);
    modeToggle.vectorFallback = true;
    modeToggle.setBounds (layout.modeToggle);
    footswitch.vectorFallback = true;
    footswitch.setBounds (layout.footswitch);
}

void ZorbelEditor::layoutWithArt()
{
    const auto knobArea = layoutToComponent ("knob");
    knob.setBounds (knobArea.getX() - knobMargin,
                    knobArea.getY() - knobMargin,
                    juce::jmax (knobArea.getWidth() + 2 * knobMargin, 0),
                    juce::jmax (knobArea.getHeight() + 2 * knobMargin, 0));

    const auto toggleArea = layoutToComponent ("modeSwitch");
    modeToggle.setBounds (toggleArea);

    const auto toToggle = [this, origin = toggleArea.getPosition().toFloat()] (const char* name)
    {
        return designToComponent (layoutRect (name)) - origin;
    };
    modeToggle.lever = toToggle ("toggleUp");
    modeToggle.wordUp = toToggle ("wordUp");
    modeToggle.wordFull = toToggle ("wordFull");
    modeToggle.wordDown = toToggle ("wordDown");

    footswitch.setBounds (layoutToComponent ("footswitch"));
}

ZorbelEditor::VectorLayout ZorbelEditor::vectorLayout (juce::Rectangle<int> contentArea)
{
    const auto x = contentArea.getX();
    const auto y = contentArea.getY();
    const auto w = contentArea.getWidth();
    const auto h = contentArea.getHeight();

    const auto band = juce::jmin (h, footswitchBand);
    const auto rest = h - band;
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
    if (! hasArt())
        return false;

    for (const auto& name : creatureNames)
        if (art.findLayer (name) != nullptr && ! layoutRect (name).isEmpty())
            return true;

    return false;
}

void ZorbelEditor::restartMotionTimer (bool fast)
{
    fastMotion = fast;
    motionTimer.startTimerHz (fast ? fastMotionHz : slowMotionHz);
}

void ZorbelEditor::updateMotionTimer()
{
    // The about panel hides the whole face, creatures included.
    const auto mayRun = ready && ! motionFrozen && ! motionDisabled && hasCreatureArt()
                        && isVisible() && getPeer() != nullptr && ! isAboutShowing();

    if (mayRun)
    {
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
    if (++ticksSinceCheck >= ticksPerSettingCheck)
    {
        ticksSinceCheck = 0;
        if (animationsDisabled())
        {
            // The creatures rest on their layout rectangles from now on.
            motionDisabled = true;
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
        return;
    }

    if (! fastMotion)
        restartMotionTimer (true);

    DirtyRects dirty;
    const auto count = creatureDirtyRects (motionSeconds, secondsSinceStart, dirty);
    motionSeconds = secondsSinceStart;

    for (int i = 0; i < count; ++i)
        repaint (dirty[(size_t) i]);
}

bool ZorbelEditor::isOnScreen()
{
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
        ticksSinceMinimisedCheck = 0;
        windowMinimised = peer->isMinimised();
    }

    return ! windowMinimised;
}

void ZorbelEditor::freezeMotion (double seconds)
{
    motionFrozen = true;
    motionTimer.stopTimer();
    motionSeconds = seconds;
    repaint();
}

bool ZorbelEditor::creatureTransform (int index, double t, juce::AffineTransform& out) const
{
    const auto layout = layoutRect (creatureName (index));
    return index == jellyfishIndex ? CreatureMotion::jellyfishTransform (layout, t, out)
                                   : CreatureMotion::rattailTransform (layout, t, out);
}

juce::Rectangle<float> ZorbelEditor::creatureRect (int index, double t) const
{
    juce::AffineTransform transform;
    if (art.findLayer (creatureName (index)) == nullptr || ! creatureTransform (index, t, transform))
        return {};

    return layoutRect (creatureName (index)).transformedBy (transform);
}

int ZorbelEditor::placeCreatures (const juce::Graphics& g, float pixelScale, CreaturePieces& pieces)
{
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto fitted = fittedBounds();
    const auto designToPixels = juce::AffineTransform::scale (contentScale())
                                    .translated ((float) fitted.getX(), (float) fitted.getY())
                                    .scaled (physical);

    std::array<juce::Rectangle<float>, numCreatures> boxes;
    std::array<juce::Rectangle<int>, numCreatures> areas;
    size_t numBoxes = 0;
    compositor.clearLayers();

    for (int index = 0; index < numCreatures; ++index)
    {
        auto* layer = art.findLayer (creatureNames[(size_t) index]);
        if (layer == nullptr)
            continue;

        const auto& image = layer->imageForScale (pixelScale);
        const auto layout = layoutRect (creatureNames[(size_t) index]);
        juce::AffineTransform transform;

        if (! image.isValid() || layout.isEmpty() || ! creatureTransform (index, motionSeconds, transform))
            continue;

        const auto box = layout.transformedBy (transform);
        const auto area = CreatureMotion::smallestContainer (designToComponent (box));
        if (! g.clipRegionIntersects (area))
            continue;

        const auto imageToPixels = juce::AffineTransform::scale (layout.getWidth() / (float) image.getWidth(),
                                                                 layout.getHeight() / (float) image.getHeight())
                                       .translated (layout.getX(), layout.getY())
                                       .followedBy (transform)
                                       .followedBy (designToPixels);
        CreatureFrames::Placement frame;
        if (! creatureFrames.place (image, imageToPixels, frame))
            continue;

        const auto framePixels = frame.image.getBounds() + frame.origin;
        compositor.addLayer (frame.image, frame.origin, framePixels);
        areas[numBoxes] = area.getUnion ((framePixels.toFloat() / physical).getSmallestIntegerContainer());
        boxes[numBoxes++] = box;
    }

    if (numBoxes == 0)
        return 0;

    // Only the pedal's overlap with each creature is drawn again, so the creatures pass behind it.
    auto* pedal = art.findLayer (pedalLayerName);
    const auto pedalRect = layoutRect (pedalLayerName);
    if (pedal != nullptr && ! pedalRect.isEmpty())
    {
        const auto pedalTarget = designToComponent (pedalRect) * physical;
        const auto& pedalImage = scaledLayers.imageFor (*pedal, pixelScale, pedalTarget);

        for (size_t i = 0; i < numBoxes; ++i)
        {
            const auto overlap = pedalRect.getIntersection (boxes[i]);
            if (! overlap.isEmpty() && pedalImage.isValid())
            {
                const auto limit = CreatureMotion::smallestContainer (designToComponent (overlap)).expanded (pedalRedrawMargin);
                compositor.addLayer (pedalImage, pedalTarget.getSmallestIntegerContainer().getPosition(),
                                     (limit.toFloat() * physical).getSmallestIntegerContainer());
            }
        }
    }

    // A piece reaches past its creature as far as a tick's repaint does. Inside the opaque pedal
    // the face already shows what covers the creature, so the pieces leave it out: a creature
    // behind the pedal costs nothing there and changes no pixel, as a tick repaints nothing there.
    const auto reach = juce::roundToInt (std::ceil (pieceReach * contentScale())) + dirtyMargin;
    const auto hole = pedalHole();
    int numPieces = 0;

    for (size_t i = 0; i < numBoxes; ++i)
    {
        const auto area = areas[i].expanded (reach).getIntersection (fitted);
        std::array<juce::Rectangle<int>, 4> around;
        const auto numAround = CreatureMotion::subtractRectangle (area, hole, around);

        for (int p = 0; p < numAround; ++p)
            pieces[(size_t) numPieces++] = around[(size_t) p];
    }

    return numPieces;
}

void ZorbelEditor::drawCreatures (juce::Graphics& g, const CreaturePieces& pieces, int numPieces)
{
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& face = faceImage (physical);

    for (int i = 0; i < numPieces; ++i)
    {
        juce::Graphics::ScopedSaveState state (g);
        if (g.reduceClipRegion (pieces[(size_t) i]))
            compositor.draw (g, face, (g.getClipBounds().toFloat() * physical).getSmallestIntegerContainer());
    }
}

juce::Rectangle<int> ZorbelEditor::pedalHole() const
{
    return designToComponent (layoutRect (pedalOpaqueName)).toNearestInt().reduced (holeInset);
}

int ZorbelEditor::creatureDirtyRects (double t0, double t1, DirtyRects& out) const
{
    if (! hasCreatureArt())
        return 0;

    const auto hole = pedalHole();
    int count = 0;

    for (int index = 0; index < numCreatures; ++index)
    {
        const auto swept = creatureRect (index, t0).getUnion (creatureRect (index, t1));
        if (swept.isEmpty())
            continue;

        const auto area = CreatureMotion::smallestContainer (designToComponent (swept))
                              .expanded (dirtyMargin)
                              .getIntersection (fittedBounds());
        if (area.isEmpty())
            continue;

        std::array<juce::Rectangle<int>, 4> parts;
        const auto numParts = CreatureMotion::subtractRectangle (area, hole, parts);
        for (int i = 0; i < numParts; ++i)
            out[(size_t) count++] = parts[(size_t) i];
    }

    return count;
}
