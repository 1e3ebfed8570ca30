/*
 * Tests ZorbelProcessor's parameter layout and texts, accepted bus layouts, saved-state format,
 * restores of odd or broken blocks, host threads, on/bypass switching and block-size independence.
 * The state block is an int magic, an int length, the XML text in UTF-8 and a closing zero byte;
 * containerFor builds such blocks by hand so that restores can be fed spellings the processor
 * never writes. The process helper cuts one buffer into host-sized blocks that point into it, so
 * the output can be compared sample for sample with a copy of the input. setParameter and
 * automateParameter come from the test support; plainValue reads back what the processor holds.
 */
#include "processor/ZorbelProcessor.h"
#include "support/TestProcessing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using zorbel::test::automateParameter;
using zorbel::test::makeNoise;
using zorbel::test::setParameter;

namespace
{
constexpr double testRate = 48000.0;
constexpr int testBlock = 64;
// containerFor writes this as the block's first int, and FreshStateBytesAndXml expects the
// processor to store the same value in little-endian order.
constexpr juce::uint32 stateMagic = 0x21324356;

// Asks the processor afresh on each call, so the block reflects the parameter values held at that
// moment.
juce::MemoryBlock stateOf (ZorbelProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Reads the value in the parameter's own units (octave 0 to 10, mode 0 to 2, on 0 or 1), not the
// normalised 0 to 1 value a host sees.
float plainValue (ZorbelProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// Builds a state block in the processor's container layout around any text; OutputStream::writeInt
// writes little-endian, matching what FreshStateBytesAndXml reads.
juce::MemoryBlock containerFor (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) stateMagic);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8() + 1);
    out << xmlText;
    out.writeByte (0);
    return block;
}

// Slices audio into blocks of blockSize with a shorter last block: 6000 samples in blocks of 4096
// run as 4096 then 1904. Each block refers to audio's own memory, so processing writes the result
// back into audio.
void process (ZorbelProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize, bool bypassed = false)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    }
}
} // namespace

// Index order is octave, mode, on, and the default texts fix the defaults: octave 5.0, mode Down,
// on On.
TEST (ZorbelProcessorParameters, LayoutOrderNamesAndDefaults)
{
    ZorbelProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 3);

    struct Expected { const char* id; const char* name; const char* defaultText; };
    const Expected expected[] = { { "octave", "Octave", "5.0" }, { "mode", "Mode", "Down" }, { "on", "On", "On" } };

    for (int index = 0; index < 3; ++index)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->getParameterID(), expected[index].id);
        EXPECT_EQ (parameter->getName (64), expected[index].name);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected[index].defaultText);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getLabel(), "");
    }

    EXPECT_EQ (processor.getName(), "Zorbel");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.hasEditor());
}

