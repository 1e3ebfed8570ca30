#pragma once

#include "kit/ArtSet.h"
#include "kit/ArtSource.h"
#include "kit/KeyboardFocus.h"
#include "kit/LookAndFeel.h"
#include "kit/ScaledLayerCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vx
{

class ArtStoreCache;

/** The base of a product editor: it fits the product's design canvas into the window, draws the
    face from the art (or a plain title band without a panel layer), shows the maker's logo badge
    with its about panel and tells the host which parameter a control belongs to.

    A derived editor builds its controls, places them in layoutContent() and calls
    applyDefaultSize() as the last step of its constructor.
*/
class EditorBase : public juce::AudioProcessorEditor,
                   public juce::Timer
{
public:
    EditorBase (juce::AudioProcessor& processor, const ArtSource& artSource, int designWidth, int designHeight);

    /** An editor without art: no layers, no manifest, the title band. */
    EditorBase (juce::AudioProcessor& processor, int designWidth, int designHeight);

    ~EditorBase() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;

    /** The keyboard walks the controls as the face reads, the logo badge last (vx::FocusOrder). */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** Places the derived editor's controls; called last by resized(). */
    virtual void layoutContent (juce::Rectangle<int> contentArea);

    /** Called after releaseDecodedArt() dropped the decoded images. */
    virtual void artReleased();

    void timerCallback() override;

    /** Where the design canvas lies in the editor, in editor pixels. */
    juce::Rectangle<int> fittedBounds() const;

    /** Editor pixels per design pixel. */
    float contentScale() const;

    /** A design rectangle in editor pixels, unrounded: the one mapping from design to editor. */
    juce::Rectangle<float> designToComponent (juce::Rectangle<float> design) const;

    /** The same mapping as a transform, for drawing. */
    juce::AffineTransform designToComponentTransform() const;

    /** The manifest's "layout." rectangle of that name, or the fallback, in editor pixels, rounded. */
    juce::Rectangle<int> layoutToBounds (const juce::String& name, juce::Rectangle<float> fallback) const;

    juce::Rectangle<int> contentArea() const;
    juce::Rectangle<int> logoBounds() const;

    /** Resize limits and the first window size, from the desktop's displays: the face at its design
        size or larger, or smaller where a display's user area can't hold the design size.
    */
    void applyDefaultSize();

    /** The same with the user areas of the candidate displays given. */
    void applyDefaultSize (const juce::Array<juce::Rectangle<int>>& userAreas);

    /** The first window's scale for the primary display and the one under the mouse. */
    static float defaultScale (int designWidth, int designHeight);

    /** The scale rule itself, over the candidate displays' user areas (logical pixels). */
    static float defaultScale (int designWidth, int designHeight, const juce::Array<juce::Rectangle<int>>& userAreas);

    /** The smallest window's scale: 1, or less to fit the smallest of the user areas. */
    static float smallestScale (int designWidth, int designHeight, const juce::Array<juce::Rectangle<int>>& userAreas);

    void showAbout();

    /** True while the about panel covers the face. */
    bool isAboutShowing() const;

    /** Called after the about panel was shown or hidden. */
    virtual void aboutVisibilityChanged();

    void releaseDecodedArt();
    void paintBackdrop (juce::Graphics& g);

    /** The most physical pixels the face is cached for (a window filling a 5K display, about
        48 MB). A larger window is painted directly instead: caching it would take hundreds of
        megabytes, repainted at every step of a window drag.
    */
    static constexpr juce::int64 maxCachedFacePixels = 16 * 1024 * 1024;

    /** Everything paint() draws from the art (ink, backdrop, panel and lettering) over the whole
        editor in physical pixels, opaque; painted once per size and pixel scale, so that a paint
        copies it instead of filling and resampling layers. Null without a panel layer, and above
        the cache's limit.
    */
    const juce::Image& faceImage (float physicalScale);

    /** The face's pixels over area (physical pixels, within the editor), with the area's top-left
        at the image's: a view of the cached face, or above the cache's limit that area painted.
        Null without a panel layer.
    */
    juce::Image faceArea (float physicalScale, juce::Rectangle<int> area);

    /** Lowers or raises the cache's limit, in physical pixels. */
    void setFaceCacheLimit (juce::int64 maxPixels);

    struct LogoBadge : public juce::Button
    {
        LogoBadge();
        ~LogoBadge() override;

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void focusGained (FocusChangeType cause) override;
        void focusLost (FocusChangeType cause) override;

        /** Not owned: the editor's art set. */
        ArtSet* art = nullptr;

        JUCE_DECLARE_NON_COPYABLE (LogoBadge)
    };

    class AboutPanel;

private:
    static juce::Array<juce::Rectangle<int>> candidateUserAreas();
    void paintTitleBand (juce::Graphics& g, juce::Rectangle<int> fitted);
    void paintFace (juce::Graphics& g);
    juce::Rectangle<int> facePixels (float physicalScale) const;
    bool faceFitsCache (juce::Rectangle<int> pixels) const;

    std::unique_ptr<AboutPanel> aboutPanel;
    std::shared_ptr<ArtStoreCache> artCache;

public:
    /** The product's art; the derived editor hands its address to its controls. */
    ArtSet art;

    /** Layers the derived editor draws at the editor's size; dropped with the decoded art. */
    ScaledLayerCache scaledLayers;

private:
    LogoBadge logoBadge;
    KeyboardFocus::ClickWatch clickWatch { *this };
    LookAndFeel lookAndFeel;
    juce::Image face;
    float facePhysicalScale = 0.0f;
    juce::int64 faceCacheLimit = maxCachedFacePixels;
    int designWidth = 0;
    int designHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};

} // namespace vx
