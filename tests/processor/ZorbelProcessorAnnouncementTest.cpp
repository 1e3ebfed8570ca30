// In LV2 the host learns a parameter's value only from the change messages that JUCE's LV2 client
// turns into patch:Set messages. After instantiation and after a restore the plug-in sends every
// value, changed or not, so that a host never shows values other than those it plays.

#include "processor/ZorbelProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 64;

struct ChangeLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, float> values;
};

std::unique_ptr<ZorbelProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<ZorbelProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

std::map<int, float> valuesOf (ZorbelProcessor& processor)
{
    std::map<int, float> values;
    for (auto* parameter : processor.getParameters())
        values[parameter->getParameterIndex()] = parameter->getValue();
    return values;
}
} // namespace

TEST (ZorbelProcessorAnnouncement, AnLv2HostHearsEveryValueAfterPrepareAndRestore)
{
    struct Case { const char* name; std::function<void (ZorbelProcessor&, const juce::MemoryBlock&)> call; };
    const Case cases[] = {
        { "prepare (instantiation)", [] (ZorbelProcessor& p, const juce::MemoryBlock&) { p.prepareToPlay (rate, blockSize); } },
        { "restore of the same values", [] (ZorbelProcessor& p, const juce::MemoryBlock& state) {
              p.setStateInformation (state.getData(), (int) state.getSize()); } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_LV2);
        processor->getParameters()[0]->setValueNotifyingHost (0.75f);
        juce::MemoryBlock state;
        processor->getStateInformation (state);

        ChangeLog log;
        processor->addListener (&log);
        test.call (*processor, state);
        processor->removeListener (&log);
        EXPECT_EQ (log.values, valuesOf (*processor));
    }
}

TEST (ZorbelProcessorAnnouncement, OtherFormatsHearNothingUnchanged)
{
    // Their hosts read values back themselves; unasked changes would mark their sessions edited.
    for (auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        auto processor = makeProcessorFor (wrapper);
        juce::MemoryBlock state;
        processor->getStateInformation (state);

        ChangeLog log;
        processor->addListener (&log);
        processor->prepareToPlay (rate, blockSize);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        processor->removeListener (&log);
        EXPECT_TRUE (log.values.empty());
    }
}