// Octave text keeps one decimal and rounds (7.26 gives "7.3"); mode text at normalised 0, 0.5 and
// 1 covers its three choices.
TEST (ZorbelProcessorParameters, OctaveTextHasOneDecimal)
{
    ZorbelProcessor processor;
    auto* octave = processor.apvts.getParameter ("octave");
    const std::pair<float, const char*> cases[] = { { 0.0f, "0.0" }, { 5.0f, "5.0" }, { 10.0f, "10.0" }, { 7.26f, "7.3" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (octave->getText (octave->convertTo0to1 (value), 2), text) << value;

    auto* mode = processor.apvts.getParameter ("mode");
    EXPECT_EQ (mode->getText (0.0f, 16), "Up");
    EXPECT_EQ (mode->getText (0.5f, 16), "Down");
    EXPECT_EQ (mode->getText (1.0f, 16), "Full");
}

// Only a matching mono or stereo pair is accepted; a mismatch, three or four channels, or a
// disabled bus is refused.
TEST (ZorbelProcessorLayouts, AcceptsOnlyMatchingMonoOrStereo)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    ZorbelProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ZorbelProcessorState, FreshStateBytesAndXml)
{
    ZorbelProcessor processor;
    const auto block = stateOf (processor);
    // More than 9 bytes means at least one text byte besides the 8 header bytes and the closing
    // zero.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), stateMagic);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length field equals the block size minus the 8 header bytes and the closing zero byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the two 8-byte header ints and runs to the closing zero.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The children come in id order (mode, octave, on), not in parameter index order (octave,
    // mode, on); mode 1 is Down.
    const std::pair<const char*, double> expected[] = { { "mode", 1.0 }, { "octave", 5.0 }, { "on", 1.0 } };
    ASSERT_EQ (xml->getNumChildElements(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* child = xml->getChildElement (i);
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getStringAttribute ("id"), expected[i].first);
        EXPECT_EQ (child->getDoubleAttribute ("value"), expected[i].second);
    }
}

TEST (ZorbelProcessorState, RoundTripRestoresValues)
{
    ZorbelProcessor source;
    setParameter (source, "octave", 8.37f);
    setParameter (source, "mode", 2.0f);
    setParameter (source, "on", 0.0f);
    const auto saved = stateOf (source);

    ZorbelProcessor target;
    target.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (plainValue (target, "octave"), 8.37f);
    EXPECT_EQ (plainValue (target, "mode"), 2.0f);
    EXPECT_EQ (plainValue (target, "on"), 0.0f);

    // Restoring the default block must overwrite the non-default values just restored, so a
    // restore does not merely merge into what is held.
    ZorbelProcessor fresh;
    const auto defaults = stateOf (fresh);
    target.setStateInformation (defaults.getData(), (int) defaults.getSize());
    EXPECT_EQ (plainValue (target, "octave"), 5.0f);
    EXPECT_EQ (plainValue (target, "mode"), 1.0f);
    EXPECT_EQ (plainValue (target, "on"), 1.0f);
}

// The root tag is matched without regard to case.
TEST (ZorbelProcessorState, LowerCaseRootIsAccepted)
{
    ZorbelProcessor processor;
    const auto block = containerFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <state>"
                                     "<PARAM id=\"octave\" value=\"2.5\"/></state>");
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (plainValue (processor, "octave"), 2.5f);
}

namespace
{
// Values in parameter units, octave first, as plainValue reads them.
struct PlainValues
{
    float octave, mode, on;
};

void expectValues (ZorbelProcessor& processor, PlainValues expected, const std::string& what)
{
    // Octave is continuous and compared with float tolerance; mode and on are compared exactly.
    EXPECT_FLOAT_EQ (plainValue (processor, "octave"), expected.octave) << what;
    EXPECT_EQ (plainValue (processor, "mode"), expected.mode) << what;
    EXPECT_EQ (plainValue (processor, "on"), expected.on) << what;
}

// The block a processor saves for these values: the reference that saved text after a restore is
// compared against.
juce::MemoryBlock stateWith (PlainValues values)
{
    ZorbelProcessor processor;
    setParameter (processor, "octave", values.octave);
    setParameter (processor, "mode", values.mode);
    setParameter (processor, "on", values.on);
    return stateOf (processor);
}

// The saved XML text, readable in a failure message.
std::string textOf (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    // Everything after the 8 header bytes, closing zero included; a block of 8 bytes or fewer
    // gives an empty string.
    return block.getSize() > 8 ? std::string (bytes + 8, block.getSize() - 8) : std::string();
}

// Gives all three parameters the same value text, so one spelling is tried against every range at
// once.
juce::MemoryBlock blockWithAllValues (const char* valueText)
{
    const juce::String value (valueText);
    return containerFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE>"
                         "<PARAM id=\"mode\" value=\"" + value + "\"/>"
                         "<PARAM id=\"octave\" value=\"" + value + "\"/>"
                         "<PARAM id=\"on\" value=\"" + value + "\"/></STATE>");
}

} // namespace

