#include "EditorTestSupport.h"

#include "platform/Animations.h"

#include <cstring>

namespace helpText
{
// The editor tests compare these strings for equality with what the editor sets, so any wording
// change there breaks those checks.
const juce::String knob {
    "How much octave: at 0 only your note. Turning up keeps your note at full level and brings the octave "
    "(up, down or both, as the switch says) in under it, as loud as your note at 7; from 7 to 10 your note "
    "comes down, and at 10 there is only the octave. The level rises as you turn it up. Double-click to reset."
};
const juce::String modeToggle {
    "Which octave: Up is one octave above your note, Down one octave below, Full both at once. Click above "
    "the switch's pivot or on UP to move it up, below or on DOWN to move it down, on FULL for Full; drag it, "
    "scroll, or use the up and down keys. Double-click for Down. Every note of a chord gets its octave, not "
    "only single notes."
};
const juce::String footswitch {
    "The footswitch: turns the octave on or off. The lure's light is lit while it is on; off, the sound "
    "passes through untouched."
};
} // namespace helpText

HostGestureLog::HostGestureLog (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
{
    processor.addListener (this);
}

HostGestureLog::~HostGestureLog()
{
    processor.removeListener (this);
}

// A slot that is not a RangedAudioParameter is logged by its number instead. So is an index past
// the end, because the array returns null there and the cast stays null.
juce::String HostGestureLog::idOf (int index) const
{
    if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
        return parameter->getParameterID();
    return juce::String (index);
}

void HostGestureLog::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    // Gives entries such as "mode Full": the parameter's id, then the parameter's own text for the
    // new normalised value.
    events.add (idOf (index) + " " + processor.getParameters()[index]->getText (newValue, 0));
}

void HostGestureLog::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    events.add ("begin " + idOf (index));
}

void HostGestureLog::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    events.add ("end " + idOf (index));
}

// setCachedComponentImage takes ownership. The returned reference is good only while the component
// keeps this cache, because installing another cached image deletes it.
RepaintLog& RepaintLog::attachTo (juce::Component& component)
{
    auto* log = new RepaintLog (component);
    component.setCachedComponentImage (log);
    return *log;
}

// Returning true lets the repaint request carry on to the window as it would without a cache, so
// logging does not stop normal painting.
bool RepaintLog::invalidateAll()
{
    areas.add (component.getLocalBounds());
    return true;
}

bool RepaintLog::invalidate (const juce::Rectangle<int>& area)
{
    areas.add (area);
    return true;
}

// The image starts cleared, so anything the component leaves unpainted stays transparent. Passing
// false keeps the component's own alpha level applied.
juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// When both images share a format and contain the area, whole rows are compared byte for byte.
// Otherwise the slower getPixelAt loop decides, including for areas that reach outside either
// image. An empty area compares equal.
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (a.getFormat() == b.getFormat() && a.getBounds().contains (area) && b.getBounds().contains (area))
    {
        const juce::Image::BitmapData da (a, area.getX(), area.getY(), area.getWidth(), area.getHeight());
        const juce::Image::BitmapData db (b, area.getX(), area.getY(), area.getWidth(), area.getHeight());
        // Only the area's own width is compared per row, since a line can be longer than that. For
        // example, a 126-pixel-wide ARGB area is 126 × 4 = 504 bytes.
        const auto rowBytes = (size_t) (area.getWidth() * da.pixelStride);
        for (int y = 0; y < area.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), rowBytes) != 0)
                return false;
        return true;
    }

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Nothing is restored to a saved value on destruction: std::nullopt clears the override altogether
// rather than forcing animations back on.
ScopedAnimationsDisabled::ScopedAnimationsDisabled()
{
    overrideAnimationsDisabled (true);
}

ScopedAnimationsDisabled::~ScopedAnimationsDisabled()
{
    overrideAnimationsDisabled (std::nullopt);
}
