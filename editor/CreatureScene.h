#pragma once

#include "editor/CreatureFrames.h"
#include "kit/EditorBase.h"
#include "kit/LayerCompositor.h"

#include <array>

/** The two creatures behind the pedal: where each is at a time, which editor areas a move from
    one time to another repaints, and how they are composed over the face with the pedal drawn
    again over them, so that they pass behind it. Creature 0 is the rattail, 1 the jellyfish.
*/
class CreatureScene
{
public:
    static constexpr int numCreatures = 2;
    static constexpr int maxDirtyRects = 8;
    using DirtyRects = std::array<juce::Rectangle<int>, maxDirtyRects>;
    static constexpr int maxPieces = numCreatures * 4;
    using Pieces = std::array<juce::Rectangle<int>, maxPieces>;

    /** The creatures of the editor's art, placed by its design-to-editor mapping. */
    explicit CreatureScene (vx::EditorBase& editor);

    /** True when the art has a creature with a layout rectangle. */
    bool hasArt() const;

    /** Where the creature is shown at time t, as a transform of its layout rectangle in design
        pixels; false while it is not shown.
    */
    bool transform (int index, double t, juce::AffineTransform& out) const;

    /** The creature's bounding box at time t in design pixels; empty while it is not shown. */
    juce::Rectangle<float> rect (int index, double t) const;

    /** The editor rectangles to repaint when the creatures move from t0 to t1; returns how many. */
    int dirtyRects (double t0, double t1, DirtyRects& out) const;

    /** Readies the creatures at time t, and the pedal again over them, for draw; returns the
        number of pieces of the editor (editor pixels) they are drawn in.
    */
    int place (const juce::Graphics& g, double t, float pixelScale, Pieces& pieces);

    /** Draws the pieces whole: the face, the creatures and the pedal over them. */
    void draw (juce::Graphics& g, const Pieces& pieces, int numPieces);

    /** Forgets the resampled frames, for a new size. */
    void clearFrames();

private:
    juce::Rectangle<float> layoutRect (const juce::String& name) const;

    /** Where the pedal hides everything behind it, in editor pixels, a little inside its edge. */
    juce::Rectangle<int> pedalHole() const;

    vx::EditorBase& editor;
    CreatureFrames frames;
    vx::LayerCompositor compositor;
};
