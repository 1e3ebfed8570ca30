/*
 * Checks that the layer compositor reproduces, pixel for pixel, what juce::Graphics draws when
 * images are laid over a face, each clipped to its own limit. drawnByTheRenderer builds that
 * reference with a clip saved and restored per layer. samePixels compares a composed patch exactly
 * against an area of the reference. The tests cover several layers with partial limits and
 * off-face positions, drawing at fractional physical scales, a face given as a patch of the whole,
 * and which images and how many layers the compositor accepts.
 */
#include "kit/LayerCompositor.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// An opaque face whose every pixel differs from its neighbours.
juce::Image face()
{
    // The face is opaque RGB, so any blending error or misplaced pixel shows up as a wrong colour.
    juce::Image image (juce::Image::RGB, 64, 48, false);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 5), (juce::uint8) ((x + y) * 3)));
    return image;
}

// A premultiplied layer with clear, faint, half and solid pixels side by side.
juce::Image veil (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    // (x + y) % 7 picks the entry along diagonals, so every run of seven pixels mixes clear,
    // faintest, nearly solid and solid alphas with three in between.
    const juce::uint8 alphas[] = { 0, 1, 0x40, 0x80, 0xc0, 0xfe, 0xff };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, colour.withAlpha (alphas[(size_t) (x + y) % std::size (alphas)]));
    return image;
}

juce::Image solid (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

struct Layer
{
    juce::Image image;
    juce::Point<int> origin;
    Rect limit;
};

// What the renderer draws: each layer clipped to its limit over the face.
juce::Image drawnByTheRenderer (const juce::Image& under, const std::vector<Layer>& layers)
{
    auto image = under.createCopy();
    juce::Graphics g (image);
    for (const auto& layer : layers)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (layer.limit);
        g.drawImageAt (layer.image, layer.origin.getX(), layer.origin.getY());
    }
    return image;
}

// Compares composed from its origin against expected shifted by area's position, over area's size,
// with exact equality and no tolerance.
bool samePixels (const juce::Image& composed, const juce::Image& expected, Rect area)
{
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (composed.getPixelAt (x, y) != expected.getPixelAt (area.getX() + x, area.getY() + y))
                return false;
    return true;
}
// One layer of clear to solid pixels over the face, and what the renderer draws of it.
class LayerCompositorOneLayer : public ::testing::Test
{
protected:
    // The body runs after all members exist; under, layers and expected are declared before
    // compositor and in that order, since expected is drawn from the first two.
    LayerCompositorOneLayer() { compositor.addLayer (layers[0].image, layers[0].origin, layers[0].limit); }

    const juce::Image under = face();
    const std::vector<Layer> layers { { veil (juce::Colours::orange, 30, 20), { 5, 4 }, { 0, 0, 64, 48 } } };
    const juce::Image expected = drawnByTheRenderer (under, layers);
    vx::LayerCompositor compositor;
};
} // namespace

