/*
 * Wraps one JUCE processor as an instance that the host drives through a C function table. Each
 * table entry forwards to a member through Forward, which turns a null instance pointer into an
 * invalid-argument result. The host names parameters by id: the processor's own come first, then a
 * bypass parameter that the instance owns. initialise must succeed before render will run, and the
 * editor lives from openEditor until closeEditor or destruction.
 */
#include "platform/aax/ZorbelAaxInstance.h"

#include "platform/aax/ZorbelAaxClient.h"

namespace
{
// findParameter returns the first match, so a processor parameter with this same id would be found
// instead of the bypass.
const juce::String masterBypassId { "masterBypass" };
// Some control surfaces cannot cope with more steps than this.
constexpr int maxParameterSteps = 2048;

// Raised by each constructor and lowered by each destructor. ACFCanUnloadNow reads it to decide
// whether the library may be unloaded.
std::atomic<int> liveInstances { 0 };

// Calls a member on the host's instance pointer, refusing a null one.
template <auto method>
struct Forward;

// The deduced Args become the C function's parameters after the instance pointer, so each table
// entry takes the member's own signature.
template <typename... Args, int32_t (ZorbelAaxInstance::*method) (Args...)>
struct Forward<method>
{
    static int32_t call (ZorbelAaxInstance* instance, Args... args)
    {
        return instance != nullptr ? (instance->*method) (args...) : ZorbelAaxErrorInvalidArgument;
    }
};

// This version handles const members, which take a const instance pointer, such as numParameters,
// parameterInfo and getParameter.
template <typename... Args, int32_t (ZorbelAaxInstance::*method) (Args...) const>
struct Forward<method>
{
    static int32_t call (const ZorbelAaxInstance* instance, Args... args)
    {
        return instance != nullptr ? (instance->*method) (args...) : ZorbelAaxErrorInvalidArgument;
    }
};
} // namespace

// Aggregate initialisation assigns by position, so these entries must follow the field order of
// ZorbelAaxInstanceFunctions.
const ZorbelAaxInstanceFunctions ZorbelAaxInstance::functions {
    [] { return new ZorbelAaxInstance(); },
    [] (ZorbelAaxInstance* instance) { delete instance; },
    Forward<&ZorbelAaxInstance::initialise>::call,
    Forward<&ZorbelAaxInstance::render>::call,
    Forward<&ZorbelAaxInstance::numParameters>::call,
    Forward<&ZorbelAaxInstance::parameterInfo>::call,
    Forward<&ZorbelAaxInstance::getParameter>::call,
    Forward<&ZorbelAaxInstance::setParameter>::call,
    Forward<&ZorbelAaxInstance::getChunk>::call,
    Forward<&ZorbelAaxInstance::setChunk>::call,
    Forward<&ZorbelAaxInstance::openEditor>::call,
    Forward<&ZorbelAaxInstance::closeEditor>::call,
    Forward<&ZorbelAaxInstance::controlParameterAt>::call,
};

ZorbelAaxInstance::ZorbelAaxInstance()
    : processor (ZorbelAaxClient::createProcessor()),
      masterBypass (juce::ParameterID { masterBypassId }, "Master Bypass", false)
{
    const auto& parameters = processor->getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        // A parameter without an id is named by its index as text; for example, the third becomes
        // "2".
        hostParameters.push_back ({ parameter, withId != nullptr ? withId->paramID : juce::String (index) });
    }
    // The bypass goes last, so a processor parameter's index here equals its index in
    // getParameters. controlParameterAt relies on this.
    hostParameters.push_back ({ &masterBypass, masterBypassId });

    ++liveInstances;
}

ZorbelAaxInstance::~ZorbelAaxInstance()
{
    // The editor is torn down explicitly first, so the processor is told while both still exist.
    closeEditor();
    --liveInstances;
}

int ZorbelAaxInstance::numLiveInstances()
{
    return liveInstances.load();
}

