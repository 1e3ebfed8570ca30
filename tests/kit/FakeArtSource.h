#pragma once

#include "kit/ArtSource.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <vector>

/** An in-memory resource table in the generator's form, for building art stores in tests.
    A few can be alive at once; each hands out its own lookup function.
*/
class FakeArtSource
{
public:
    FakeArtSource();
    ~FakeArtSource();

    FakeArtSource& add (const juce::String& name, const juce::MemoryBlock& bytes);
    FakeArtSource& addText (const juce::String& name, const juce::String& text);
    FakeArtSource& addImage (const juce::String& name, const juce::Image& image);

    /** A resource whose lookup reports this size instead of its real one. */
    FakeArtSource& addWithReportedSize (const juce::String& name, const juce::MemoryBlock& bytes, int reportedSize);

    /** The bytes the lookup returns for the resource at this table position. */
    const void* dataAt (int index) const;

    /** Valid while this table lives and gets no more resources. */
    vx::ArtSource source();

private:
    struct Resource
    {
        std::string name;
        juce::MemoryBlock bytes;
        int reportedSize = 0;
    };

    const char* find (const char* name, int& size) const;

    template <int slot>
    static const char* lookup (const char* name, int& size);

    std::vector<std::unique_ptr<Resource>> resources;
    std::vector<const char*> names;
    int slot = -1;

    JUCE_DECLARE_NON_COPYABLE (FakeArtSource)
};

juce::MemoryBlock pngBytes (const juce::Image& image);

/** The same PNG stream with its header asking for other sides (its checksum mended to match). */
juce::MemoryBlock withHeaderSides (juce::MemoryBlock png, juce::uint32 width, juce::uint32 height);

/** A chunk as a PNG stream holds it: length, type, data, then the checksum of type and data. The
    length is the data's unless another is given, as damaged data may claim.
*/
juce::MemoryBlock pngChunk (const char* type, const juce::MemoryBlock& data,
                            std::optional<juce::uint32> declaredLength = std::nullopt);

/** Where a chunk goes right after the header chunk, and before the end chunk. */
constexpr size_t afterPngHeader = 33;
inline size_t beforePngEnd (const juce::MemoryBlock& png)    { return png.getSize() - 12; }

juce::MemoryBlock withChunkAt (const juce::MemoryBlock& png, size_t offset, const juce::MemoryBlock& chunk);

/** The data in the zlib format PNG chunks compress with. */
juce::MemoryBlock zlibCompressed (const juce::MemoryBlock& data);

/** An RGB display colour profile of this size (at least its 132-byte header) with no tags. */
juce::MemoryBlock colourProfile (juce::uint32 size);

/** The data of a sound chunk of one of the ancillary types art has no use for (tEXt, zTXt, iTXt,
    iCCP, eXIf, sPLT), holding about contentSize bytes once read (inflated, where compressed).
*/
juce::MemoryBlock ancillaryChunkData (const juce::String& type, juce::uint32 contentSize);

juce::Image solidImage (int width, int height, juce::Colour colour);

/** Frames side by side, each frameWidth wide and filled with its colour. */
juce::Image stripImage (int frameWidth, int height, std::initializer_list<juce::Colour> colours);

/** A glyph sheet of `cells` cells, each cellWidth x cellHeight in its own glyphColour(). */
juce::Image glyphSheet (int cells, int cellWidth, int cellHeight);
juce::Colour glyphColour (int index, int cells);

/** The kit's shared defaults, as the common manifest ships them. */
extern const char* const commonManifestJson;

/** The product's table shape: art.json and ten layers at 1x and 2x, then charset.json,
    common.json and the logo at three scales. Layer images are tiny, scale-sized squares.
*/
void addProductShapedArt (FakeArtSource& table, const juce::String& productManifestJson);

/** True when every channel of two colours differs by at most tolerance. */
bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3);