// A value that is no finite number must not reach the parameters (a host would read NaN and save it
// again): it takes the parameter's default. Finite values out of range are clamped, and the next
// save writes what the parameters hold.
TEST (ZorbelProcessorState, RestoredValuesAreFiniteAndInRange)
{
    // The defaults a non-finite value falls back to.
    const PlainValues defaults { 5.0f, 1.0f, 1.0f };
    struct Case { const char* text; PlainValues expected; };
    // "1e999" overflows to infinity and falls back like "inf". "20" clamps to each top (octave 10,
    // mode 2, on 1) and "-3" to each bottom (all 0).
    const Case cases[] = {
        { "nan", defaults },
        { "-nan", defaults },
        { "NaN", defaults },
        { "inf", defaults },
        { "-inf", defaults },
        { "1e999", defaults },
        { "20", { 10.0f, 2.0f, 1.0f } },
        { "-3", { 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        // Start at the top of every range, so that a clamped value equals the one held before.
        ZorbelProcessor processor;
        setParameter (processor, "octave", 10.0f);
        setParameter (processor, "mode", 2.0f);
        setParameter (processor, "on", 1.0f);

        const auto block = blockWithAllValues (c.text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, c.expected, c.text);
        // The saved text must equal a plain save of the expected values, so the restore leaves
        // nothing in the state beyond the parameter values.
        EXPECT_EQ (textOf (stateOf (processor)), textOf (stateWith (c.expected))) << c.text;
    }
}

// However a restored block is spelled, the next save is the form this plug-in writes: root "STATE",
// every parameter in id order with its value. A parameter the block lacks, or one without a value,
// takes its default.
TEST (ZorbelProcessorState, SaveAfterAnyRestoreWritesTheFullForm)
{
    // All three values differ from the defaults, so a case expecting a default proves the restore
    // reset that parameter.
    const PlainValues before { 3.0f, 2.0f, 0.0f };
    struct Case { const char* what; const char* xml; PlainValues expected; };
    // In the "parameter without a value" case mode goes from 2 to its default 1 although the block
    // names it.
    const Case cases[] = {
        { "lower-case root, octave only",
          "<state><PARAM id=\"octave\" value=\"2.5\"/></state>", { 2.5f, 1.0f, 1.0f } },
        { "mixed-case root, no parameters", "<State/>", { 5.0f, 1.0f, 1.0f } },
        { "parameter without a value",
          "<STATE><PARAM id=\"mode\"/><PARAM id=\"octave\" value=\"6\"/><PARAM id=\"on\" value=\"0\"/></STATE>",
          { 6.0f, 1.0f, 0.0f } },
        { "other order, unknown parameter and attribute",
          "<STATE extra=\"1\"><PARAM id=\"on\" value=\"0\"/><PARAM id=\"gain\" value=\"4\"/>"
          "<PARAM id=\"octave\" value=\"7.25\" note=\"x\"/><PARAM id=\"mode\" value=\"0\"/></STATE>",
          { 7.25f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        ZorbelProcessor processor;
        setParameter (processor, "octave", before.octave);
        setParameter (processor, "mode", before.mode);
        setParameter (processor, "on", before.on);

        // Prefixes the XML declaration the processor writes itself, so the cases differ only in
        // the element part.
        const auto block = containerFor (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") + c.xml);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, c.expected, c.what);
        EXPECT_EQ (textOf (stateOf (processor)), textOf (stateWith (c.expected))) << c.what;
    }
}

TEST (ZorbelProcessorState, ForeignBlocksChangeNothing)
{
    // The one well-formed block; each case below breaks it in a single way, or replaces it.
    const auto good = containerFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE>"
                                    "<PARAM id=\"octave\" value=\"9\"/></STATE>");

    // Copies the good block and overwrites one byte at offset.
    auto withByte = [&] (size_t offset, juce::uint8 value)
    {
        auto copy = good;
        static_cast<juce::uint8*> (copy.getData())[offset] = value;
        return copy;
    };

    struct Case { const char* what; juce::MemoryBlock block; };
    // Byte 7 is the top byte of the little-endian length, so 0x80 sets bit 31 and the length reads
    // as negative. The byte three from the end lies inside the text, and 0xff is never valid in
    // UTF-8.
    const Case cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "other magic", withByte (0, 'X') },
        { "length zero", [&] { auto b = good; std::memset (static_cast<char*> (b.getData()) + 4, 0, 4); return b; }() },
        { "length bit 31", withByte (7, 0x80) },
        { "not xml", containerFor ("this is not xml") },
        { "text not UTF-8", withByte (good.getSize() - 3, 0xff) },
        { "other root", containerFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OTHER>"
                                      "<PARAM id=\"octave\" value=\"9\"/></OTHER>") },
    };

    for (const auto& c : cases)
    {
        ZorbelProcessor processor;
        setParameter (processor, "octave", 3.0f);
        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        // Octave still 3 means the whole block was refused, with no partial restore.
        EXPECT_EQ (plainValue (processor, "octave"), 3.0f) << c.what;
    }

    ZorbelProcessor processor;
    processor.setStateInformation (good.getData(), (int) good.getSize());
    // Shows that the block the cases start from is itself accepted, so each rejection comes from
    // its change alone.
    EXPECT_EQ (plainValue (processor, "octave"), 9.0f) << "the well-formed block itself is accepted";
}

// A host may automate and restore states from its own thread while audio runs: the audio stays
// finite and the last restore wins, values and saved form alike.
TEST (ZorbelProcessorThreads, StateAndParametersFromAnotherThreadWhileAudioRuns)
{
    constexpr int restoreCount = 300;
    constexpr float outputBound = 16.0f;
    // Restores alternate between the two blocks; with 300 restores the last index, 299, is odd and
    // picks states[1], which is last.
    const PlainValues loud { 9.5f, 2.0f, 1.0f }, last { 1.5f, 0.0f, 0.0f };
    const juce::MemoryBlock states[] = { stateWith (loud), stateWith (last) };

    ZorbelProcessor processor;
    processor.prepareToPlay (testRate, testBlock);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        juce::Random random (3);
        for (int i = 0; i < restoreCount; ++i)
        {
            automateParameter (processor, "octave", random.nextFloat() * 10.0f);
            automateParameter (processor, "mode", (float) random.nextInt (3));
            automateParameter (processor, "on", random.nextBool() ? 1.0f : 0.0f);
            const auto& state = states[i % 2];
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
        done = true;
    });

    juce::MidiBuffer midi;
    bool bounded = true;
    // Each block gets fresh noise from a new seed; the loop ends when the host thread finishes or
    // a sample reaches the bound.
    for (juce::int64 seed = 1; ! done.load() && bounded; ++seed)
    {
        auto audio = makeNoise (2, testBlock, 0.5f, seed);
        processor.processBlock (audio, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < testBlock; ++i)
                bounded = bounded && std::abs (audio.getSample (channel, i)) < outputBound;
    }
    host.join();

    EXPECT_TRUE (bounded) << "the output stays finite and bounded";
    // Within each host iteration the automation comes before the restore, so the final restore
    // decides the values.
    expectValues (processor, last, "after the last restore");
    EXPECT_EQ (textOf (stateOf (processor)), textOf (states[1]));
}

