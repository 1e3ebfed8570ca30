#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

#include "platform/aax/ZorbelAaxHost.h"

// One plug-in instance as the host sees it: the processor, the client's own "Master Bypass"
// parameter beside the processor's, and the editor while it is open. The C table checks only
// the instance pointer; the methods check the rest of what the host passes.
struct ZorbelAaxInstance final
{
    ZorbelAaxInstance();
    ~ZorbelAaxInstance();

    // What the class factory hands the host.
    static const ZorbelAaxInstanceFunctions functions;
    static int numLiveInstances();

    int32_t initialise (double sampleRate, int32_t maxBlockSize, int32_t inputStem, int32_t outputStem);
    int32_t render (const float* const* inputs, float* const* outputs, int32_t numSamples);

    int32_t numParameters() const;
    int32_t parameterInfo (int32_t index, ZorbelAaxParameterInfo* info) const;
    int32_t getParameter (const char* id, double* value) const;
    int32_t setParameter (const char* id, double value);

    int32_t getChunk (void* data, uint32_t* size);
    int32_t setChunk (const void* data, uint32_t size);

    int32_t openEditor (void* nativeParent, int32_t* width, int32_t* height);
    int32_t closeEditor();
    int32_t controlParameterAt (int32_t x, int32_t y, char* id, int32_t idSize);

private:
    struct HostParameter
    {
        juce::AudioProcessorParameter* parameter;
        juce::String id;
    };

    // Enough for every stem format a component can take.
    static constexpr int maxChannels = 16;

    const HostParameter* findParameter (const char* id) const;
    void prepare (int blockSize);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioParameterBool masterBypass;
    std::vector<HostParameter> hostParameters;

    juce::MidiBuffer midi;
    std::array<float*, maxChannels> channels {};
    double sampleRate = 0.0;
    int maxBlockSize = 0;
    bool prepared = false;

    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorbelAaxInstance)
};
