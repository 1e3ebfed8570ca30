#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** The kit's PNG decoder on the system libpng, for builds where JUCE's own loader runs on it.
    Damage (a bad signature or checksum, a cut stream, a broken deflate stream, a size PngDecoder
    doesn't allow) and a failed allocation give a null image; libpng's structures are freed on
    every path.
*/
class LibpngDecoder
{
public:
    /** Makes the image the pixels are decoded into: a null image when there is no memory for it. */
    using ImageAllocator = juce::Image (*) (juce::Image::PixelFormat format, int width, int height);

    static juce::Image decode (const void* data, size_t size, ImageAllocator allocate = allocateImage) noexcept;

    /** A software image, left uncleared since every pixel gets written. */
    static juce::Image allocateImage (juce::Image::PixelFormat format, int width, int height) noexcept;
};

} // namespace vx
