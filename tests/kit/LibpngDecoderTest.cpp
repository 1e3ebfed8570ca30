/*
 * Checks the libpng-based decoder, only in builds where it is enabled. A refused pixel allocation
 * must yield a null image, and header sizes past the shared side and pixel limits must be turned
 * away before any allocation is asked for. libpng's own working memory is counted against a limit.
 * The allocation hook records each width and height it is asked for. WorkingMemory objects take a
 * limit and report the peak use, so tests compare peaks across decodes.
 */
#if ZORBEL_LIBPNG_DECODER

#include "kit/LibpngDecoder.h"

#include "kit/PngDecoder.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
    // Shared with refuseAllocation and cleared by decodeRefusingAllocation before each decode, so
    // it holds only one decode's requests.
    std::vector<std::pair<int, int>> requestedSizes;

    // Stands for memory running out, and notes what was asked for.
    juce::Image refuseAllocation (juce::Image::PixelFormat, int width, int height)
    {
        requestedSizes.emplace_back (width, height);
        return {};
    }

    juce::Image decodeRefusingAllocation (const juce::MemoryBlock& bytes)
    {
        requestedSizes.clear();
        return vx::LibpngDecoder::decode (bytes.getData(), bytes.getSize(), refuseAllocation);
    }

    juce::Image decodeWithin (const juce::MemoryBlock& bytes, vx::LibpngDecoder::WorkingMemory& memory)
    {
        // Uses the normal allocation so the decode can succeed, while memory limits and records
        // libpng's own use.
        return vx::LibpngDecoder::decode (bytes.getData(), bytes.getSize(), vx::LibpngDecoder::allocateImage, memory);
    }

    // The row that needs libpng's largest row buffers: the widest allowed, at eight bytes a pixel.
    juce::MemoryBlock widestRowAt16BitsWithAlpha()
    {
        constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        // Bit depth 16 with colour type 6 (RGBA) gives 8 bytes per pixel, the most any PNG pixel
        // takes, so a row of maxSide pixels is the longest row allowed.
        constexpr juce::uint8 bitDepth = 16, colourTypeRgba = 6, standard = 0;
        constexpr size_t bytesPerPixel = 8;
        constexpr auto width = vx::PngDecoder::maxSide;

        juce::MemoryOutputStream header;
        // Width and height as 32-bit big-endian integers, as the IHDR chunk stores them; the
        // height is a single row.
        header.writeIntBigEndian ((int) width);
        header.writeIntBigEndian (1);

        // Compression, filtering and interlacing as most PNGs have them.
        for (const auto field : { bitDepth, colourTypeRgba, standard, standard, standard })
            header.writeByte ((char) field);

        // The filter type byte, then the pixels, all zero.
        const juce::MemoryBlock row (1 + width * bytesPerPixel, true);

        juce::MemoryOutputStream png;
        png.write (signature, sizeof (signature));
        // A complete PNG: signature, header, the one compressed row and the closing chunk.
        png << pngChunk ("IHDR", header.getMemoryBlock()) << pngChunk ("IDAT", zlibCompressed (row))
            << pngChunk ("IEND", {});
        return png.getMemoryBlock();
    }
} // namespace

// With allocation refused, the decode gives a null image after asking exactly once, for 6 x 5;
// with the default allocator the same bytes decode to a 6 x 5 image.
TEST (LibpngDecoder, AFailedAllocationGivesANullImage)
{
    const auto png = pngBytes (solidImage (6, 5, juce::Colours::orange));

    EXPECT_TRUE (decodeRefusingAllocation (png).isNull());
    EXPECT_EQ (requestedSizes, (std::vector<std::pair<int, int>> { { 6, 5 } }));

    EXPECT_EQ (vx::LibpngDecoder::decode (png.getData(), png.getSize()).getBounds(), juce::Rectangle<int> (6, 5));
}

