#include "kit/PngDecoder.h"

#include <benchmark/benchmark.h>

namespace
{
// Right after the signature and the header chunk.
constexpr size_t afterHeader = 33;

// Far more than the data holds: a decoder that believed the length would allocate it first.
constexpr juce::uint32 claimedLength = 0x70000000;

juce::MemoryBlock smallArt()
{
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    image.clear ({ 8, 8, 32, 32 }, juce::Colours::orange);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

// A text chunk whose length claims far more than follows it; its checksum is never reached.
juce::MemoryBlock withLyingTextChunk (juce::MemoryBlock png)
{
    constexpr char text[] = "Comment\0lying about its length";
    juce::MemoryOutputStream chunk;
    chunk.writeIntBigEndian ((int) claimedLength);
    chunk.write ("tEXt", 4);
    chunk.write (text, sizeof (text) - 1);
    chunk.writeIntBigEndian (0);
    png.insert (chunk.getData(), chunk.getDataSize(), afterHeader);
    return png;
}

void decode (benchmark::State& state, const juce::MemoryBlock& png)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (vx::PngDecoder::decode (png.getData(), png.getSize()));
}

void BM_PngDecodeSmallArt (benchmark::State& state)
{
    decode (state, smallArt());
}
BENCHMARK (BM_PngDecodeSmallArt);

void BM_PngDecodeChunkClaimingMoreThanItHolds (benchmark::State& state)
{
    decode (state, withLyingTextChunk (smallArt()));
}
BENCHMARK (BM_PngDecodeChunkClaimingMoreThanItHolds)->Unit (benchmark::kMicrosecond);
} // namespace
