/*
 * Connects the motion functions to the editor's art, manifest and design-to-editor mapping.
 * dirtyRects says which editor areas a tick repaints. On each paint, place fills the compositor's
 * layers and then draw composes the face and those layers into each piece. The compositor and the
 * frames are state shared across calls, so place must run before draw within the same paint.
 * Creature layers are added first and pedal copies after, so the pedal is composed over them.
 */
#include "editor/CreatureScene.h"

#include "editor/CreatureMotion.h"

#include <cmath>

namespace
{
// The order matches rattailIndex and jellyfishIndex.
const std::array<juce::String, CreatureScene::numCreatures> creatureNames { "rattail", "jellyfish" };
const juce::String pedalLayerName { "pedal" };
const juce::String pedalOpaqueName { "pedalOpaque" };

constexpr int rattailIndex = 0;
constexpr int jellyfishIndex = 1;

constexpr int dirtyMargin = 2;
// A tick moves a creature by about a design pixel.
constexpr float pieceReach = 4.0f;
// Editor pixels the pedal hole is shrunk by on each side, so the pixels along the pedal's edge are
// still repainted.
constexpr int holeInset = 2;
// A creature's frame sits within a pixel of its exact place, so the pedal is drawn again one
// pixel further than the overlap's own edge pixel.
constexpr int pedalRedrawMargin = 2;

// Any index other than the jellyfish's maps to the rattail, so a stray index never reads past the
// array.
const juce::String& creatureName (int index)
{
    return creatureNames[(size_t) (index == jellyfishIndex ? jellyfishIndex : rattailIndex)];
}
} // namespace

CreatureScene::CreatureScene (vx::EditorBase& e) : editor (e) {}

bool CreatureScene::hasArt() const
{
    for (const auto& name : creatureNames)
        if (editor.art.findLayer (name) != nullptr && ! layoutRect (name).isEmpty())
            return true;

    return false;
}

void CreatureScene::clearFrames()
{
    frames.clear();
}

juce::Rectangle<float> CreatureScene::layoutRect (const juce::String& name) const
{
    return editor.art.manifest.layoutRect (name, {});
}

// Follows the same index rule as creatureName.
bool CreatureScene::transform (int index, double t, juce::AffineTransform& out) const
{
    const auto layout = layoutRect (creatureName (index));
    return index == jellyfishIndex ? CreatureMotion::jellyfishTransform (layout, t, out)
                                   : CreatureMotion::rattailTransform (layout, t, out);
}

// Empty when the creature's layer is missing or it is not shown, as while the rattail pauses.
juce::Rectangle<float> CreatureScene::rect (int index, double t) const
{
    juce::AffineTransform shown;
    if (editor.art.findLayer (creatureName (index)) == nullptr || ! transform (index, t, shown))
        return {};

    return layoutRect (creatureName (index)).transformedBy (shown);
}

// Each creature gives at most 4 parts and there are 2 creatures, so count never exceeds
// maxDirtyRects (8).
int CreatureScene::dirtyRects (double t0, double t1, DirtyRects& out) const
{
    if (! hasArt())
        return 0;

    const auto hole = pedalHole();
    int count = 0;

    for (int index = 0; index < numCreatures; ++index)
    {
        // The union covers the creature at both times, so the sweep between them is repainted as
        // well.
        const auto swept = rect (index, t0).getUnion (rect (index, t1));
        if (swept.isEmpty())
            continue;

        // The area is rounded outward into editor pixels, widened by dirtyMargin and clipped to
        // the fitted bounds. The pedal hole is then cut out, because nothing behind the opaque
        // pedal changes.
        const auto area = CreatureMotion::smallestContainer (editor.designToComponent (swept))
                              .expanded (dirtyMargin)
                              .getIntersection (editor.fittedBounds());
        if (area.isEmpty())
            continue;

        std::array<juce::Rectangle<int>, 4> parts;
        const auto numParts = CreatureMotion::subtractRectangle (area, hole, parts);
        for (int i = 0; i < numParts; ++i)
            out[(size_t) count++] = parts[(size_t) i];
    }

    return count;
}

