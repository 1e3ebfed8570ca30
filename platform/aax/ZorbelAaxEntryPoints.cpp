// The library's seven exports: start-up, the plug-in description and the class factory.

#include "platform/aax/ZorbelAaxClient.h"
#include "platform/aax/ZorbelAaxInstance.h"

namespace
{
// Held from the first ACFStartup to the matching ACFShutdown; instances hold their own too.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceStartup;
// Startups can nest: two ACFStartup calls need two ACFShutdown calls before JUCE is shut down.
int numStartups = 0;

// The stem formats tried on one side: every real one, or none when the processor has no bus there.
std::pair<int32_t, int32_t> candidateStems (const juce::AudioProcessor& processor, bool isInput)
{
    // The range is half-open, from mono up to but not including ZorbelAaxStemCount. It leaves out
    // None, so a processor with a bus on this side is never offered a component without that stem.
    if (processor.getBusCount (isInput) > 0)
        return { ZorbelAaxStemMono, ZorbelAaxStemCount };
    // The half-open range from None to Mono holds only ZorbelAaxStemNone.
    return { ZorbelAaxStemNone, ZorbelAaxStemMono };
}

// One component for every pair of stem formats the processor accepts.
bool describeComponents (juce::AudioProcessor& processor, ZorbelAaxDescription& description)
{
    const auto [firstInput, endInput] = candidateStems (processor, true);
    const auto [firstOutput, endOutput] = candidateStems (processor, false);

    // Every input stem is tried with every output stem. With buses on both sides that is 18 by 18,
    // or 324 pairs, and the processor checks each one.
    for (auto input = firstInput; input < endInput; ++input)
    {
        for (auto output = firstOutput; output < endOutput; ++output)
        {
            const auto layout = ZorbelAaxClient::acceptedLayout (processor, input, output);
            if (! layout)
                continue;
            // If the processor accepts more pairs than the array holds, the whole description
            // fails, and describe reports the buffer as too small.
            if (description.numComponents == ZORBEL_AAX_MAX_COMPONENTS)
                return false;

            const auto& in = layout->getMainInputChannelSet();
            const auto& out = layout->getMainOutputChannelSet();
            // Each component gets the processor's plug-in ids for its main bus sets: one for
            // native use and one with the audio-suite flag set.
            description.components[description.numComponents++] = {
                input,
                output,
                static_cast<uint32_t> (processor.getAAXPluginIDForMainBusConfig (in, out, false)),
                static_cast<uint32_t> (processor.getAAXPluginIDForMainBusConfig (in, out, true)),
            };
        }
    }
    return true;
}

int32_t describe (ZorbelAaxDescription& description)
{
    // JUCE must be initialised while the processor lives, even when the host calls this without
    // ACFStartup. The initialiser is declared first, so it outlives the processor.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto processor = ZorbelAaxClient::createProcessor();

    // Zeroes every field, so unused names and components stay as empty strings and zeros.
    description = {};

    auto names = processor->getAlternateDisplayNames();
    // The plug-in's own name always comes first. The case-sensitive removeDuplicates then drops
    // any repeat of it among the alternates, keeping the first occurrence.
    names.insert (0, JucePlugin_Name);
    names.removeDuplicates (false);
    // At most four names are copied. Having more is reported as too small below, after all the
    // other fields are filled.
    description.numNames = juce::jmin (names.size(), static_cast<int> (ZORBEL_AAX_MAX_NAMES));

    // Each copy runs even after an earlier one fails, so every field is filled as far as it fits
    // before the error is returned.
    auto fits = true;
    for (int index = 0; index < description.numNames; ++index)
        fits &= ZorbelAaxClient::copyText (names[index], description.names[index], ZORBEL_AAX_TEXT_SIZE);

    fits &= ZorbelAaxClient::copyText (JUCE_STRINGIFY (JucePlugin_AAXIdentifier),
                                       description.effectIdentifier, ZORBEL_AAX_TEXT_SIZE);
    fits &= ZorbelAaxClient::copyText (JucePlugin_Manufacturer, description.manufacturer, ZORBEL_AAX_TEXT_SIZE);
    fits &= ZorbelAaxClient::copyText (JucePlugin_Desc, description.packageDescription, ZORBEL_AAX_TEXT_SIZE);
    fits &= ZorbelAaxClient::copyText (JucePlugin_AAXPageTableFile, description.pageTableFile, ZORBEL_AAX_TEXT_SIZE);

    description.manufacturerId = JucePlugin_AAXManufacturerCode;
    description.productId = JucePlugin_AAXProductId;
    description.version = JucePlugin_VersionCode;
    description.category = JucePlugin_AAXCategory;
    description.wantsMidiInput = (JucePlugin_WantsMidiInput || JucePlugin_IsMidiEffect) ? 1 : 0;
    description.producesMidiOutput = (JucePlugin_ProducesMidiOutput || JucePlugin_IsSynth || JucePlugin_IsMidiEffect) ? 1 : 0;
    description.hasEditor = processor->hasEditor() ? 1 : 0;

    fits &= describeComponents (*processor, description);
    if (! fits || names.size() > ZORBEL_AAX_MAX_NAMES)
        return ZorbelAaxErrorBufferTooSmall;
    // A processor that accepts no stem pair at all is unsupported, even when every field fitted.
    return description.numComponents > 0 ? ZorbelAaxOk : ZorbelAaxErrorUnsupported;
}
} // namespace

extern "C"
{
int32_t ACFStartup()
{
    // Only the first of any nested startups creates the initialiser.
    if (numStartups++ == 0)
        juceStartup = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    return ZorbelAaxOk;
}

int32_t ACFShutdown()
{
    // A shutdown without a matching startup is refused, so the count never goes negative.
    if (numStartups == 0)
        return ZorbelAaxErrorNotInitialised;
    if (--numStartups == 0)
        juceStartup.reset();
    return ZorbelAaxOk;
}

int32_t ACFGetSDKVersion (uint64_t* version)
{
    if (version == nullptr)
        return ZorbelAaxErrorInvalidArgument;
    *version = ZORBEL_AAX_INTERFACE_VERSION;
    return ZorbelAaxOk;
}

int32_t ACFRegisterPlugin (ZorbelAaxDescription* description)
{
    return description != nullptr ? describe (*description) : ZorbelAaxErrorInvalidArgument;
}

int32_t ACFRegisterComponent (int32_t index, uint32_t* classId)
{
    // Only index 0 exists, since every component is made by the one instance class.
    if (classId == nullptr || index != 0)
        return ZorbelAaxErrorInvalidArgument;
    *classId = ZORBEL_AAX_INSTANCE_CLASS;
    return ZorbelAaxOk;
}

int32_t ACFGetClassFactory (uint32_t classId, const ZorbelAaxInstanceFunctions** functions)
{
    if (functions == nullptr)
        return ZorbelAaxErrorInvalidArgument;
    if (classId != ZORBEL_AAX_INSTANCE_CLASS)
        return ZorbelAaxErrorUnsupported;
    *functions = &ZorbelAaxInstance::functions;
    return ZorbelAaxOk;
}

int32_t ACFCanUnloadNow()
{
    // Each instance's constructor raises the count and its destructor lowers it, so this stays
    // busy while the host holds any instance it has not destroyed.
    return ZorbelAaxInstance::numLiveInstances() == 0 ? ZorbelAaxOk : ZorbelAaxErrorBusy;
}
}
