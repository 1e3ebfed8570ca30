// Built only where JUCE's image code runs on the system libpng; elsewhere PngDecoder uses JUCE's loader.
#if ZORBEL_LIBPNG_DECODER

#include "kit/LibpngDecoder.h"

#include "kit/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace vx
{

namespace
{
    constexpr int decodedBitDepth = 8;
    constexpr png_byte rgbChannels = 3;
    constexpr png_byte rgbaChannels = 4;
    constexpr juce::uint8 opaque = 0xff;

    struct MemoryInput
    {
        const png_byte* data;
        size_t size;
        size_t position;
    };

    // Jumps back to the setjmp of the running step; returning from here would let libpng go on.
    [[noreturn]] void onError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void onWarning (png_structp, png_const_charp) {}

    void readFromMemory (png_structp png, png_bytep out, png_size_t length)
    {
        auto& input = *static_cast<MemoryInput*> (png_get_io_ptr (png));

        if (length > input.size - input.position)
            png_error (png, "PNG data ends early");

        std::memcpy (out, input.data + input.position, length);
        input.position += length;
    }

    struct WorkingBudget
    {
        LibpngDecoder::WorkingMemory& memory;
        size_t held = 0;
    };

    // Each block starts with its size, so a release knows what it gives back; the room taken for
    // it keeps the block as aligned as malloc's own.
    constexpr size_t blockHeader = alignof (std::max_align_t);
    static_assert (sizeof (png_alloc_size_t) <= blockHeader);

    // A null return makes libpng fail with an error, or zlib with its memory error.
    png_voidp allocateWorking (png_structp png, png_alloc_size_t size)
    {
        auto& budget = *static_cast<WorkingBudget*> (png_get_mem_ptr (png));

        if (size > budget.memory.limit - budget.held)
            return nullptr;

        auto* block = static_cast<unsigned char*> (std::malloc (blockHeader + size));

        if (block == nullptr)
            return nullptr;

        std::memcpy (block, &size, sizeof (size));
        budget.held += size;
        budget.memory.peak = std::max (budget.memory.peak, budget.held);
        return block + blockHeader;
    }

    void releaseWorking (png_structp png, png_voidp pointer)
    {
        if (pointer == nullptr)
            return;

        auto* block = static_cast<unsigned char*> (pointer) - blockHeader;
        png_alloc_size_t size = 0;
        std::memcpy (&size, block, sizeof (size));
        static_cast<WorkingBudget*> (png_get_mem_ptr (png))->held -= size;
        std::free (block);
    }

    // libpng's read and info structures, freed however decoding ends.
    class ReadStructs
    {
    public:
        explicit ReadStructs (LibpngDecoder::WorkingMemory& memory)
            : budget { memory },
              png (png_create_read_struct_2 (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning,
                                             &budget, allocateWorking, releaseWorking)),
              info (png != nullptr ? png_create_info_struct (png) : nullptr)
        {
        }

        ~ReadStructs()    { png_destroy_read_struct (&png, &info, nullptr); }

        ReadStructs (const ReadStructs&) = delete;
        ReadStructs& operator= (const ReadStructs&) = delete;

        // Ahead of the structures, which are made and freed through it.
        WorkingBudget budget;
        png_structp png;
        png_infop info;
    };

    struct Layout
    {
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;

        png_byte channels() const    { return hasAlpha ? rgbaChannels : rgbChannels; }
    };

    // The two functions that call setjmp hold no C++ objects with destructors, so a jump out of
    // libpng skips nothing that needs cleaning up.
    bool readHeader (png_structp png, png_infop info, Layout& layout)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_user_limits (png, PngDecoder::maxSide, PngDecoder::maxSide);

        // A negative count stands for every chunk libpng knows besides those that make the pixels
        // (text, colour profiles, Exif and the like), and the unknown ones: each would cost memory.
        constexpr int everyChunkNotForPixels = -1;
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, nullptr, everyChunkNotForPixels);
        png_read_info (png, info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, info, &layout.width, &layout.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        if (! PngDecoder::allowsSize (layout.width, layout.height))
            return false;

        const auto hasTransparency = png_get_valid (png, info, PNG_INFO_tRNS) != 0;
        layout.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTransparency)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        png_set_interlace_handling (png);
        png_read_update_info (png, info);
        return png_get_bit_depth (png, info) == decodedBitDepth
            && png_get_channels (png, info) == layout.channels()
            && png_get_rowbytes (png, info) == (size_t) layout.width * layout.channels();
    }

    bool readRows (png_structp png, png_infop info, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_image (png, rows);
        png_read_end (png, info);
        return true;
    }

    // libpng leaves bytes in R, G, B(, A) order: each pixel is rewritten in place in JUCE's layout.
    void convertInPlace (const juce::Image::BitmapData& bitmap, const Layout& layout)
    {
        for (int y = 0; y < bitmap.height; ++y)
        {
            auto* pixel = bitmap.getLinePointer (y);

            for (int x = 0; x < bitmap.width; ++x, pixel += bitmap.pixelStride)
            {
                const auto red = pixel[0], green = pixel[1], blue = pixel[2];

                if (layout.hasAlpha)
                {
                    auto* argb = reinterpret_cast<juce::PixelARGB*> (pixel);
                    argb->setARGB (pixel[3], red, green, blue);
                    argb->premultiply();
                }
                else
                {
                    reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (opaque, red, green, blue);
                }
            }
        }
    }

    // libpng writes each row straight into the image's line, so the pixels are held only once.
    juce::Image decodeWith (png_structp png, png_infop info, LibpngDecoder::ImageAllocator allocate)
    {
        Layout layout;

        if (! readHeader (png, info, layout))
            return {};

        const auto format = layout.hasAlpha ? juce::Image::ARGB : juce::Image::RGB;
        auto image = allocate (format, (int) layout.width, (int) layout.height);

        if (image.getFormat() != format || image.getWidth() != (int) layout.width
            || image.getHeight() != (int) layout.height)
            return {};

        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);

        if (bitmap.data == nullptr || bitmap.pixelStride != layout.channels())
            return {};

        std::vector<png_bytep> rows (layout.height);

        for (int y = 0; y < bitmap.height; ++y)
            rows[(size_t) y] = bitmap.getLinePointer (y);

        if (! readRows (png, info, rows.data()))
            return {};

        convertInPlace (bitmap, layout);
        return image;
    }
} // namespace

juce::Image LibpngDecoder::decode (const void* data, size_t size, ImageAllocator allocate) noexcept
{
    WorkingMemory memory;
    return decode (data, size, allocate, memory);
}

juce::Image LibpngDecoder::decode (const void* data, size_t size, ImageAllocator allocate, WorkingMemory& memory) noexcept
{
    constexpr size_t signatureSize = 8;

    if (data == nullptr || size < signatureSize
        || png_sig_cmp (static_cast<png_const_bytep> (data), 0, signatureSize) != 0)
        return {};

    try
    {
        ReadStructs structs (memory);

        if (structs.png == nullptr || structs.info == nullptr)
            return {};

        MemoryInput input { static_cast<const png_byte*> (data), size, 0 };
        png_set_read_fn (structs.png, &input, readFromMemory);
        return decodeWith (structs.png, structs.info, allocate);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

juce::Image LibpngDecoder::allocateImage (juce::Image::PixelFormat format, int width, int height) noexcept
{
    try
    {
        juce::Image image (format, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        return bitmap.data != nullptr ? image : juce::Image();
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

} // namespace vx

#endif
