#pragma once

#include "processor/OctaveEngine.h"

/** Reaches the engine's per-channel bank operations, which only the block driver calls. */
class OctaveEngineProbe
{
public:
    explicit OctaveEngineProbe (OctaveEngine& engineToProbe) : engine (engineToProbe) {}

    OctaveEngine::ChannelState& channel (int index) { return engine.channels[index]; }

    void setDownVoiceActive (bool active) { engine.downVoiceActive = active; }

    /** Runs the bank over a one-sample sub-block and returns its down voice. */
    double processBankSample (int index, double x, double& up)
    {
        OctaveEngine::ChannelPass pass;
        pass.state = &engine.channels[index];
        pass.inputs[0] = x;
        engine.processBank (&pass, 1, 1);
        up = pass.up[0];
        return pass.down[0];
    }

    void flushDenormals (int index) { engine.flushDenormals (engine.channels[index]); }

private:
    OctaveEngine& engine;
};
