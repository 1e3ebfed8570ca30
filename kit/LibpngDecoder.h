#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** The kit's PNG decoder on the system libpng, for builds where JUCE's own loader runs on it.
    Damage (a bad signature or checksum, a cut stream, a broken deflate stream, a size PngDecoder
    doesn't allow) and a failed allocation give a null image; libpng's structures are freed on
    every path. libpng reads only the chunks that make the pixels and skips the rest unread.
*/
class LibpngDecoder
{
public:
    /** Makes the image the pixels are decoded into: a null image when there is no memory for it. */
    using ImageAllocator = juce::Image (*) (juce::Image::PixelFormat format, int width, int height);

    /** What libpng may hold at once for its own use beside the image (its structures, zlib's
        window, its row buffers): ample for the widest allowed row, and refused past that as
        damage, so no PNG costs more than its image and this.
    */
    static constexpr size_t workingMemoryLimit = 256 * 1024;

    /** The limit a decode runs under, and the most libpng held at once during it. */
    struct WorkingMemory
    {
        size_t limit = workingMemoryLimit;
        size_t peak = 0;
    };

    static juce::Image decode (const void* data, size_t size, ImageAllocator allocate = allocateImage) noexcept;
    static juce::Image decode (const void* data, size_t size, ImageAllocator allocate, WorkingMemory& memory) noexcept;

    /** A software image, left uncleared since every pixel gets written. */
    static juce::Image allocateImage (juce::Image::PixelFormat format, int width, int height) noexcept;
};

} // namespace vx
