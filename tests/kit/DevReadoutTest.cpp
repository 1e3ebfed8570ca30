#include "kit/DevReadout.h"

#include "ControlProbes.h"
#include "StripArt.h"

#include <gtest/gtest.h>

using namespace striptest;

TEST (DevReadout, StaysAnInvisibleInertPlaceholder)
{
    vx::DevReadout readout;
    readout.setSize (60, 20);
    readout.update();

    EXPECT_FALSE (readout.isVisible());
    EXPECT_FALSE (readout.isAccessible());
    EXPECT_EQ (interceptedClicks (readout), std::pair (false, false));
    EXPECT_TRUE (readout.getText().isEmpty());

    const auto image = render (readout);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}
