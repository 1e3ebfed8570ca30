// The built VST3, loaded by JUCE's own hosting in the command-line renderer, must sound exactly like
// the processor run in this process for the same input and parameter changes.

#include "processor/ZorbelProcessor.h"
#include "support/TestProcessing.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// A parameter change: at this sample, the parameter with this name takes the value parsed from
// this text.
struct Change
{
    int sample;
    const char* name;
    const char* text;
};

// Keep the changes in ascending sample order, since renderInProcess walks them with a single
// cursor that never goes back.
const Change script[] = {
    { 0, "Octave", "8.0" },
    { 12000, "Mode", "Full" },
    { 24000, "Octave", "9.5" },
    { 30000, "On", "Off" },
    { 36000, "On", "On" },
    { 42000, "Mode", "Up" },
    { 54000, "Octave", "3.2" },
};

juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input)
{
    ZorbelProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    auto audio = input;
    juce::MidiBuffer midi;
    auto next = std::begin (script);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // Changes apply at the start of the block they fall in. The change at 12000 falls in the
        // block 11776–12031 (46·256 = 11776, and 12000 < 12032), so it is applied before that
        // whole block runs, the same granularity the renderer gets from --block.
        for (; next != std::end (script) && next->sample < start + length; ++next)
            for (auto* parameter : processor.getParameters())
                if (parameter->getName (64) == next->name)
                {
                    parameter->beginChangeGesture();
                    parameter->setValueNotifyingHost (parameter->getValueForText (next->text));
                    parameter->endChangeGesture();
                }

        // The block refers to the audio's two channels at an offset without copying, so
        // processBlock writes its output into audio in place.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (block, midi);
    }
    return audio;
}

bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    // With 32 bits, JUCE writes float samples. The writer takes ownership of the stream only once
    // it exists, so the stream is released after that and is freed by its unique_ptr if creation
    // fails.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioBuffer<float> audio;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return audio;

    juce::WavAudioFormat wav;
    // The reader owns the stream from here on, and deletes it even if opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader != nullptr)
    {
        audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }
    // An unreadable file gives an empty buffer, which the channel-count check in the test then
    // rejects.
    return audio;
}
} // namespace

TEST (HostRender, HostedVst3MatchesTheProcessorBitForBit)
{
    // Noise on both channels, with a 110 Hz sine added to the left one only.
    auto input = zorbel::test::makeNoise (2, 66000, 0.3f, 7);
    for (int i = 0; i < input.getNumSamples(); ++i)
        input.addSample (0, i, 0.4f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * i / rate));

    juce::TemporaryFile inFile (".wav"), outFile (".wav");
    ASSERT_TRUE (writeFloatWav (inFile.getFile(), input));

    juce::StringArray command { ZORBEL_RENDER_TOOL, "--plugin", ZORBEL_VST3_BUNDLE,
                                "--in", inFile.getFile().getFullPathName(),
                                "--out", outFile.getFile().getFullPathName(),
                                "--block", juce::String (blockSize) };
    for (const auto& change : script)
        command.addArray ({ "--change", juce::String (change.sample) + ":" + change.name + "=" + change.text });

    juce::ChildProcess renderer;
    ASSERT_TRUE (renderer.start (command, juce::ChildProcess::wantStdErr));
    const auto messages = renderer.readAllProcessOutput();
    // 120000 ms is two minutes.
    ASSERT_TRUE (renderer.waitForProcessToFinish (120000));
    // Only stderr is captured, and it appears with the failure.
    ASSERT_EQ (renderer.getExitCode(), 0u) << messages;

    const auto hosted = readWav (outFile.getFile());
    const auto local = renderInProcess (input);
    ASSERT_EQ (hosted.getNumChannels(), 2);
    ASSERT_EQ (hosted.getNumSamples(), local.getNumSamples());

    // Exact float equality with no tolerance: any arithmetic that differs between the two paths
    // fails here.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < local.getNumSamples(); ++i)
            ASSERT_EQ (hosted.getSample (channel, i), local.getSample (channel, i)) << "channel " << channel << " sample " << i;

    // The left channel's summed absolute change must pass 100; over 66000 samples that is an
    // average above about 0.0015 per sample.
    double wet = 0.0;
    for (int i = 0; i < input.getNumSamples(); ++i)
        wet += std::abs (local.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (wet, 100.0) << "the comparison is not between two copies of the input";
}
