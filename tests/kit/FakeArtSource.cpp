/*
 * Provides an in-memory resource table for tests, plus helpers that build PNG byte streams, images
 * and colour checks for art tests. The lookup that vx::ArtSource takes is a plain function pointer
 * with no context, so each table registers itself in one of four global slots when constructed. A
 * per-slot template instance reads that slot and forwards to the table's find. Resources are added
 * first; source() then snapshots their names and pairs them with the slot's lookup. The PNG
 * helpers write big-endian fields and recompute CRC-32 checksums, so edited or hand-built chunks
 * stay self-consistent unless a test deliberately declares a wrong length.
 */
#include "FakeArtSource.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace
{
    // The four lookup<N> instances in source() match this count, so a fifth live table finds no
    // free slot.
    constexpr int numSlots = 4;
    // Zero-initialised, so every slot starts free; each slot holds a pointer to a live table but
    // does not own it.
    std::array<const FakeArtSource*, numSlots> activeTables {};
} // namespace

// Each instantiation reads only its own slot, which gives several live tables distinct plain
// function pointers. size is reset first, so an empty slot or an unknown name reports 0 alongside
// nullptr.
template <int slot>
const char* FakeArtSource::lookup (const char* name, int& size)
{
    size = 0;
    const auto* table = activeTables[(size_t) slot];
    return table != nullptr ? table->find (name, size) : nullptr;
}

// Claims the lowest free slot, so tables created one after another take slots 0, 1, 2 and then 3.
FakeArtSource::FakeArtSource()
{
    for (int i = 0; i < numSlots; ++i)
    {
        if (activeTables[(size_t) i] == nullptr)
        {
            activeTables[(size_t) i] = this;
            slot = i;
            return;
        }
    }

    // Reached only when all four slots are taken; slot stays -1, and the destructor then leaves
    // the array alone.
    jassertfalse;
}

FakeArtSource::~FakeArtSource()
{
    // Only a registered table clears its slot, which frees it for the next table constructed.
    if (slot >= 0)
        activeTables[(size_t) slot] = nullptr;
}

FakeArtSource& FakeArtSource::add (const juce::String& name, const juce::MemoryBlock& bytes)
{
    // Unless a test asks otherwise, the lookup reports the real byte count.
    return addWithReportedSize (name, bytes, (int) bytes.getSize());
}

