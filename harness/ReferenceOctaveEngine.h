#pragma once

#include "processor/OctaveEngine.h"

/** The octave engine in its plainest form: one bin at a time, no lanes, no shortcuts.

    The fast engine must match it bit for bit. It takes its targets, coefficient tables and
    mix law from an OctaveEngine and repeats everything that runs per sub-block and sample.
*/
class ReferenceOctaveEngine
{
public:
    /** How the tiny-value flush treats a filter section's two state values. */
    enum class SectionFlush
    {
        pair,      // both together, once both are tiny
        eachValue  // each on its own: the earlier rule, which can keep a section ringing
    };

    explicit ReferenceOctaveEngine (SectionFlush rule = SectionFlush::pair) : sectionFlush (rule) {}

    void prepare (double sampleRate, float octave, int modeIndex, bool on);
    void setTargets (float octave, int modeIndex, bool on);
    void process (float* const* channelData, int numChannels, int numSamples);

    const OctaveEngine::ChannelState& getChannel (int index) const noexcept { return channels[index]; }

private:
    struct Ramp
    {
        OctaveEngine::MixGains start, increment;
        bool upSilent, fullyOff, runBank;
    };

    void processSubBlock (float* const* channelData, int numChannels, int start, int length);
    void processChannel (OctaveEngine::ChannelState& channel, float* samples, int length, const Ramp& ramp);
    double processBankSample (OctaveEngine::ChannelState& channel, double x, double& up) const;
    bool hasSettled (const OctaveEngine::ChannelState& channel) const;

    OctaveEngine design;
    OctaveEngine::ChannelState channels[OctaveEngine::maxChannels] {};

    double octaveSmoothed = 5.0, octaveFirstStage = 5.0, blend = 0.0, onAmount = 1.0;
    OctaveEngine::MixGains gains;
    bool downVoiceActive = true;
    SectionFlush sectionFlush;
};