int CreatureScene::place (const juce::Graphics& g, double t, float pixelScale, Pieces& pieces)
{
    // Every frame is built in the context's physical pixels, so the design mapping is scaled by
    // this factor.
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto fitted = editor.fittedBounds();
    const auto designToPixels = editor.designToComponentTransform().scaled (physical);

    std::array<juce::Rectangle<float>, numCreatures> boxes;
    std::array<juce::Rectangle<int>, numCreatures> areas;
    size_t numBoxes = 0;
    // The layers from the previous paint are cleared, so only creatures shown at t reach draw.
    compositor.clearLayers();

    for (int index = 0; index < numCreatures; ++index)
    {
        auto* layer = editor.art.findLayer (creatureNames[(size_t) index]);
        if (layer == nullptr)
            continue;

        const auto& image = layer->imageForScale (pixelScale);
        const auto layout = layoutRect (creatureNames[(size_t) index]);
        juce::AffineTransform shown;

        if (! image.isValid() || layout.isEmpty() || ! transform (index, t, shown))
            continue;

        const auto box = layout.transformedBy (shown);
        const auto area = CreatureMotion::smallestContainer (editor.designToComponent (box));
        // Creatures outside this paint's clip get no frame and no layer.
        if (! g.clipRegionIntersects (area))
            continue;

        // Chains image pixels to the layout rectangle (the image can be larger than its layout,
        // depending on pixelScale), then the motion, then design to physical pixels.
        const auto imageToPixels = juce::AffineTransform::scale (layout.getWidth() / (float) image.getWidth(),
                                                                 layout.getHeight() / (float) image.getHeight())
                                       .translated (layout.getX(), layout.getY())
                                       .followedBy (shown)
                                       .followedBy (designToPixels);
        CreatureFrames::Placement frame;
        if (! frames.place (image, imageToPixels, frame))
            continue;

        const auto framePixels = frame.image.getBounds() + frame.origin;
        compositor.addLayer (frame.image, frame.origin, framePixels);
        // The rounded frame can lie up to a pixel off the exact box, so the area also takes in the
        // frame's own pixels, mapped back to editor pixels.
        areas[numBoxes] = area.getUnion ((framePixels.toFloat() / physical).getSmallestIntegerContainer());
        boxes[numBoxes++] = box;
    }

    if (numBoxes == 0)
        return 0;

    // Only the pedal's overlap with each creature is drawn again, so the creatures pass behind it.
    auto* pedal = editor.art.findLayer (pedalLayerName);
    const auto pedalRect = layoutRect (pedalLayerName);
    if (pedal != nullptr && ! pedalRect.isEmpty())
    {
        // One pedal layer is added per overlapping creature, each clipped to that overlap widened
        // by pedalRedrawMargin and converted to physical pixels.
        const auto pedalTarget = editor.designToComponent (pedalRect) * physical;
        const auto& pedalImage = editor.scaledLayers.imageFor (*pedal, pixelScale, pedalTarget);

        for (size_t i = 0; i < numBoxes; ++i)
        {
            const auto overlap = pedalRect.getIntersection (boxes[i]);
            if (! overlap.isEmpty() && pedalImage.isValid())
            {
                const auto limit = CreatureMotion::smallestContainer (editor.designToComponent (overlap)).expanded (pedalRedrawMargin);
                compositor.addLayer (pedalImage, pedalTarget.getSmallestIntegerContainer().getPosition(),
                                     (limit.toFloat() * physical).getSmallestIntegerContainer());
            }
        }
    }

    // A piece reaches past its creature as far as a tick's repaint does. Inside the opaque pedal
    // the face already shows what covers the creature, so the pieces leave it out: a creature
    // behind the pedal costs nothing there and changes no pixel, as a tick repaints nothing there.
    const auto reach = juce::roundToInt (std::ceil (pieceReach * editor.contentScale())) + dirtyMargin;
    // Example of reach: contentScale 1.5 gives ceil (6.0) + 2 = 8 editor pixels.
    const auto hole = pedalHole();
    int numPieces = 0;

    for (size_t i = 0; i < numBoxes; ++i)
    {
        // Each area gives up to 4 bands after the hole is cut out, so numPieces stays within
        // maxPieces (8).
        const auto area = areas[i].expanded (reach).getIntersection (fitted);
        std::array<juce::Rectangle<int>, 4> around;
        const auto numAround = CreatureMotion::subtractRectangle (area, hole, around);

        for (int p = 0; p < numAround; ++p)
            pieces[(size_t) numPieces++] = around[(size_t) p];
    }

    return numPieces;
}

// Each piece is clipped on its own inside a saved state, so the clip is restored before the next
// piece. A piece the current clip misses is skipped.
void CreatureScene::draw (juce::Graphics& g, const Pieces& pieces, int numPieces)
{
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto toPixels = [physical] (juce::Rectangle<int> r) { return (r.toFloat() * physical).getSmallestIntegerContainer(); };
    // Within the editor, where the face's patch starts at the area's corner.
    const auto editorPixels = toPixels (editor.getLocalBounds());

    for (int i = 0; i < numPieces; ++i)
    {
        juce::Graphics::ScopedSaveState state (g);
        if (! g.reduceClipRegion (pieces[(size_t) i]))
            continue;

        // The clip is converted to physical pixels and kept inside the editor. The compositor then
        // draws the matching face patch with the creature and pedal layers over it.
        const auto area = toPixels (g.getClipBounds()).getIntersection (editorPixels);
        compositor.draw (g, editor.faceArea (physical, area), area.getPosition(), area);
    }
}

// The opaque pedal's layout in editor pixels, shrunk by holeInset on each side.
juce::Rectangle<int> CreatureScene::pedalHole() const
{
    return editor.layoutToBounds (pedalOpaqueName, {}).reduced (holeInset);
}