// The parameter selects the road to silence: false turns "on" off, true calls
// processBlockBypassed.
class ZorbelProcessorSwitching : public ::testing::TestWithParam<bool>
{
};

// "On" off and the host's bypass take one road: a 10 ms fade to the dry signal, then the input
// passes untouched.
TEST_P (ZorbelProcessorSwitching, OffReachesExactPassThroughAndFadesBackIn)
{
    const bool useBypass = GetParam();
    ZorbelProcessor processor;
    setParameter (processor, "octave", 8.0f);
    processor.prepareToPlay (testRate, testBlock);

    // 4800 samples, 100 ms at 48 kHz, let the octave voices build up so that the wet signal
    // differs from the dry one.
    auto warmUp = makeNoise (2, 4800);
    process (processor, warmUp, testBlock);

    const auto input = makeNoise (2, 4800, 0.5f, 2);
    auto output = input;
    if (useBypass)
        process (processor, output, testBlock, true);
    else
    {
        setParameter (processor, "on", 0.0f);
        process (processor, output, testBlock);
    }

    // A 10 ms fade at 48 kHz is 480 samples; the check starts one 16-sample sub-block after that.
    constexpr int passThroughFrom = 496;
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_NE (output.getSample (channel, 0), input.getSample (channel, 0)) << "the fade starts from the wet mix";
        for (int i = passThroughFrom; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i)) << "channel " << channel << " sample " << i;
    }

    // In the bypass case "on" is already 1; going back to processBlock alone ends the bypass.
    setParameter (processor, "on", 1.0f);
    auto back = input;
    process (processor, back, testBlock);

    // Mean absolute difference between output and input on channel 0 over a window of length
    // samples.
    auto deviation = [&] (int start, int length)
    {
        double sum = 0.0;
        for (int i = start; i < start + length; ++i)
            sum += std::abs (back.getSample (0, i) - input.getSample (0, i));
        return sum / length;
    };
    // The first 16 samples must stay much nearer the dry input than samples 960 to 975, 20 ms in,
    // where the voices are back.
    EXPECT_LT (deviation (0, 16), deviation (960, 16) * 0.25) << "the octave voices fade in";
    EXPECT_GT (deviation (960, 16), 0.0);
}

