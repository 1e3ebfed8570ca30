#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vx
{

/** Decodes the kit's PNG art held in memory. Data whose header asks for more than any art can
    need, or with a chunk claiming more bytes than follow it, is refused before anything is decoded
    or allocated. The rest goes to the kit's own libpng decoder where JUCE's image code runs on the
    system libpng (JUCE's loader there returns from libpng's error handler, which lets libpng run on
    after a fatal error), and to JUCE's loader elsewhere.
*/
class PngDecoder
{
public:
    /** The decoded image (ARGB premultiplied when the PNG has transparency, RGB otherwise), or a
        null image when the data is no complete, undamaged PNG of an allowed size, or memory runs out.
    */
    static juce::Image decode (const void* data, size_t size) noexcept;

    /** Larger sides or pixel counts count as damage: the largest art is under 2048 pixels a side at
        2x, and a damaged header could ask for any size.
    */
    static constexpr std::uint32_t maxSide = 4096;
    static constexpr std::uint32_t maxPixels = 8 * 1024 * 1024;

    static bool allowsSize (std::uint32_t width, std::uint32_t height) noexcept;
};

} // namespace vx
