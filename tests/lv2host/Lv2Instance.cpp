/*
 * Sets up the host's side of one plug-in instance and runs it. The constructor offers buffer-size
 * options and the URID map as features, instantiates the plug-in, connects every port to buffers
 * this object owns, and activates it. The destructor deactivates and cleans up only if
 * instantiation succeeded. runCleanBlock feeds a sine that continues from block to block, restates
 * the room for the output messages, runs one block and checks the outputs. The connected buffers
 * must live as long as the instance, since connect_port hands the plug-in their addresses.
 */
#include "lv2host/Lv2Instance.h"

#include <lv2/buf-size/buf-size.h>

#include <cmath>

namespace
{
// The ports of the bundle's description, stereo in and out.
enum Port : uint32_t
{
    // The order of the enumerators is the port index, so audioInLeft is 0 and enabledPort is 8.
    audioInLeft, audioInRight, audioOutLeft, audioOutRight,
    messagesInPort, messagesOutPort, latencyPort, freeWheelingPort, enabledPort
};

constexpr size_t messagesOutCapacity = 8192;
constexpr double sineHz = 220.0;
constexpr float sineLevel = 0.5f;
} // namespace

Lv2Instance::Lv2Instance (const LV2_Descriptor& descriptor, const std::string& bundlePath, UridMap& uris,
                          const HostLog* log)
    : plugin (descriptor), sequenceType (uris.map (LV2_ATOM__Sequence))
{
    // Only the first option is filled; the second stays zeroed and ends the list, as LV2 options
    // lists end.
    options[0] = { LV2_OPTIONS_INSTANCE, 0, uris.map (LV2_BUF_SIZE__maxBlockLength),
                   sizeof (maxBlockLength), uris.map (LV2_ATOM__Int), &maxBlockLength };
    boundedBlockLength = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    mapFeature = { LV2_URID__map, const_cast<LV2_URID_Map*> (uris.feature()) };
    // The list ends with null; without a log, the log slot is already null and ends it one place
    // early.
    features = { &boundedBlockLength, &optionsFeature, &mapFeature, log != nullptr ? log->feature() : nullptr, nullptr };

    instance = plugin.instantiate (&plugin, sampleRate, bundlePath.c_str(), features.data());
    // On failure no port is connected, and the destructor sees the null handle and skips cleanup.
    if (instance == nullptr)
        return;
    connectPorts();
    if (plugin.activate != nullptr)
        plugin.activate (instance);
}

Lv2Instance::~Lv2Instance()
{
    if (instance == nullptr)
        return;
    if (plugin.deactivate != nullptr)
        plugin.deactivate (instance);
    plugin.cleanup (instance);
}

void Lv2Instance::connectPorts()
{
    for (auto* buffers : { &inputs, &outputs })
        for (auto& channel : *buffers)
            channel.assign (blockSize, 0.0f);
    // The sequence's size covers only its body header, so the plug-in finds it holding no events.
    messagesIn.atom = { sizeof (LV2_Atom_Sequence_Body), sequenceType };
    messagesOut.assign (messagesOutCapacity, 0);

    plugin.connect_port (instance, audioInLeft, inputs[0].data());
    plugin.connect_port (instance, audioInRight, inputs[1].data());
    plugin.connect_port (instance, audioOutLeft, outputs[0].data());
    plugin.connect_port (instance, audioOutRight, outputs[1].data());
    plugin.connect_port (instance, messagesInPort, &messagesIn);
    plugin.connect_port (instance, messagesOutPort, messagesOut.data());
    plugin.connect_port (instance, latencyPort, &latency);
    plugin.connect_port (instance, freeWheelingPort, &freeWheeling);
    plugin.connect_port (instance, enabledPort, &enabled);
}

bool Lv2Instance::runCleanBlock()
{
    for (int i = 0; i < blockSize; ++i)
    {
        // Phase counts from samplesRun, so the sine carries on across blocks. The second block
        // starts at sample 64, which gives a phase of 2π·220·64/48000 ≈ 1.843 rad.
        const auto phase = 2.0 * M_PI * sineHz * (double) (samplesRun + i) / sampleRate;
        inputs[0][(size_t) i] = inputs[1][(size_t) i] = sineLevel * (float) std::sin (phase);
    }
    samplesRun += blockSize;

    // The plug-in writes its messages into the room the host states, anew for every block.
    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (messagesOut.data());
    // The size excludes the 8-byte atom header, which leaves 8192 − 8 = 8184 bytes of body. The
    // plug-in overwrites it during run, so it is reset before each run.
    out->atom = { (uint32_t) (messagesOutCapacity - sizeof (LV2_Atom)), sequenceType };
    plugin.run (instance, blockSize);

    bool clean = true, heard = false;
    for (const auto& channel : outputs)
        for (const auto sample : channel)
        {
            // A single non-finite sample anywhere in either channel makes the block unclean.
            clean = clean && std::isfinite (sample);
            heard = heard || sample != 0.0f;
        }
    // A finite but all-zero block still fails.
    return clean && heard;
}
