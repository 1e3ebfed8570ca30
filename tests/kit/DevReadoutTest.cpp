#include "kit/DevReadout.h"

#include "StripArt.h"

#include <gtest/gtest.h>

using namespace striptest;

TEST (DevReadout, LaidOverAControlTakesNothingFromIt)
{
    // A readout laid out over a control, as a product may place one.
    juce::Component face;
    juce::TextButton control ("Tap");
    vx::DevReadout readout;
    face.setSize (100, 40);
    face.setVisible (true);
    face.addAndMakeVisible (control);
    face.addChildComponent (readout);
    control.setBounds (0, 0, 100, 40);
    readout.setBounds (0, 0, 100, 40);
    readout.toFront (false);
    readout.update();

    EXPECT_EQ (face.getComponentAt (50, 20), &control);

    readout.setVisible (true);
    EXPECT_EQ (face.getComponentAt (50, 20), &control);

    // It shows nothing over the control and stays out of what accessibility clients list.
    const auto image = render (readout);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    EXPECT_FALSE (readout.isAccessible());
}
