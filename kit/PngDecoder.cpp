#include "kit/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace vx
{

namespace
{
    // libpng hands out 8-bit RGBA rows after the transforms set in readHeader.
    constexpr size_t bytesPerDecodedPixel = 4;
    constexpr size_t signatureSize = 8;
    constexpr png_byte opaqueFiller = 0xff;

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

    struct Header
    {
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
    };

    // The two functions that call setjmp hold no C++ objects with destructors, so a jump out of
    // libpng skips nothing that needs cleaning up.
    bool readHeader (png_structp png, png_infop info, Header& header)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_user_limits (png, PngDecoder::maxSide, PngDecoder::maxSide);
        png_read_info (png, info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        const auto hasTransparency = png_get_valid (png, info, PNG_INFO_tRNS) != 0;
        header.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTransparency)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        png_set_add_alpha (png, opaqueFiller, PNG_FILLER_AFTER);
        png_set_interlace_handling (png);
        png_read_update_info (png, info);
        return png_get_rowbytes (png, info) == header.width * bytesPerDecodedPixel;
    }

    bool readRows (png_structp png, png_infop info, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_image (png, rows);
        png_read_end (png, info);
        return true;
    }

    juce::Image toImage (const Header& header, const std::vector<png_byte>& pixels)
    {
        const auto width = (int) header.width;
        const auto height = (int) header.height;
        juce::Image image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, header.hasAlpha);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            const auto* source = pixels.data() + (size_t) y * (size_t) width * bytesPerDecodedPixel;

            for (int x = 0; x < width; ++x, source += bytesPerDecodedPixel)
            {
                auto* dest = bitmap.getPixelPointer (x, y);

                if (header.hasAlpha)
                {
                    auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                    pixel->setARGB (source[3], source[0], source[1], source[2]);
                    pixel->premultiply();
                }
                else
                {
                    reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (opaqueFiller, source[0], source[1], source[2]);
                }
            }
        }

        return image;
    }

    juce::Image decodeWith (png_structp png, png_infop info)
    {
        Header header;

        if (! readHeader (png, info, header) || header.width == 0 || header.height == 0)
            return {};

        std::vector<png_byte> pixels ((size_t) header.width * header.height * bytesPerDecodedPixel);
        std::vector<png_bytep> rows (header.height);

        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.data() + y * header.width * bytesPerDecodedPixel;

        if (! readRows (png, info, rows.data()))
            return {};

        return toImage (header, pixels);
    }
} // namespace

juce::Image PngDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr || size < signatureSize
        || png_sig_cmp (static_cast<png_const_bytep> (data), 0, signatureSize) != 0)
        return {};

    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);

    if (png == nullptr)
        return {};

    auto* info = png_create_info_struct (png);
    MemoryInput input { static_cast<const png_byte*> (data), size, 0 };
    juce::Image image;

    if (info != nullptr)
    {
        png_set_read_fn (png, &input, readFromMemory);
        image = decodeWith (png, info);
    }

    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
    return image;
}

} // namespace vx