// The header sides are rewritten on a valid one-row PNG and allocation is refused, so every case
// ends null. Allowed sizes are told apart by reaching the allocator once with exactly those sides,
// refused ones by never reaching it.
TEST (LibpngDecoder, SizesPastTheLimitsAreRefusedBeforeAllocating)
{
    constexpr auto maxSide = vx::PngDecoder::maxSide;
    // Integer division gives the most full-width rows that fit the pixel limit, so one row more
    // exceeds it.
    constexpr auto rowsAtPixelLimit = vx::PngDecoder::maxPixels / maxSide;
    const auto oneRow = pngBytes (solidImage ((int) maxSide, 1, juce::Colours::orange));

    struct Case { const char* name; juce::uint32 width, height; bool allowed; };
    const Case cases[] {
        { "16384 x 16384", 16384, 16384, false },
        { "a side past the limit", maxSide + 1, 1, false },
        { "more pixels than the limit", maxSide, rowsAtPixelLimit + 1, false },
        { "the pixel limit", maxSide, rowsAtPixelLimit, true },
        { "the side limit", 1, maxSide, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (decodeRefusingAllocation (withHeaderSides (oneRow, c.width, c.height)).isNull());

        if (c.allowed)
            EXPECT_EQ (requestedSizes, (std::vector<std::pair<int, int>> { { (int) c.width, (int) c.height } }));
        else
            EXPECT_TRUE (requestedSizes.empty());
    }
}

TEST (LibpngDecoder, WorkingMemoryStaysWithinItsLimit)
{
    const auto png = pngBytes (solidImage (6, 5, juce::Colours::orange));
    const juce::Rectangle<int> bounds (6, 5);
    vx::LibpngDecoder::WorkingMemory plain;
    // A plain decode sets the baseline peak that the chunk cases below are measured against.
    ASSERT_EQ (decodeWithin (png, plain).getBounds(), bounds);

    const auto widest = widestRowAt16BitsWithAlpha();
    vx::LibpngDecoder::WorkingMemory widestRow;
    EXPECT_EQ (decodeWithin (widest, widestRow).getWidth(), (int) vx::PngDecoder::maxSide);
    // Even the widest 16-bit row must stay within workingMemoryLimit.
    EXPECT_LE (widestRow.peak, vx::LibpngDecoder::workingMemoryLimit);

    // largeContent is twice the limit, so buffering such a chunk would break the limit;
    // claimedLength is a length field far larger than the 200 bytes that follow it.
    constexpr auto largeContent = (juce::uint32) vx::LibpngDecoder::workingMemoryLimit * 2;
    constexpr juce::uint32 smallContent = 200, claimedLength = 0x70000000;

    for (const juce::String type : { "tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "sPLT" })
    {
        SCOPED_TRACE (type);
        const auto* name = type.toRawUTF8();

        // Skipped unread, a sound chunk larger than the limit costs nothing.
        const auto large = withChunkAt (png, afterPngHeader, pngChunk (name, ancillaryChunkData (type, largeContent)));
        vx::LibpngDecoder::WorkingMemory memory;
        EXPECT_EQ (decodeWithin (large, memory).getBounds(), bounds);
        // Equal peaks show the oversized chunk was skipped without buffering any of it.
        EXPECT_EQ (memory.peak, plain.peak);

        // Straight to libpng, past the check PngDecoder makes.
        const auto lying = withChunkAt (png, afterPngHeader,
                                        pngChunk (name, ancillaryChunkData (type, smallContent), claimedLength));
        // Resets every field to its default, so this decode is measured apart from the last.
        memory = {};
        EXPECT_TRUE (decodeWithin (lying, memory).isNull());
        // The false length must fail the decode without raising the peak above that of a plain
        // decode.
        EXPECT_LE (memory.peak, plain.peak);
    }
}

// The measured peak is the exact requirement. Each limit tried below it, from zero to one byte
// short, gives a null image without the peak passing the limit, and a limit equal to the peak
// decodes.
TEST (LibpngDecoder, PastItsWorkingMemoryLimitAPngGivesANullImage)
{
    const auto png = widestRowAt16BitsWithAlpha();
    vx::LibpngDecoder::WorkingMemory measured;
    ASSERT_TRUE (decodeWithin (png, measured).isValid());

    // From no room for libpng's own structure, through zlib's window, to one byte short.
    for (const size_t limit : { (size_t) 0, (size_t) 4096, measured.peak / 2, measured.peak - 1 })
    {
        vx::LibpngDecoder::WorkingMemory memory { limit };
        EXPECT_TRUE (decodeWithin (png, memory).isNull()) << limit;
        EXPECT_LE (memory.peak, limit);
    }

    vx::LibpngDecoder::WorkingMemory justEnough { measured.peak };
    EXPECT_TRUE (decodeWithin (png, justEnough).isValid());
}

#endif