int32_t ZorbelAaxInstance::initialise (double newSampleRate, int32_t newMaxBlockSize, int32_t inputStem, int32_t outputStem)
{
    // Stems are checked here so that an out-of-range value counts as an invalid argument, while a
    // valid stem the processor refuses counts as unsupported below.
    if (newMaxBlockSize <= 0 || ! ZorbelAaxClient::channelSetForStem (inputStem)
        || ! ZorbelAaxClient::channelSetForStem (outputStem))
        return ZorbelAaxErrorInvalidArgument;

    // The processor is released before its layout changes. If the new layout is refused, the
    // instance stays unprepared and render refuses to run until a later initialise succeeds.
    if (prepared)
    {
        prepared = false;
        processor->releaseResources();
    }

    const auto layout = ZorbelAaxClient::acceptedLayout (*processor, inputStem, outputStem);
    if (! layout || ! processor->setBusesLayout (*layout))
        return ZorbelAaxErrorUnsupported;

    sampleRate = newSampleRate;
    // Zeroed so that prepare takes the new size even when it is smaller than the old maximum.
    maxBlockSize = 0;
    prepare (newMaxBlockSize);
    prepared = true;
    return ZorbelAaxOk;
}

void ZorbelAaxInstance::prepare (int blockSize)
{
    // Between initialise calls the size only grows: a 512-sample block after a 1024-sample one
    // still prepares at 1024.
    maxBlockSize = juce::jmax (maxBlockSize, blockSize);
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    processor->prepareToPlay (sampleRate, maxBlockSize);
}

int32_t ZorbelAaxInstance::render (const float* const* inputs, float* const* outputs, int32_t numSamples)
{
    if (! prepared)
        return ZorbelAaxErrorNotInitialised;

    // Input channels beyond the outputs never reach the processor; it accepts no such layout.
    const auto numInputs = processor->getTotalNumInputChannels();
    const auto numOutputs = juce::jmin (processor->getTotalNumOutputChannels(), maxChannels);
    // A null array is accepted only for a side that has no channels.
    if (numSamples < 0 || (numInputs > 0 && inputs == nullptr) || (numOutputs > 0 && outputs == nullptr))
        return ZorbelAaxErrorInvalidArgument;

    // Every pointer is checked before anything is written, so a bad call leaves the host's buffers
    // untouched.
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] == nullptr || (channel < numInputs && inputs[channel] == nullptr))
            return ZorbelAaxErrorInvalidArgument;

    if (numSamples == 0)
        return ZorbelAaxOk;

    // Processing runs in place in the host's output buffers. Each output is first filled from its
    // input, or silenced when it has none, and the buffer below wraps these pointers without
    // copying.
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        channels[(size_t) channel] = outputs[channel];
        if (channel >= numInputs)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        else if (inputs[channel] != outputs[channel])
            juce::FloatVectorOperations::copy (outputs[channel], inputs[channel], numSamples);
    }

    // Like the client: a block larger than any prepared size prepares anew, on this thread.
    if (numSamples > maxBlockSize)
        prepare (numSamples);

    juce::AudioBuffer<float> buffer (channels.data(), numOutputs, numSamples);
    // No MIDI goes in, and whatever the processor leaves in the buffer is discarded at the next
    // block.
    midi.clear();

    // The bypass is read once per block, so a change made through setParameter takes effect at the
    // next block.
    if (masterBypass.get())
        processor->processBlockBypassed (buffer, midi);
    else
        processor->processBlock (buffer, midi);

    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::numParameters() const
{
    return static_cast<int32_t> (hostParameters.size());
}

int32_t ZorbelAaxInstance::parameterInfo (int32_t index, ZorbelAaxParameterInfo* info) const
{
    if (info == nullptr || ! juce::isPositiveAndBelow (index, numParameters()))
        return ZorbelAaxErrorInvalidArgument;

    const auto& [parameter, id] = hostParameters[(size_t) index];
    *info = {};
    ZorbelAaxClient::copyText (id, info->id, sizeof (info->id));
    // getName is asked for at most 31 characters, which leaves room for the terminator in the
    // 32-byte field. Neither copy's result is checked, so a longer text arrives cut.
    ZorbelAaxClient::copyText (parameter->getName (ZORBEL_AAX_PARAMETER_NAME_SIZE - 1), info->name, sizeof (info->name));
    info->defaultValue = parameter->getDefaultValue();
    // Step counts above 2048 are reported as 2048; the parameter's own steps stay unchanged.
    info->numSteps = juce::jmin (parameter->getNumSteps(), maxParameterSteps);
    info->isDiscrete = parameter->isDiscrete() ? 1 : 0;
    info->isAutomatable = parameter->isAutomatable() ? 1 : 0;
    return ZorbelAaxOk;
}