TEST (LayerCompositor, ComposesThePixelsTheRendererDraws)
{
    const auto under = face();
    const std::vector<Layer> layers {
        { veil (juce::Colours::orange, 30, 20), { 5, 4 }, { 0, 0, 64, 48 } },
        { veil (juce::Colours::cyan, 30, 30), { 20, 10 }, { 22, 0, 10, 40 } },    // only a strip of it
        { solid (juce::Colours::green, 12, 12), { 40, 30 }, { 0, 0, 64, 48 } },   // opaque: copied
        { veil (juce::Colours::white, 20, 20), { 54, 40 }, { 0, 0, 64, 48 } },    // hangs off the face
        { veil (juce::Colours::red, 10, 10), { -4, -4 }, { 0, 0, 64, 48 } },      // and off the other side
    };
    const auto expected = drawnByTheRenderer (under, layers);

    vx::LayerCompositor compositor;
    for (const auto& layer : layers)
        ASSERT_TRUE (compositor.addLayer (layer.image, layer.origin, layer.limit));

    struct Case
    {
        const char* what;
        Rect area, composed;
    };
    // Areas reaching past the face are cut to it, so 50, 36, 30, 30 becomes 64 - 50 = 14 by 48 -
    // 36 = 12. The last case follows a larger compose to check that a smaller one comes back at
    // its own size and with its own pixels.
    const Case cases[] = {
        { "the whole face", { 0, 0, 64, 48 }, { 0, 0, 64, 48 } },
        { "a corner of two layers", { 18, 8, 20, 14 }, { 18, 8, 20, 14 } },
        { "over the face's edge", { 50, 36, 30, 30 }, { 50, 36, 14, 12 } },
        { "a single pixel", { 24, 12, 1, 1 }, { 24, 12, 1, 1 } },
        { "after a larger one, a smaller one", { 2, 2, 8, 5 }, { 2, 2, 8, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto composed = compositor.compose (under, c.area);
        ASSERT_EQ (composed.getBounds(), c.composed.withZeroOrigin());
        EXPECT_TRUE (samePixels (composed, expected, c.composed));
    }

    // An area wholly off the face, or an empty one, composes to a null image.
    EXPECT_TRUE (compositor.compose (under, { 70, 10, 5, 5 }).isNull());
    EXPECT_TRUE (compositor.compose (under, {}).isNull());
}

TEST_F (LayerCompositorOneLayer, DrawsInWholePhysicalPixels)
{

    // At any physical pixel scale the patch lands on the physical pixels it was composed for,
    // copied, not resampled: areas whose edges fall between logical pixels included.
    for (const auto scale : { 2.0f, 1.25f, 1.5f })
    {
        // Areas are in the canvas's physical pixels, so at scale 1.5 the edges of 3, 3, 31, 23
        // fall at 3 / 1.5 = 2 and 34 / 1.5 ≈ 22.67 logical pixels.
        for (const auto area : { Rect { 3, 3, 31, 23 }, Rect { 5, 4, 30, 20 }, Rect { 1, 7, 62, 40 } })
        {
            SCOPED_TRACE (juce::String (scale) + " " + area.toString());
            // Cleared to black, so any pixel the draw touches outside the area shows up.
            juce::Image canvas (juce::Image::RGB, 64, 48, true);
            {
                juce::Graphics g (canvas);
                g.addTransform (juce::AffineTransform::scale (scale));
                compositor.draw (g, under, {}, area);
            }

            EXPECT_TRUE (samePixels (canvas.getClippedImage (area), expected, area));
            // A one-pixel ring around the area, cut to the canvas, must stay black; for 1, 7, 62,
            // 40 its corners are (0, 6) and the canvas's last pixel (63, 47).
            const auto outside = canvas.getBounds().getIntersection (area.expanded (1));
            for (const auto corner : { outside.getTopLeft(), outside.getBottomRight() - juce::Point<int> (1, 1) })
                EXPECT_EQ (canvas.getPixelAt (corner.getX(), corner.getY()), juce::Colours::black) << corner.toString();
        }
    }
}

TEST_F (LayerCompositorOneLayer, TheFaceMayBeAPatchOfTheWhole)
{

    const Rect patch { 10, 6, 30, 20 };
    // The face is the 30 x 20 patch at (10, 6), passed with that position. The area 8, 8, 40, 10,
    // in whole-face coordinates, is cut to the patch's x 10 to 40 and y 8 to 18, giving 30 x 10.
    const auto composed = compositor.compose (under.getClippedImage (patch), patch.getPosition(), { 8, 8, 40, 10 });
    ASSERT_EQ (composed.getBounds(), Rect (0, 0, 30, 10));
    EXPECT_TRUE (samePixels (composed, expected, { 10, 8, 30, 10 }));
}

TEST (LayerCompositor, TakesOnlyWhatItCanBlend)
{
    vx::LayerCompositor compositor;
    const auto layer = veil (juce::Colours::orange, 4, 4);

    // A single-channel image and a null image are refused. Up to maxLayers ARGB layers are
    // accepted, and the next is refused without changing the count.
    EXPECT_FALSE (compositor.addLayer (juce::Image (juce::Image::SingleChannel, 4, 4, true), {}, { 0, 0, 4, 4 }));
    EXPECT_FALSE (compositor.addLayer ({}, {}, { 0, 0, 4, 4 }));

    for (int i = 0; i < vx::LayerCompositor::maxLayers; ++i)
        EXPECT_TRUE (compositor.addLayer (layer, {}, { 0, 0, 4, 4 }));
    EXPECT_FALSE (compositor.addLayer (layer, {}, { 0, 0, 4, 4 }));
    EXPECT_EQ (compositor.getNumLayers(), vx::LayerCompositor::maxLayers);

    // Cleared, the face comes back untouched.
    compositor.clearLayers();
    EXPECT_EQ (compositor.getNumLayers(), 0);
    const auto under = face();
    EXPECT_TRUE (samePixels (compositor.compose (under, { 0, 0, 4, 4 }), under, { 0, 0, 4, 4 }));
}
