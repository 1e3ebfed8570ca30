/*
 * Makes processors for the AAX layer and maps stem-format values to JUCE channel sets and bus
 * layouts. acceptedLayout looks up both sides with channelSetForStem, switches every bus off, sets
 * only the main buses and lets the processor decide. copyText fills the description's fixed-size
 * text fields.
 */
#include "platform/aax/ZorbelAaxClient.h"

namespace ZorbelAaxClient
{
std::unique_ptr<juce::AudioProcessor> createProcessor()
{
    // The wrapper type is set before createPluginFilter so the new processor sees itself as AAX.
    // It is reset afterwards so that processors made later are not taken for AAX.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

std::optional<juce::AudioChannelSet> channelSetForStem (int32_t stem)
{
    using Set = juce::AudioChannelSet;
    // The array is indexed by stem-format value, so its order must follow the enumeration. The
    // static_assert catches only a change in count, not a reordering.
    static const Set sets[] { Set::disabled(),         Set::mono(),           Set::stereo(),
                              Set::createLCR(),        Set::createLCRS(),     Set::quadraphonic(),
                              Set::create5point0(),    Set::create5point1(),  Set::create6point0(),
                              Set::create6point1(),    Set::create7point0(),  Set::create7point1(),
                              Set::create7point0SDDS(), Set::create7point1SDDS(),
                              Set::create7point0point2(), Set::create7point1point2(),
                              Set::ambisonic (1),      Set::ambisonic (2),    Set::ambisonic (3) };
    static_assert (std::size (sets) == ZorbelAaxStemCount);

    if (! juce::isPositiveAndBelow (stem, ZorbelAaxStemCount))
        return std::nullopt;
    return sets[stem];
}

std::optional<juce::AudioProcessor::BusesLayout> acceptedLayout (const juce::AudioProcessor& processor,
                                                                 int32_t inputStem,
                                                                 int32_t outputStem)
{
    const auto input = channelSetForStem (inputStem);
    const auto output = channelSetForStem (outputStem);
    if (! input || ! output)
        return std::nullopt;

    auto layout = processor.getBusesLayout();
    // Every bus, the main ones included, starts disabled, so only the main buses set below can
    // carry channels.
    for (auto* buses : { &layout.inputBuses, &layout.outputBuses })
        for (auto& set : *buses)
            set = juce::AudioChannelSet::disabled();

    // A processor without a main bus on one side only fits a component without that stem.
    if ((layout.inputBuses.isEmpty() && ! input->isDisabled())
        || (layout.outputBuses.isEmpty() && ! output->isDisabled()))
        return std::nullopt;

    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = *input;
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = *output;

    if (! processor.checkBusesLayoutSupported (layout))
        return std::nullopt;
    return layout;
}

bool copyText (const juce::String& text, char* destination, int destinationSize)
{
    if (destination == nullptr || destinationSize <= 0)
        return false;

    // The count includes the terminator. For example, "abc" needs 4 bytes: it fits a size of 4 but
    // is cut in a size of 3.
    const auto bytesNeeded = static_cast<int> (text.getNumBytesAsUTF8()) + 1;
    text.copyToUTF8 (destination, static_cast<size_t> (destinationSize));
    return bytesNeeded <= destinationSize;
}
} // namespace ZorbelAaxClient