const ZorbelAaxInstance::HostParameter* ZorbelAaxInstance::findParameter (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // The host's UTF-8 is decoded, and ids are then compared exactly, case included.
    const auto wanted = juce::String::fromUTF8 (id);
    for (const auto& hostParameter : hostParameters)
        if (hostParameter.id == wanted)
            return &hostParameter;
    return nullptr;
}

int32_t ZorbelAaxInstance::getParameter (const char* id, double* value) const
{
    const auto* hostParameter = findParameter (id);
    if (hostParameter == nullptr || value == nullptr)
        return ZorbelAaxErrorInvalidArgument;

    *value = hostParameter->parameter->getValue();
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::setParameter (const char* id, double value)
{
    const auto* hostParameter = findParameter (id);
    if (hostParameter == nullptr || ! std::isfinite (value))
        return ZorbelAaxErrorInvalidArgument;

    // Values outside 0 to 1 are clamped, so 1.5 becomes 1.0. NaN and infinities were refused above
    // because clamping cannot place them.
    const auto newValue = static_cast<float> (juce::jlimit (0.0, 1.0, value));
    auto& parameter = *hostParameter->parameter;
    if (newValue != parameter.getValue())
    {
        // setValue notifies no one by itself, so listeners are told explicitly, and only for a
        // real change.
        parameter.setValue (newValue);
        parameter.sendValueChangedMessageToListeners (newValue);
    }
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::getChunk (void* data, uint32_t* size)
{
    if (size == nullptr)
        return ZorbelAaxErrorInvalidArgument;

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // The capacity is read before size is overwritten with the size the chunk needs.
    const auto capacity = *size;
    *size = static_cast<uint32_t> (state.getSize());
    // A null data pointer is a size query: the host learns the size, then calls again with a
    // buffer at least that large. The state is built afresh on each call.
    if (data == nullptr)
        return ZorbelAaxOk;
    if (capacity < state.getSize())
        return ZorbelAaxErrorBufferTooSmall;

    state.copyTo (data, 0, state.getSize());
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::setChunk (const void* data, uint32_t size)
{
    // The size must fit in an int because setStateInformation takes one. A null pointer is allowed
    // only for an empty chunk.
    if ((data == nullptr && size > 0) || size > static_cast<uint32_t> (std::numeric_limits<int>::max()))
        return ZorbelAaxErrorInvalidArgument;

    processor->setStateInformation (data, static_cast<int> (size));
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::openEditor (void* nativeParent, int32_t* width, int32_t* height)
{
    if (width == nullptr || height == nullptr)
        return ZorbelAaxErrorInvalidArgument;

    // A second open returns the existing editor's size without placing it again, even under a
    // different parent.
    if (editor == nullptr)
    {
        editor.reset (processor->createEditorIfNeeded());
        if (editor == nullptr)
            return ZorbelAaxErrorUnsupported;

        // Like the client, the editor goes on the desktop only inside the host's view.
        editor->setVisible (true);
        if (nativeParent != nullptr)
            editor->addToDesktop (0, nativeParent);
    }

    *width = editor->getWidth();
    *height = editor->getHeight();
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::closeEditor()
{
    if (editor != nullptr)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (editor->isOnDesktop())
            editor->removeFromDesktop();
        // The processor is told of the deletion before the editor is destroyed.
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }
    return ZorbelAaxOk;
}

int32_t ZorbelAaxInstance::controlParameterAt (int32_t x, int32_t y, char* id, int32_t idSize)
{
    if (id == nullptr || idSize <= 0)
        return ZorbelAaxErrorInvalidArgument;
    if (editor == nullptr)
        return ZorbelAaxErrorNotInitialised;

    // The processor's own parameters come first in the host's list, by the same indices.
    auto* control = editor->getComponentAt (x, y);
    // A -1, from no component or from a component with no parameter, gives the empty id.
    const auto index = control != nullptr ? editor->getControlParameterIndex (*control) : -1;
    // Indices past the processor's parameters, the bypass slot among them, also give the empty id.
    const auto isProcessorParameter = juce::isPositiveAndBelow (index, processor->getParameters().size());
    const auto parameterId = isProcessorParameter ? hostParameters[(size_t) index].id : juce::String();

    // An empty id copies as a lone terminator, so it succeeds with any idSize of 1 or more.
    return ZorbelAaxClient::copyText (parameterId, id, idSize) ? ZorbelAaxOk : ZorbelAaxErrorBufferTooSmall;
}
