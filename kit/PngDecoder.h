#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** Decodes PNG data held in memory. Any damage (a bad signature or checksum, a cut stream, a broken
    deflate stream, an absurd size) gives a null image instead of a crash: JUCE's own loader on
    the system libpng returns from libpng's error handler, which lets libpng run on after a
    fatal error.
*/
class PngDecoder
{
public:
    /** The decoded image (ARGB premultiplied when the PNG has transparency, RGB otherwise), or a
        null image when the data is no complete, undamaged PNG.
    */
    static juce::Image decode (const void* data, size_t size);

    /** Larger sides count as damage: no art is this big, and a damaged header could ask for any size. */
    static constexpr unsigned maxSide = 16384;
};

} // namespace vx
