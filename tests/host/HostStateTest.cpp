// Saved state as hosts keep it: a save restored into a new instance saves the same bytes again, and
// blocks that are not a save the plug-in wrote change nothing and crash nothing.

#include "host/HostedFormat.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// 16 * 1024 * 1024 = 16777216 random bytes, to check that a block of that size is ignored like the
// smaller ones.
constexpr size_t hugeBlockBytes = 16 * 1024 * 1024;

class HostState : public HostedFormatTest {};

// A fixed seed feeds the same bytes on each run; nextInt (256) gives 0 to 255, each stored as a
// char.
juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) random.nextInt (256);
    return block;
}
} // namespace

TEST_P (HostState, RoundTripKeepsEveryByte)
{
    auto source = load (rate, blockSize);
    ASSERT_NE (source, nullptr);
    ASSERT_TRUE (setValues (*source, "3.5", "Up", "On"));
    runOneBlock (*source);
    // Saved only after a block has run, so the values set above are in the instance.
    const auto saved = stateOf (*source);
    ASSERT_GT (saved.getSize(), 0u);

    auto target = load (rate, blockSize);
    ASSERT_NE (target, nullptr);
    target->setStateInformation (saved.getData(), (int) saved.getSize());
    runOneBlock (*target);
    EXPECT_EQ (stateOf (*target), saved);
    EXPECT_EQ (valueTextsOf (*target), texts ("3.5", "Up", "On"));
}

TEST_P (HostState, BlocksThatAreNotASaveChangeNothing)
{
    auto instance = load (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (setValues (*instance, "6.5", "Full", "On"));
    runOneBlock (*instance);
    const auto before = stateOf (*instance);
    // This local shadows the fixture's texts(); every later check compares against this snapshot.
    const auto texts = valueTextsOf (*instance);

    juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);
    // Only the final byte is cut, the smallest truncation.
    juce::MemoryBlock lastByteMissing (before.getData(), before.getSize() - 1);
    auto flipped = before;
    // XOR with 0x5a changes the byte a third of the way in; for a 300-byte save that is byte 100.
    flipped[flipped.getSize() / 3] = (char) (flipped[flipped.getSize() / 3] ^ 0x5a);

    struct Case { const char* name; juce::MemoryBlock block; };
    const Case cases[] = { { "empty", {} },
                           { "one byte", juce::MemoryBlock (1, true) },
                           { "random", randomBytes (4096, 1) },
                           { "truncated to half", truncated },
                           { "last byte missing", lastByteMissing },
                           { "huge", randomBytes (hugeBlockBytes, 2) } };

    // The cases go into the same instance one after another, so each must leave it exactly as
    // before for the next comparison to hold.
    for (const auto& test : cases)
    {
        // Names the case in any failure message from this pass.
        SCOPED_TRACE (test.name);
        instance->setStateInformation (test.block.getData(), (int) test.block.getSize());
        runOneBlock (*instance);
        EXPECT_EQ (valueTextsOf (*instance), texts);
        EXPECT_EQ (stateOf (*instance), before);
    }

    // A damaged byte may still leave a readable save; it must not crash, and the plug-in keeps working.
    instance->setStateInformation (flipped.getData(), (int) flipped.getSize());
    // Eight blocks of 256 samples, 2048 in all, so the damaged state is processed many times.
    auto buffer = sine (2, blockSize * 8, rate);
    process (*instance, buffer, { blockSize });
    EXPECT_EQ (countUnclean (buffer), 0);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostState, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
