/*
 * Fits a fixed design size into whatever window the host gives, centred and letterboxed, and draws
 * a face from panel art or, without a panel, a title band. The editor takes a shared reference to
 * the art cache and copies the ArtSet of its store. resized() sets art.scale, places the badge and
 * calls layoutContent() with the content area. paint() draws a cached face image at physical
 * resolution when it fits faceCacheLimit, and otherwise paints the face directly. The default-size
 * helpers choose a scale from the displays' user areas. releaseDecodedArt() drops the decoded
 * images and the cached face.
 */
#include "kit/EditorBase.h"

#include "kit/AboutPanel.h"
#include "kit/ArtStoreCache.h"
#include "kit/ControlParameterIndex.h"
#include "kit/FocusOrder.h"
#include "kit/Fonts.h"
#include "kit/Palette.h"

namespace vx
{

namespace
{
const juce::String logoLayer { "logo" };
const juce::String backdropLayer { "backdrop" };

// The largest width and height the window may be resized to.
constexpr int maximumWindowSize = 6000;
constexpr float smallestDefaultScale = 1.0f;
constexpr float largestDefaultScale = 1.5f;
// The default size uses at most this share of the smallest display's height, and of its width on
// the next line.
constexpr float usableHeightShare = 0.7f;
constexpr float usableWidthShare = 0.9f;
// However small the display, the face keeps a size that can still be used.
constexpr float smallestFittingScale = 0.25f;

// The width and height of the smallest of the candidate displays' user areas; empty when none has
// an area.
juce::Rectangle<float> smallestUserArea (const juce::Array<juce::Rectangle<int>>& userAreas)
{
    // Width and height take their minimums separately. Areas of 1920 x 1400 and 2560 x 1040 give
    // 1920 x 1040.
    auto found = false;
    auto usableWidth = 0.0f;
    auto usableHeight = 0.0f;

    for (const auto& area : userAreas)
    {
        const auto areaWidth = (float) area.getWidth();
        const auto areaHeight = (float) area.getHeight();

        // Areas with no size are skipped, so an empty result means no usable display.
        if (areaWidth <= 0.0f || areaHeight <= 0.0f)
            continue;

        usableWidth = found ? juce::jmin (usableWidth, areaWidth) : areaWidth;
        usableHeight = found ? juce::jmin (usableHeight, areaHeight) : areaHeight;
        found = true;
    }

    return { usableWidth, usableHeight };
}

// Title band and margins of an editor without a panel, in design pixels.
constexpr float titleBandHeight = 30.0f;
constexpr float contentMargin = 12.0f;
constexpr float logoSize = 24.0f;
constexpr float logoTop = 3.0f;
constexpr float versionGap = 6.0f;
constexpr float titleFontHeight = 16.0f;
constexpr float versionFontHeight = 12.0f;

// A face that nearly fills the window gets no vignette.
constexpr float vignetteSlack = 1.02f;
const juce::Colour vignetteClear { 0x00000000 };
const juce::Colour vignetteDark { 0x4d000000 };

// When pressed, the badge shrinks on each side by 4% of its width: 0.96 pixels for a 24-pixel
// badge.
constexpr float pressedShrink = 0.04f;
constexpr float hoverAlpha = 0.08f;
constexpr float focusRingThickness = 1.5f;
} // namespace

EditorBase::EditorBase (juce::AudioProcessor& p, const ArtSource& artSource, int width, int height)
    : juce::AudioProcessorEditor (p),
      artCache (ArtStoreCache::getShared()),
      art (artCache->getStore (artSource)->makeArtSet()),
      designWidth (width),
      designHeight (height)
{
    // The look-and-feel points at this editor's own copy of the set, so the art.scale that
    // resized() sets reaches it.
    lookAndFeel.art = &art;
    setLookAndFeel (&lookAndFeel);

    logoBadge.art = &art;
    logoBadge.setTitle (JucePlugin_Manufacturer);
    logoBadge.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoBadge.onClick = [this] { showAbout(); };
    // Keeps the badge above the content children that derived editors add.
    logoBadge.setAlwaysOnTop (true);
    addChildComponent (logoBadge);

    // A window that gains the focus hands it to the editor itself rather than to its first
    // control, which would hold it without a ring and let the first Tab pass that control by. A
    // click on the face leaves the focus where it is.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    // Every pixel is covered by paint(): either fillAll() or a face image at least as large as the
    // bounds.
    setOpaque (true);
}

// An empty source makes a store with no art, shared through the cache by every editor built this
// way.
EditorBase::EditorBase (juce::AudioProcessor& p, int width, int height)
    : EditorBase (p, ArtSource {}, width, height)
{
}

EditorBase::~EditorBase()
{
    // Detaches the look-and-feel before the lookAndFeel member is destroyed along with the rest of
    // the editor.
    setLookAndFeel (nullptr);
}

void EditorBase::visibilityChanged() {}

std::unique_ptr<juce::ComponentTraverser> EditorBase::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusOrder> (*this, logoBadge);
}