FakeArtSource& FakeArtSource::addText (const juce::String& name, const juce::String& text)
{
    // The count comes from getNumBytesAsUTF8, so the stored bytes carry no terminating zero.
    return add (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

FakeArtSource& FakeArtSource::addImage (const juce::String& name, const juce::Image& image)
{
    return add (name, pngBytes (image));
}

FakeArtSource& FakeArtSource::addWithReportedSize (const juce::String& name, const juce::MemoryBlock& bytes,
                                                   int reportedSize)
{
    // Each resource lives in its own heap allocation, so its name and bytes keep their addresses
    // when the vector reallocates. Pointers already returned by find, dataAt or source() therefore
    // survive later adds.
    auto resource = std::make_unique<Resource>();
    resource->name = name.toStdString();
    resource->bytes = bytes;
    resource->reportedSize = reportedSize;
    resources.push_back (std::move (resource));
    return *this;
}

const void* FakeArtSource::dataAt (int index) const
{
    // index is the insertion position, the same order in which source() lists names; it is not
    // range-checked.
    return resources[(size_t) index]->bytes.getData();
}

vx::ArtSource FakeArtSource::source()
{
    // Indexed by slot, so the pointer handed out reaches this table through activeTables.
    static constexpr std::array<vx::ArtSource::ResourceLookup, numSlots> lookups {
        &lookup<0>, &lookup<1>, &lookup<2>, &lookup<3>
    };

    // Rebuilt on each call so it lists every resource added so far. The returned pointer refers
    // into this vector, so a later call can move it.
    names.clear();

    for (const auto& resource : resources)
        names.push_back (resource->name.c_str());

    return { names.data(), (int) names.size(), lookups[(size_t) slot] };
}

// This is a linear search, and the first match wins, so a second resource with the same name is
// never returned. size receives the reported size, which can differ from the real byte count.
const char* FakeArtSource::find (const char* name, int& size) const
{
    for (const auto& resource : resources)
    {
        if (resource->name == name)
        {
            size = resource->reportedSize;
            return static_cast<const char*> (resource->bytes.getData());
        }
    }

    return nullptr;
}

juce::MemoryBlock pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

namespace
{
    // The most significant byte comes first, as PNG and ICC store integers: 0x01020304 is written
    // as 01 02 03 04.
    void writeBigEndian (juce::uint8* at, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = (juce::uint8) (value >> (24 - 8 * i));
    }

    // The CRC-32 of PNG chunks (reflected, polynomial 0xedb88320).
    juce::uint32 chunkChecksum (const juce::uint8* bytes, size_t length)
    {
        // The register starts at all ones, takes bytes low bit first, and is inverted at the end.
        juce::uint32 crc = 0xffffffff;

        for (size_t i = 0; i < length; ++i)
        {
            crc ^= bytes[i];

            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only on a set bit, without branching.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }

        return crc ^ 0xffffffff;
    }
} // namespace

juce::MemoryBlock withHeaderSides (juce::MemoryBlock png, juce::uint32 width, juce::uint32 height)
{
    // After the signature: the header chunk's length and type, its width and height, then its
    // checksum, which covers the type and the 13 bytes of data.
    constexpr size_t typeOffset = 12, widthOffset = 16, heightOffset = 20, checksumOffset = 29;
    jassert (png.getSize() > checksumOffset + 4);

    // png is this function's own parameter, so the edits leave the caller's block as it was.
    auto* bytes = static_cast<juce::uint8*> (png.getData());
    writeBigEndian (bytes + widthOffset, width);
    writeBigEndian (bytes + heightOffset, height);
    // checksumOffset - typeOffset is 29 - 12 = 17 bytes.
    writeBigEndian (bytes + checksumOffset, chunkChecksum (bytes + typeOffset, checksumOffset - typeOffset));
    return png;
}

juce::MemoryBlock pngChunk (const char* type, const juce::MemoryBlock& data, std::optional<juce::uint32> declaredLength)
{
    constexpr size_t fieldSize = 4;
    // A chunk is three 4-byte fields plus the data: 10 data bytes give a 22-byte chunk.
    juce::MemoryBlock chunk (fieldSize + fieldSize + data.getSize() + fieldSize);
    auto* bytes = static_cast<juce::uint8*> (chunk.getData());

    // A declaredLength that differs from the data lets tests build a chunk whose length field
    // disagrees with its bytes, while the checksum stays correct.
    writeBigEndian (bytes, declaredLength.value_or ((juce::uint32) data.getSize()));
    // Exactly four bytes are copied from type, so it must hold at least four characters.
    chunk.copyFrom (type, fieldSize, fieldSize);
    chunk.copyFrom (data.getData(), fieldSize + fieldSize, data.getSize());
    // The checksum starts at the type field and spans the type and data, leaving out the length.
    writeBigEndian (bytes + fieldSize + fieldSize + data.getSize(), chunkChecksum (bytes + fieldSize, fieldSize + data.getSize()));
    return chunk;
}

juce::MemoryBlock withChunkAt (const juce::MemoryBlock& png, size_t offset, const juce::MemoryBlock& chunk)
{
    // offset may equal the size, which appends the chunk at the end.
    jassert (offset <= png.getSize());
    juce::MemoryBlock result (png);
    result.insert (chunk.getData(), chunk.getSize(), offset);
    return result;
}

juce::MemoryBlock zlibCompressed (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream compressed;
    // The compressor is a temporary destroyed at the end of this statement, which flushes its
    // output into compressed before the block is read.
    juce::GZIPCompressorOutputStream (compressed).write (data.getData(), data.getSize());
    return compressed.getMemoryBlock();
}

juce::MemoryBlock colourProfile (juce::uint32 size)
{
    // The header's fields as an ICC display profile holds them; tags would follow its tag count.
    constexpr juce::uint32 version = 0x02100000, d50X = 0xf6d6, d50Y = 0x10000, d50Z = 0xd32d;
    // Used only by the assertion, hence maybe_unused in release builds.
    [[maybe_unused]] constexpr size_t headerSize = 132;
    jassert (size >= headerSize);

    // The block is zero-filled, so every field not written below stays zero, the tag count
    // included, and the profile has no tags.
    juce::MemoryBlock profile (size, true);
    auto* bytes = static_cast<juce::uint8*> (profile.getData());
    // The first header field is the profile's own total size.
    writeBigEndian (bytes, size);
    writeBigEndian (bytes + 8, version);
    profile.copyFrom ("mntrRGB XYZ ", 12, 12);
    profile.copyFrom ("acsp", 36, 4);
    writeBigEndian (bytes + 68, d50X);
    writeBigEndian (bytes + 72, d50Y);
    writeBigEndian (bytes + 76, d50Z);
    return profile;
}

juce::MemoryBlock ancillaryChunkData (const juce::String& type, juce::uint32 contentSize)
{
    constexpr char keyword[] = "Comment";
    constexpr char exifByteOrder[] = "MM\0*";
    constexpr juce::uint8 deflate = 0, uncompressed = 0, noText = 0, eightBitSamples = 8;
    constexpr juce::uint32 paletteEntrySize = 6;

    // The 'z' bytes are filler for whichever chunk layout is chosen below.
    juce::MemoryBlock content (contentSize);
    content.fillWith ('z');
    juce::MemoryOutputStream data;

    // Each starts with a null-terminated keyword, apart from eXIf, which starts with its byte order.
    if (type == "eXIf")
    {
        // sizeof counts the literal's terminating zero, giving 5. Only the first 4 bytes are
        // written, and content supplies the rest: contentSize 100 gives 4 + 96 = 100 bytes.
        jassert (contentSize > sizeof (exifByteOrder));
        data.write (exifByteOrder, sizeof (exifByteOrder) - 1);
        data.write (content.getData(), contentSize - (sizeof (exifByteOrder) - 1));
        return data.getMemoryBlock();
    }

    // sizeof includes the terminating zero, so 8 bytes are written and the keyword ends as PNG
    // text chunks require.
    data.write (keyword, sizeof (keyword));

    if (type == "tEXt")
    {
        data << content;
    }
    else if (type == "zTXt")
    {
        // The compression method byte comes first, then the compressed text.
        data.writeByte ((char) deflate);
        data << zlibCompressed (content);
    }
    else if (type == "iTXt")
    {
        // Uncompressed, with no language tag and no translated keyword.
        for (const auto field : { uncompressed, deflate, noText, noText })
            data.writeByte ((char) field);

        // The text follows the four single-byte fields uncompressed.
        data << content;
    }
    else if (type == "iCCP")
    {
        data.writeByte ((char) deflate);
        // The profile itself is contentSize bytes, so the chunk holds that many once inflated.
        data << zlibCompressed (colourProfile (contentSize));
    }
    else if (type == "sPLT")
    {
        data.writeByte ((char) eightBitSamples);
        // The size is rounded down to whole 6-byte entries: contentSize 100 gives 16 zeroed
        // entries, or 96 bytes.
        data << juce::MemoryBlock (contentSize / paletteEntrySize * paletteEntrySize, true);
    }
    else
        jassertfalse;

    return data.getMemoryBlock();
}

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    // The image is created cleared to transparent; the fill then covers every pixel.
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image stripImage (int frameWidth, int height, std::initializer_list<juce::Colour> colours)
{
    // The width is one frame per colour: three colours 10 wide make 30.
    juce::Image image (juce::Image::ARGB, frameWidth * (int) colours.size(), height, true);
    int x = 0;

    for (const auto colour : colours)
    {
        // Each frame starts where the previous one ended, in the list's order.
        image.clear ({ x, 0, frameWidth, height }, colour);
        x += frameWidth;
    }

    return image;
}

juce::Image glyphSheet (int cells, int cellWidth, int cellHeight)
{
    juce::Image image (juce::Image::ARGB, cells * cellWidth, cellHeight, true);

    // Cell i spans x from i * cellWidth and takes glyphColour (i, cells).
    for (int i = 0; i < cells; ++i)
        image.clear ({ i * cellWidth, 0, cellWidth, cellHeight }, glyphColour (i, cells));

    return image;
}

juce::Colour glyphColour (int index, int cells)
{
    // Hues are spread evenly, with cell 5 of 14 at hue 5/14. Saturation and brightness are fixed,
    // so neighbouring cells differ only in hue.
    return juce::Colour::fromHSV ((float) index / (float) cells, 1.0f, 0.9f, 1.0f);
}

// The glyph order holds 41 characters: 10 digits, ".-+%", a space and 26 letters.
const char* const commonManifestJson = R"({
  "_comment": [ "The kit's shared defaults." ],
  "frames": { "toggle": 2, "button": 2, "lamp": 3, "selector": 3 },
  "glyphs": { "order": "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
  "knob": { "startDegrees": -150, "endDegrees": 150 }
})";

void addProductShapedArt (FakeArtSource& table, const juce::String& productManifestJson)
{
    table.addText ("art_json", productManifestJson);

    // Each of the ten layers gets a 2x2 image at 1x and a 4x4 one at 2x.
    for (const auto* layer : { "footswitchDown", "jellyfish", "knob", "lamp", "panel", "pedal",
                               "rattail", "toggleDown", "toggleFull", "toggleUp" })
    {
        table.addImage (juce::String (layer) + "1x_png", solidImage (2, 2, juce::Colours::red));
        table.addImage (juce::String (layer) + "2x_png", solidImage (4, 4, juce::Colours::red));
    }

    table.addText ("charset_json", R"({ "sheet": { "title": "Glyphs", "pieces": [ { "name": "glyphs" } ] } })");
    table.addText ("common_json", commonManifestJson);

    // The logo sides are 2, 4 and 6 at scales 1, 2 and 3.
    for (int scale = 1; scale <= 3; ++scale)
        table.addImage ("logo" + juce::String (scale) + "x_png", solidImage (2 * scale, 2 * scale, juce::Colours::blue));
}

bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
{
    // All four channels count, alpha included; tolerance 0 demands exact equality.
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}
