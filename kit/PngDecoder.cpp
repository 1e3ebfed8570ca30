#include "kit/PngDecoder.h"

#if ZORBEL_LIBPNG_DECODER
 #include "kit/LibpngDecoder.h"
#endif

#include <algorithm>
#include <new>

namespace vx
{

namespace
{
    constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr unsigned char headerType[] = { 'I', 'H', 'D', 'R' };
    constexpr unsigned char endType[] = { 'I', 'E', 'N', 'D' };

    // The header chunk comes first: its length, its type, then width and height.
    constexpr size_t headerLengthOffset = sizeof (signature);
    constexpr size_t headerTypeOffset = headerLengthOffset + 4;
    constexpr size_t widthOffset = headerTypeOffset + sizeof (headerType);
    constexpr size_t heightOffset = widthOffset + 4;
    constexpr std::uint32_t headerLength = 13;
    constexpr size_t bytesUpToTheSides = heightOffset + 4;

    // Each chunk: its length, its type, that many bytes of data, then a checksum.
    constexpr size_t chunkTypeOffset = 4;
    constexpr size_t chunkFraming = 12;
    constexpr std::uint32_t maxChunkLength = 0x7fffffff;

    std::uint32_t readBigEndian (const unsigned char* bytes)
    {
        return (std::uint32_t) bytes[0] << 24 | (std::uint32_t) bytes[1] << 16
             | (std::uint32_t) bytes[2] << 8 | (std::uint32_t) bytes[3];
    }

    bool startsWith (const unsigned char* bytes, const unsigned char* expected, size_t length)
    {
        return std::equal (expected, expected + length, bytes);
    }

    // Read from the bytes themselves, so a refused size costs nothing.
    bool hasAllowedHeader (const unsigned char* bytes, size_t size)
    {
        return size >= bytesUpToTheSides
            && startsWith (bytes, signature, sizeof (signature))
            && readBigEndian (bytes + headerLengthOffset) == headerLength
            && startsWith (bytes + headerTypeOffset, headerType, sizeof (headerType))
            && PngDecoder::allowsSize (readBigEndian (bytes + widthOffset), readBigEndian (bytes + heightOffset));
    }

    // A decoder takes a chunk's length at its word and may allocate that much before it reads the
    // data, so every chunk up to the end chunk must fit in the bytes there are.
    bool chunksFit (const unsigned char* bytes, size_t size)
    {
        for (auto offset = sizeof (signature);;)
        {
            if (size - offset < chunkFraming)
                return false;

            const auto length = readBigEndian (bytes + offset);

            if (length > maxChunkLength || length > size - offset - chunkFraming)
                return false;

            if (startsWith (bytes + offset + chunkTypeOffset, endType, sizeof (endType)))
                return true;

            offset += chunkFraming + length;
        }
    }
} // namespace

bool PngDecoder::allowsSize (std::uint32_t width, std::uint32_t height) noexcept
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide
        && (std::uint64_t) width * height <= maxPixels;
}

juce::Image PngDecoder::decode (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes == nullptr || ! hasAllowedHeader (bytes, size) || ! chunksFit (bytes, size))
        return {};

   #if ZORBEL_LIBPNG_DECODER
    return LibpngDecoder::decode (data, size);
   #else
    try
    {
        juce::MemoryInputStream input (data, size, false);
        return juce::PNGImageFormat().decodeImage (input);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
   #endif
}

} // namespace vx
