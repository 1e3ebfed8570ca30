/*
 * Tests vx::ArtSet's pixel scale, its scale field times the graphics transform's scale, and layer
 * lookup with no store attached.
 */
#include "kit/ArtSet.h"

#include <gtest/gtest.h>

TEST (ArtSet, PixelScaleIsThePhysicalScaleTimesTheContentScale)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);

    vx::ArtSet art;
    EXPECT_EQ (art.pixelScale (g), 1.0f);

    art.scale = 1.5f;
    EXPECT_FLOAT_EQ (art.pixelScale (g), 1.5f);

    g.addTransform (juce::AffineTransform::scale (2.0f));
    // 1.5 from the field times 2 from the transform gives 3.
    EXPECT_FLOAT_EQ (art.pixelScale (g), 3.0f);
}

TEST (ArtSet, FindLayerWithoutStoreIsNull)
{
    EXPECT_EQ (vx::ArtSet().findLayer ("knob"), nullptr);
}