void EditorBase::layoutContent (juce::Rectangle<int>) {}

void EditorBase::artReleased() {}

void EditorBase::timerCallback()
{
    // The timer stops on its first tick; nothing else happens here.
    stopTimer();
}

juce::Rectangle<int> EditorBase::fittedBounds() const
{
    // With no design size, the whole component is used unscaled.
    if (designWidth <= 0 || designHeight <= 0)
        return getLocalBounds();

    const auto width = getWidth();
    const auto height = getHeight();
    // For example, a 900 x 500 window and a 600 x 400 design give fit = min(1.5, 1.25) = 1.25, a
    // 750 x 500 face, x = 75 and y = 0.
    const auto fit = juce::jmin ((float) width / (float) designWidth, (float) height / (float) designHeight);
    const auto fittedWidth = juce::roundToInt (fit * (float) designWidth);
    const auto fittedHeight = juce::roundToInt (fit * (float) designHeight);

    return { width / 2 - fittedWidth / 2, height / 2 - fittedHeight / 2, fittedWidth, fittedHeight };
}

float EditorBase::contentScale() const
{
    if (designWidth <= 0)
        return 1.0f;

    // Uses the rounded fitted width, so it matches the face as drawn.
    return (float) fittedBounds().getWidth() / (float) designWidth;
}

juce::Rectangle<float> EditorBase::designToComponent (juce::Rectangle<float> design) const
{
    const auto fitted = fittedBounds();
    const auto scale = contentScale();
    return { (float) fitted.getX() + design.getX() * scale,
             (float) fitted.getY() + design.getY() * scale,
             design.getWidth() * scale,
             design.getHeight() * scale };
}

juce::AffineTransform EditorBase::designToComponentTransform() const
{
    const auto fitted = fittedBounds();
    // Scaling before translating maps a point to point * scale + offset, as designToComponent()
    // does.
    return juce::AffineTransform::scale (contentScale()).translated ((float) fitted.getX(), (float) fitted.getY());
}

juce::Rectangle<int> EditorBase::layoutToBounds (const juce::String& name, juce::Rectangle<float> fallback) const
{
    return designToComponent (art.manifest.layoutRect (name, fallback)).toNearestInt();
}

juce::Rectangle<int> EditorBase::contentArea() const
{
    // With panel art, or when the manifest gives "content", the manifest rectangle is used, and
    // this fallback is in design units.
    if (art.panel != nullptr || art.manifest.hasLayout ("content"))
        return layoutToBounds ("content", { contentMargin, titleBandHeight,
                                            (float) designWidth - 2.0f * contentMargin,
                                            (float) designHeight - titleBandHeight - contentMargin });

    const auto fitted = fittedBounds();
    const auto scale = contentScale();
    // For example, at scale 1.25 the band is 38 pixels (37.5 rounded) and the margin 15.
    const auto band = juce::roundToInt (titleBandHeight * scale);
    const auto margin = juce::roundToInt (contentMargin * scale);

    return { fitted.getX() + margin,
             fitted.getY() + band + margin,
             juce::jmax (0, fitted.getWidth() - 2 * margin),
             juce::jmax (0, fitted.getHeight() - band - 2 * margin) };
}

juce::Rectangle<int> EditorBase::logoBounds() const
{
    // The manifest's logo rectangle is used only when there is panel art as well.
    if (art.panel != nullptr && art.manifest.hasLayout ("logo"))
        return layoutToBounds ("logo", {});

    const auto fitted = fittedBounds();
    const auto scale = contentScale();
    const auto size = juce::roundToInt (logoSize * scale);

    // This puts the badge in the top-right corner, one margin in from the edge. With a 600-wide
    // design at scale 1, x is 564.
    return { fitted.getX() + juce::roundToInt (scale * ((float) designWidth - contentMargin - logoSize)),
             fitted.getY() + juce::roundToInt (logoTop * scale),
             size,
             size };
}

