#pragma once

#include "lv2host/HostLog.h"
#include "lv2host/UridMap.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include <array>
#include <string>
#include <vector>

// One plug-in instance run the way a host runs it: stereo audio, an empty message sequence in and
// room for the plug-in's messages out, one block at a time. With a log, the host offers LV2's log
// feature.
class Lv2Instance
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 64;

    Lv2Instance (const LV2_Descriptor& descriptor, const std::string& bundlePath, UridMap& uris,
                 const HostLog* log = nullptr);
    ~Lv2Instance();

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool isValid() const { return instance != nullptr; }
    LV2_Handle handle() const { return instance; }
    const LV2_Descriptor& descriptor() const { return plugin; }

    // Runs a block of a sine through the plug-in; true when every output sample is finite and the
    // block is not silent.
    bool runCleanBlock();

private:
    void connectPorts();

    const LV2_Descriptor& plugin;
    LV2_URID sequenceType;
    int32_t maxBlockLength = blockSize;
    std::array<LV2_Options_Option, 2> options {};
    LV2_Feature boundedBlockLength {};
    LV2_Feature optionsFeature {};
    LV2_Feature mapFeature {};
    std::array<const LV2_Feature*, 5> features {};
    LV2_Handle instance = nullptr;

    std::array<std::vector<float>, 2> inputs, outputs;
    LV2_Atom_Sequence messagesIn {};
    std::vector<uint8_t> messagesOut;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    long samplesRun = 0;
};
