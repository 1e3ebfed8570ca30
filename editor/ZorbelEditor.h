#pragma once

#include "editor/CreatureFrames.h"
#include "editor/ZorbelModeToggle.h"
#include "kit/EditorBase.h"
#include "kit/Knob.h"
#include "kit/LayerCompositor.h"

#include <array>
#include <functional>
#include <memory>

class ZorbelProcessor;

/** The pedal face: the "octave" knob, the Mode toggle and the footswitch with its lamp, drawn from
    the product's embedded art (or laid out as vector controls without it), and two creatures that
    drift behind the pedal while window animations are allowed.
*/
class ZorbelEditor : public vx::EditorBase
{
public:
    using ModeToggle = ZorbelModeToggle;

    /** The on/off switch. With art it draws only its focus ring: the editor paints the switch. */
    struct Footswitch : public juce::Button
    {
        Footswitch();
        ~Footswitch() override;

        void focusGained (FocusChangeType cause) override;
        void focusLost (FocusChangeType cause) override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void buttonStateChanged() override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        /** Called after every change of the button's state or keyboard focus. */
        std::function<void()> onVisualChange;
        bool vectorFallback = false;

        JUCE_DECLARE_NON_COPYABLE (Footswitch)
    };

    /** Advances the creatures on every tick. */
    struct MotionTimer : public juce::Timer
    {
        explicit MotionTimer (ZorbelEditor& editor) : owner (editor) {}
        ~MotionTimer() override = default;

        void timerCallback() override;

        ZorbelEditor& owner;

        JUCE_DECLARE_NON_COPYABLE (MotionTimer)
    };

    /** Where the controls go when there is no art. */
    struct VectorLayout
    {
        juce::Rectangle<int> knob, modeToggle, footswitch;
    };

    static VectorLayout vectorLayout (juce::Rectangle<int> contentArea);

    static constexpr int numCreatures = 2;
    static constexpr int maxDirtyRects = 8;
    using DirtyRects = std::array<juce::Rectangle<int>, maxDirtyRects>;

    explicit ZorbelEditor (ZorbelProcessor& processor);

    /** The same face drawn from other art; without a panel and a knob layout it is the vector face. */
    ZorbelEditor (ZorbelProcessor& processor, const vx::ArtSource& artSource);
    ~ZorbelEditor() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;
    void aboutVisibilityChanged() override;

    /** True when the product's art (the knob's layout and a panel image) is present. */
    bool hasArt() const;

    /** Starts the motion timer at 15 Hz or stops it, from the editor's state. */
    void updateMotionTimer();

    /** One motion tick at the current time. */
    void advanceMotion();

    /** One motion tick, with the creatures' time given in seconds since the editor was made. */
    void advanceMotion (double secondsSinceStart);

    /** Holds the creatures at this time for good. */
    void freezeMotion (double seconds);

    bool hasCreatureArt() const;

    /** Where creature 0 (the rattail) or 1 (the jellyfish) is shown at time t, as a transform of
        its layout rectangle in design pixels; false while it is not shown.
    */
    bool creatureTransform (int index, double t, juce::AffineTransform& out) const;

    /** The creature's bounding box at time t in design pixels; empty while it is not shown. */
    juce::Rectangle<float> creatureRect (int index, double t) const;

    static constexpr int maxCreaturePieces = numCreatures * 4;
    using CreaturePieces = std::array<juce::Rectangle<int>, maxCreaturePieces>;

    /** Readies the creatures at the current motion time, and the pedal again over them, for
        drawCreatures; returns the number of pieces of the editor (editor pixels) they are drawn in.
    */
    int placeCreatures (const juce::Graphics& g, float pixelScale, CreaturePieces& pieces);

    /** Draws the pieces whole: the face, the creatures and the pedal over them. */
    void drawCreatures (juce::Graphics& g, const CreaturePieces& pieces, int numPieces);

    /** The editor rectangles to repaint when the creatures move from t0 to t1; returns how many. */
    int creatureDirtyRects (double t0, double t1, DirtyRects& out) const;

    /** A design rectangle in editor pixels, unrounded. */
    juce::Rectangle<float> designToComponent (juce::Rectangle<float> design) const;

    double getMotionSeconds() const noexcept { return motionSeconds; }
    const juce::Timer& getMotionTimer() const noexcept { return motionTimer; }

private:
    juce::Rectangle<float> layoutRect (const juce::String& name) const;
    juce::Rectangle<int> layoutToComponent (const juce::String& name) const;
    void repaintLayout (const juce::String& name);
    void drawLayer (juce::Graphics& g, const juce::String& name, float pixelScale);
    void restartMotionTimer (bool fast);
    void layoutWithArt();

    /** isShowing, with the window's minimised state asked only every few ticks while moving fast. */
    bool isOnScreen();

    /** Where the pedal hides everything behind it, in editor pixels, a little inside its edge. */
    juce::Rectangle<int> pedalHole() const;

    MotionTimer motionTimer { *this };
    CreatureFrames creatureFrames;
    vx::LayerCompositor compositor;
    double startSeconds = 0.0;
    double motionSeconds = 0.0;
    bool motionFrozen = false;
    bool fastMotion = false;
    bool motionDisabled = false;
    int ticksSinceCheck = 0;
    int ticksSinceMinimisedCheck = 0;
    bool windowMinimised = false;

    ZorbelProcessor& processor;
    vx::Knob knob;
    ModeToggle modeToggle;
    Footswitch footswitch;
    bool switchedOn = true;
    bool ready = false;
    std::unique_ptr<juce::ParameterAttachment> onAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorbelEditor)
};