void EditorBase::resized()
{
    // Set before the layout so that anything drawn or measured during layoutContent() sees the new
    // scale.
    art.scale = contentScale();

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    // The badge shows only when the store has a "logo" layer.
    if (art.findLayer (logoLayer) != nullptr)
    {
        logoBadge.setVisible (true);
        logoBadge.setBounds (logoBounds());
    }
    else
    {
        logoBadge.setVisible (false);
    }

    layoutContent (contentArea());
}

void EditorBase::paint (juce::Graphics& g)
{
    if (art.panel == nullptr)
    {
        g.fillAll (Palette::ink);
        paintTitleBand (g, fittedBounds());
        return;
    }

    // Physical pixels per logical pixel, for example 2 on a high-density display.
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& image = faceImage (physical);

    if (image.isNull())
    {
        // Above the cache's limit: the clip keeps the work to what is asked.
        paintFace (g);
        return;
    }

    // Whole physical pixels: the renderer copies the face.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / physical));
}

juce::Rectangle<int> EditorBase::facePixels (float physicalScale) const
{
    // For example, 600 x 400 bounds at 1.5 give 900 x 600, and a width of 301 at 1.25 (376.25)
    // rounds up to 377.
    return (getLocalBounds().toFloat() * physicalScale).getSmallestIntegerContainer();
}

bool EditorBase::faceFitsCache (juce::Rectangle<int> pixels) const
{
    // 64-bit, so a large width times height cannot overflow an int.
    return (juce::int64) pixels.getWidth() * pixels.getHeight() <= faceCacheLimit;
}

void EditorBase::setFaceCacheLimit (juce::int64 maxPixels)
{
    faceCacheLimit = maxPixels;
    // Dropping the face makes the next paint rebuild it under the new limit.
    face = {};
}

const juce::Image& EditorBase::faceImage (float physicalScale)
{
    const auto pixels = facePixels (physicalScale);

    // Clearing the face also frees its memory once it can no longer be cached.
    if (art.panel == nullptr || pixels.isEmpty() || ! faceFitsCache (pixels))
    {
        face = {};
        return face;
    }

    // Reused only when the pixel size and the physical scale both match; a resize or a move to
    // another display rebuilds it.
    if (face.isValid() && face.getBounds() == pixels && facePhysicalScale == physicalScale)
        return face;

    // Created without clearing, since paintFace() starts with fillAll().
    face = juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);
    facePhysicalScale = physicalScale;

    juce::Graphics g (face);
    g.addTransform (juce::AffineTransform::scale (physicalScale));
    paintFace (g);
    return face;
}