INSTANTIATE_TEST_SUITE_P (OnParameterAndHostBypass, ZorbelProcessorSwitching, ::testing::Values (false, true));

TEST (ZorbelProcessorBlocks, EveryBlockSizeGivesTheSameOutput)
{
    const auto input = makeNoise (2, 6000);

    auto renderWith = [&] (int blockSize)
    {
        ZorbelProcessor processor;
        setParameter (processor, "mode", 2.0f);
        setParameter (processor, "octave", 8.0f);
        // Prepared for 64 samples, yet blocks of up to 6000 follow, so preparation does not cap
        // the host's block size.
        processor.prepareToPlay (testRate, 64);
        auto audio = input;
        process (processor, audio, blockSize);
        return audio;
    };

    // Sub-blocks are 16 samples whatever the host's block, and held controls do not ramp: blocks
    // of any size, shorter or longer than a sub-block or than the prepared size, agree bit for bit.
    const auto reference = renderWith (OctaveEngine::subBlockLength);

    // Sums how far the output strayed from the input, so bit-equal outputs cannot pass by all
    // leaving the input untouched.
    double change = 0.0;
    for (int i = 0; i < input.getNumSamples(); ++i)
        change += std::abs (reference.getSample (0, i) - input.getSample (0, i));
    ASSERT_GT (change, 1.0) << "the input is processed";

    // Sizes cover one sample, primes below and just above a sub-block, the prepared size, and the
    // whole buffer in one block.
    for (int blockSize : { 1, 7, 17, 64, 100, 1000, 4096, 6000 })
    {
        const auto audio = renderWith (blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (audio.getSample (channel, i), reference.getSample (channel, i))
                    << "blocks of " << blockSize << ", channel " << channel << ", sample " << i;
    }
}

TEST (ZorbelProcessorBlocks, OnlyTheFirstTwoChannelsAreProcessed)
{
    ZorbelProcessor processor;
    setParameter (processor, "octave", 9.0f);
    processor.prepareToPlay (testRate, testBlock);

    // The third channel has no voices and must pass through exactly; sample 1000 of the first two
    // channels must have changed.
    const auto input = makeNoise (3, 2048);
    auto audio = input;
    process (processor, audio, testBlock);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (audio.getSample (2, i), input.getSample (2, i));
    EXPECT_NE (audio.getSample (0, 1000), input.getSample (0, 1000));
    EXPECT_NE (audio.getSample (1, 1000), input.getSample (1, 1000));
}

TEST (ZorbelProcessorBlocks, MonoLayoutIsProcessed)
{
    ZorbelProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    // The layout must be accepted, or processing would not run on a mono bus.
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (testRate, testBlock);

    auto audio = makeNoise (1, 256);
    auto before = audio;
    process (processor, audio, testBlock);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
    EXPECT_NE (audio.getSample (0, 200), before.getSample (0, 200)) << "mono is processed";
}
