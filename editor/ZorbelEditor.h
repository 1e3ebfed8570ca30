#pragma once

#include "editor/CreatureScene.h"
#include "editor/ZorbelModeToggle.h"
#include "kit/EditorBase.h"
#include "kit/Knob.h"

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

    /** The creatures' places, repaints and composition. */
    const CreatureScene& getCreatures() const noexcept { return creatures; }

    double getMotionSeconds() const noexcept { return motionSeconds; }
    const juce::Timer& getMotionTimer() const noexcept { return motionTimer; }

private:
    juce::Rectangle<float> layoutRect (const juce::String& name) const;
    void repaintLayout (const juce::String& name);
    void drawLayer (juce::Graphics& g, const juce::String& name, float pixelScale);
    void repaintCreatureMoves (double t0, double t1);
    void restartMotionTimer (bool fast);
    void layoutWithArt();

    /** isShowing, with the window's minimised state asked only every few ticks while moving fast. */
    bool isOnScreen();

    MotionTimer motionTimer { *this };
    CreatureScene creatures { *this };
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