juce::Image EditorBase::faceArea (float physicalScale, juce::Rectangle<int> area)
{
    // The area is in physical pixels and is clipped to the face, so nothing outside it is ever
    // painted.
    area = area.getIntersection (facePixels (physicalScale));

    if (art.panel == nullptr || area.isEmpty())
        return {};

    const auto& whole = faceImage (physicalScale);
    // If the whole face is cacheable, the patch is cut from it.
    if (whole.isValid())
        return whole.getClippedImage (area);

    juce::Image patch (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Graphics g (patch);
    // Shifts the area's top-left corner to the patch's origin, so only that region is painted.
    g.addTransform (juce::AffineTransform::scale (physicalScale).translated ((float) -area.getX(), (float) -area.getY()));
    paintFace (g);
    return patch;
}

void EditorBase::paintFace (juce::Graphics& g)
{
    // The order is ink, then the tiled backdrop over the whole component, then the panel and
    // lettering stretched into the fitted rectangle.
    g.fillAll (Palette::ink);
    paintBackdrop (g);

    const auto fitted = fittedBounds().toFloat();

    // A zero-sized window leaves only the ink and the backdrop.
    if (fitted.getWidth() <= 0.0f || fitted.getHeight() <= 0.0f)
        return;

    const auto pixelScale = art.pixelScale (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    art.panel->draw (g, fitted, pixelScale, juce::RectanglePlacement::stretchToFit);

    // The lettering is drawn over the panel in the same rectangle.
    if (art.lettering != nullptr)
        art.lettering->draw (g, fitted, pixelScale, juce::RectanglePlacement::stretchToFit);
}

void EditorBase::paintTitleBand (juce::Graphics& g, juce::Rectangle<int> fitted)
{
    const auto scale = contentScale();
    const auto bandHeight = juce::roundToInt (titleBandHeight * scale);
    const auto margin = juce::roundToInt (contentMargin * scale);

    // The band is never taller than the fitted face.
    juce::Rectangle<int> band (fitted.getX() + margin, fitted.getY(),
                               juce::jmax (0, fitted.getWidth() - 2 * margin),
                               juce::jmin (bandHeight, fitted.getHeight()));

    g.setColour (Palette::cream);
    g.setFont (boldFont (titleFontHeight * scale));
    g.drawText (JucePlugin_Name, band, juce::Justification::centredLeft, true);

    // The version stops short of the badge.
    if (logoBadge.isVisible())
    {
        // The version's right edge stops one gap short of the badge. Taking the smaller left edge
        // keeps the width at zero or more: with the band at x 15 and the badge at 10, the width
        // becomes 0.
        const auto right = logoBadge.getX() - juce::roundToInt (versionGap * scale);
        const auto left = juce::jmin (band.getX(), right);
        band = { left, band.getY(), right - left, band.getHeight() };
    }

    g.setColour (Palette::muted);
    g.setFont (plainFont (versionFontHeight * scale));
    g.drawText ("v" JucePlugin_VersionString, band, juce::Justification::centredRight, true);

    // A collapsed band gets no separator line.
    if (band.getWidth() > 0)
    {
        g.setColour (Palette::edge);
        // A one-pixel line runs under the band.
        g.fillRect (band.getX(), fitted.getY() + band.getHeight(), band.getWidth(), 1);
    }
}

void EditorBase::paintBackdrop (juce::Graphics& g)
{
    auto* layer = art.findLayer (backdropLayer);

    if (layer == nullptr)
        return;

    const auto& image = layer->imageForScale (art.pixelScale (g));

    if (! image.isValid())
        return;

    // Tiles from the component's origin at full opacity over the whole editor.
    g.setTiledImageFill (image, 0, 0, 1.0f);
    g.fillAll();

    const auto fitted = fittedBounds();
    // Both reaches are half-diagonals, measured from the centre to a corner.
    const auto editorReach = std::hypot ((float) getWidth(), (float) getHeight()) / 2.0f;
    const auto faceReach = std::hypot ((float) fitted.getWidth(), (float) fitted.getHeight()) / 2.0f;

    // For example, a face reach of 360 against an editor reach of 365: 360 x 1.02 = 367.2, so
    // there is no vignette.
    if (faceReach * vignetteSlack >= editorReach)
        return;

    const auto centre = getLocalBounds().toFloat().getCentre();
    // A radial gradient runs from the centre to the editor's corners. The clear stop at the face's
    // share keeps it transparent over the face: a reach of 300 against 500 puts the stop at 0.6.
    juce::ColourGradient vignette (vignetteClear, centre, vignetteDark, centre.translated (editorReach, 0.0f), true);
    // The clamp keeps the stop strictly between the gradient's two ends.
    vignette.addColour (juce::jlimit (0.001, 0.999, (double) (faceReach / editorReach)), vignetteClear);

    g.setGradientFill (vignette);
    g.fillAll();
}

void EditorBase::applyDefaultSize()
{
    applyDefaultSize (candidateUserAreas());
}

void EditorBase::applyDefaultSize (const juce::Array<juce::Rectangle<int>>& userAreas)
{
    setResizable (true, true);

    const auto smallest = smallestScale (designWidth, designHeight, userAreas);
    // The minimum window comes from smallestScale(). A 400 x 300 area with a 600 x 400 design
    // gives min(0.667, 0.75), so the minimum is 400 x 267.
    setResizeLimits (juce::roundToInt ((float) designWidth * smallest), juce::roundToInt ((float) designHeight * smallest),
                     maximumWindowSize, maximumWindowSize);

    // The corner resizer (made again with the limits) sits on top of the face; the badge goes
    // over it so that all of the badge stays clickable.
    logoBadge.toFront (false);

    // For example, a 600 x 400 design on a 1920 x 1040 area gives min(1.82, 2.88) = 1.82, clamped
    // to 1.5, so the window is 900 x 600.
    const auto scale = defaultScale (designWidth, designHeight, userAreas);
    setSize (juce::roundToInt ((float) designWidth * scale), juce::roundToInt ((float) designHeight * scale));
}

float EditorBase::defaultScale (int width, int height)
{
    return defaultScale (width, height, candidateUserAreas());
}

float EditorBase::defaultScale (int width, int height, const juce::Array<juce::Rectangle<int>>& userAreas)
{
    if (width <= 0 || height <= 0)
        return 1.0f;

    const auto usable = smallestUserArea (userAreas);

    // With no display to measure, the largest default is used.
    if (usable.isEmpty())
        return largestDefaultScale;

    const auto fit = juce::jmin (usable.getHeight() * usableHeightShare / (float) height,
                                 usable.getWidth() * usableWidthShare / (float) width);
    // The result lies between smallestScale(), which is at most 1, and 1.5.
    return juce::jlimit (smallestScale (width, height, userAreas), largestDefaultScale, fit);
}

float EditorBase::smallestScale (int width, int height, const juce::Array<juce::Rectangle<int>>& userAreas)
{
    const auto usable = smallestUserArea (userAreas);

    if (width <= 0 || height <= 0 || usable.isEmpty())
        return smallestDefaultScale;

    const auto fit = juce::jmin (usable.getWidth() / (float) width, usable.getHeight() / (float) height);
    // The result lies between 0.25 and 1, so the minimum window is never larger than the design.
    return juce::jlimit (smallestFittingScale, smallestDefaultScale, fit);
}

juce::Array<juce::Rectangle<int>> EditorBase::candidateUserAreas()
{
    juce::Array<juce::Rectangle<int>> areas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    // The primary display and the one under the mouse may be the same; a duplicate does not change
    // the minimum.
    if (const auto* primary = displays.getPrimaryDisplay())
        areas.add (primary->userArea);

    if (const auto* underMouse = displays.getDisplayForPoint (juce::Desktop::getMousePosition()))
        areas.add (underMouse->userArea);

    return areas;
}

int EditorBase::getControlParameterIndex (juce::Component& component)
{
    // Only the AAX wrapper gets an index; every other wrapper gets -1.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return -1;

    // Only controls inside this editor count: the walk ends at the editor, and a component that
    // never reaches it belongs to someone else.
    for (auto* c = &component; c != nullptr && c != this; c = c->getParentComponent())
    {
        // The first marked component on the way up answers. isParentOf() confirms it lies inside
        // this editor, because a walk that never meets the editor ends at null instead.
        if (const auto* index = c->getProperties().getVarPointer (controlParameterIndexProperty()))
            return isParentOf (c) ? (int) *index : -1;
    }

    return -1;
}

void EditorBase::showAbout()
{
    if (aboutPanel == nullptr)
    {
        // The panel is created on first use and kept afterwards; later calls only show it again.
        aboutPanel = std::make_unique<AboutPanel>();
        // Over the badge and the corner resizer, which both stay above the face.
        aboutPanel->setAlwaysOnTop (true);
        addChildComponent (*aboutPanel);
    }

    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->setVisible (true);
    // The true argument also gives the panel the keyboard focus.
    aboutPanel->toFront (true);
}

bool EditorBase::isAboutShowing() const
{
    return aboutPanel != nullptr && aboutPanel->isVisible();
}

void EditorBase::aboutVisibilityChanged() {}

void EditorBase::releaseDecodedArt()
{
    // The store is shared through the cache, so every editor using it loses its decoded images;
    // each layer decodes again when next drawn.
    if (art.store != nullptr)
        art.store->purge();

    scaledLayers.clear();
    face = {};

    // Called after the images are gone and before the repaint.
    artReleased();

    // A hidden editor rebuilds its face on its next paint anyway.
    if (isShowing())
        repaint();
}

//==============================================================================
EditorBase::LogoBadge::LogoBadge()
    : juce::Button (JucePlugin_Manufacturer)
{
}

EditorBase::LogoBadge::~LogoBadge() = default;

void EditorBase::LogoBadge::focusGained (FocusChangeType cause)
{
    KeyboardFocus::gained (*this, cause);
    juce::Button::focusGained (cause);
}

void EditorBase::LogoBadge::focusLost (FocusChangeType cause)
{
    KeyboardFocus::lost (*this);
    juce::Button::focusLost (cause);
}

void EditorBase::LogoBadge::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Without art or a "logo" layer, the badge draws nothing.
    auto* layer = art != nullptr ? art->findLayer (logoLayer) : nullptr;

    if (layer == nullptr)
        return;

    auto area = getLocalBounds().toFloat();

    if (shouldDrawButtonAsDown)
        area = area.reduced (area.getWidth() * pressedShrink);

    layer->draw (g, area, art->pixelScale (g), juce::RectanglePlacement::stretchToFit);

    // The hover tint shows only while the badge is not pressed.
    if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::white.withAlpha (hoverAlpha));
        g.fillEllipse (area);
    }

    if (KeyboardFocus::showsRing (*this))
    {
        g.setColour (Palette::accent);
        // Inset by one pixel so the 1.5-pixel stroke stays inside the badge's bounds.
        g.drawEllipse (area.reduced (1.0f), focusRingThickness);
    }
}

} // namespace vx
